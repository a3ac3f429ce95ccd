#!/usr/bin/env python3
"""Prints the benchmark medians and their ratios to the reference of each group."""
import json
import sys

# figure -> its reference, measured in the same run
REFERENCES = {
    "ObjBuffer/bunny_4x3": "TinyObjBuffer/bunny_4x3",
    "ObjBuffer/teapot_6x5": "TinyObjBuffer/teapot_6x5",
    "ObjFile/bunny_4x3": "TinyObjFile/bunny_4x3",
    "Mesh2Buffer/bunny_4x3_offsets": "ObjBuffer/bunny_4x3",
    "Mesh2Buffer/bunny_4x3_poseray": "Mesh2Buffer/bunny_4x3_offsets",
    "Mesh2Buffer/bunny_4x3_wings": "Mesh2Buffer/bunny_4x3_offsets",
    "ModelFrame/batched": "BareReference",
    "ModelFrame/per_corner": "ModelFrame/batched",
}

medians = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            name = b["run_name"].replace("/real_time", "").replace("/iterations:3", "")
            medians[name] = b

print(f"| figure | median | MB/s | reference | time / reference |")
print(f"|---|---:|---:|---|---:|")
for name, b in medians.items():
    ms = b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e6
    rate = b.get("bytes_per_second")
    ref = REFERENCES.get(name, "")
    ratio = ""
    if ref in medians:
        ratio = f"{b['real_time'] / medians[ref]['real_time']:.2f}"
    mbs = f"{rate / 1e6:.0f}" if rate else ""
    print(f"| {name} | {ms:.1f} ms | {mbs} | {ref} | {ratio} |")
