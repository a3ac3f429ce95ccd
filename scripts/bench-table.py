#!/usr/bin/env python3
"""Prints the benchmark medians and their ratios to the reference of each group.

Reads Google Benchmark JSON files (medians of the repetitions) and the {"figures": [...]}
files of scripts/bench-process.py (medians of whole-process runs), in the order given.
"""
import json
import sys

# figure -> its reference, measured in the same run
REFERENCES = {
    "ObjBuffer/bunny_4x3": "TinyObjBuffer/bunny_4x3",
    "ObjBuffer/teapot_6x5": "TinyObjBuffer/teapot_6x5",
    "ObjBufferOneThread/bunny_4x3": "TinyObjBuffer/bunny_4x3",
    "ObjBufferOneThread/teapot_6x5": "TinyObjBuffer/teapot_6x5",
    "ObjFile/bunny_4x3": "TinyObjFile/bunny_4x3",
    "ObjFile/teapot_6x5": "TinyObjFile/teapot_6x5",
    "Mesh2Buffer/bunny_4x3_offsets": "ObjBuffer/bunny_4x3",
    "Mesh2Buffer/bunny_4x3_poseray": "Mesh2Buffer/bunny_4x3_offsets",
    "Mesh2Buffer/bunny_4x3_wings": "Mesh2Buffer/bunny_4x3_offsets",
    "ModelFile/bunny_4x3": "ObjFile/bunny_4x3",
    "CutTriangles/teapot_6x5": "ObjFile/teapot_6x5",
    "PlyBuffer/bunny_4x3": "ObjBuffer/bunny_4x3",
    "StlBuffer/bunny_4x3": "ObjBuffer/bunny_4x3",
    "ModelFile/bunny_4x3_offsets": "Mesh2Buffer/bunny_4x3_offsets",
    "ModelFrame/batched": "BareReference/near",
    "ModelFrame/per_corner": "ModelFrame/batched",
    "ModelFrame/batched_far": "BareReference/far",
    "ModelFrame/per_corner_far": "ModelFrame/batched_far",
    "ScreenFrame/lumora": "ScreenFrame/bare",
    "PassFrame/lumora": "PassFrame/bare",
    "OpenToFirstFrame/lumora": "OpenToFirstFrame/reference",
    "OpenToPicture/lumora": "OpenToPicture/meshinfo_and_frame",
    "Rebuild/lumora": "Rebuild/bare",
    "Rebuild/live_past_delay": "Rebuild/lumora",
    "Rebuild/lumora_shader_cache": "Rebuild/bare_shader_cache",
    "Keystroke/marked": "Keystroke/unmarked",
    "Keystroke/first-edit": "Keystroke/unmarked",
    "Repaint/marked": "Repaint/unmarked",
    "Render/lumora_render": "Render/minimal_egl",
}

# name -> (value, unit, bytes per second or None, reference)
rows = {}
for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    for fig in data.get("figures", []):
        rows[fig["name"]] = (fig["median"], fig["unit"], None, fig.get("reference", ""))
    # Benchmarks run interleaved report in a shuffled order: back to the order they are declared.
    medians = [b for b in data.get("benchmarks", []) if b.get("aggregate_name") == "median"]
    medians.sort(key=lambda b: (b.get("family_index", 0), b.get("per_family_instance_index", 0)))
    for b in medians:
        name = b["run_name"]
        for suffix in ("/real_time", "/manual_time", "/iterations:3"):
            name = name.replace(suffix, "")
        ms = b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e6
        rows[name] = (ms, "ms", b.get("bytes_per_second"), REFERENCES.get(name, ""))

print("| figure | median | MB/s | reference | median / reference |")
print("|---|---:|---:|---|---:|")
for name, (value, unit, rate, ref) in rows.items():
    ratio = ""
    if ref in rows:
        ref_value, ref_unit = rows[ref][0], rows[ref][1]
        if ref_unit == unit:
            ratio = f"{value / ref_value:.2f}" if ref_value > 0 else "—"
    mbs = f"{rate / 1e6:.0f}" if rate else ""
    # Figures of a few milliseconds (a frame of the Screen object) keep three digits.
    shown = f"{value:.2f}" if 0 < value < 10 else f"{value:.1f}"
    print(f"| {name} | {shown} {unit} | {mbs} | {ref} | {ratio} |")
