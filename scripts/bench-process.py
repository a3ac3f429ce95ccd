#!/usr/bin/env python3
"""Times whole processes for the benchmark table: start-up, idle CPU and resident memory.

Run from the project root inside a display (scripts/bench runs it under Xvfb):

    scripts/bench-process.py BUILD_DIR OUT.json [--runs N] [--idle-runs N] [--idle-seconds S]
                             [--memory-runs N] [--only startup,idle,memory]

Start-up: each program is started N times, Lumora and the minimal GL program taking turns;
each run is the time from just before the process is created to the first frame it reports
(LUMORA_EXIT_AFTER_FIRST_FRAME=1: the program prints the CLOCK_MONOTONIC time right after its
first buffer swap and ends). Python's time.monotonic() reads the same clock.

Idle: each program is started with LUMORA_REPORT_FIRST_FRAME=1, left alone for two seconds
after its first frame, then the CPU time of all its threads is read from /proc over the next
S seconds; then it is asked to stop with SIGTERM.

Memory: bench/memory_bench is run N times each way (Lumora's model and view, and the bare
reference); see that program for what the figures mean.

Writes {"figures": [...]} with the median of every figure, the runs it took and the
reference it is compared with; scripts/bench-table.py prints them.
"""
import argparse
import glob
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE_SECONDS = 2.0


def start(command, extra_env):
    env = dict(os.environ)
    env.update(extra_env)
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)


def first_frame_time(process, timeout=60.0):
    """The monotonic time the program printed for its first frame."""
    deadline = time.monotonic() + timeout
    while True:
        # A program that hangs before its first frame must not hang the driver too.
        ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            process.kill()
            break
        line = process.stdout.readline()
        if not line:
            break
        if line.startswith("first-frame "):
            return float(line.split()[1])
    raise RuntimeError(f"{process.args[0]} reported no first frame")


def startup_ms(command, extra_env=None):
    env = {"LUMORA_EXIT_AFTER_FIRST_FRAME": "1"}
    env.update(extra_env or {})
    begin = time.monotonic()
    process = start(command, env)
    try:
        shown = first_frame_time(process)
    finally:
        process.wait(timeout=30)
    return (shown - begin) * 1000.0


def cpu_ns(pid):
    """CPU time of every live thread of the process, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended between the listing and the read
    return total


def process_cpu_ticks(pid):
    """utime + stime of the whole process (ended threads included), in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def context_switches(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except (OSError, ValueError):
            pass
    return total


def idle_cpu(command, seconds, extra_env=None):
    env = {"LUMORA_REPORT_FIRST_FRAME": "1"}
    env.update(extra_env or {})
    process = start(command, env)
    try:
        first_frame_time(process)
        time.sleep(SETTLE_SECONDS)
        ns0, ticks0, switches0 = cpu_ns(process.pid), process_cpu_ticks(process.pid), context_switches(process.pid)
        time.sleep(seconds)
        ns1, ticks1, switches1 = cpu_ns(process.pid), process_cpu_ticks(process.pid), context_switches(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    tick_ms = 1000.0 / os.sysconf("SC_CLK_TCK")
    return {
        "cpu_ms": max(0, ns1 - ns0) / 1e6,
        "cpu_ticks_ms": (ticks1 - ticks0) * tick_ms,
        "context_switches": switches1 - switches0,
    }


def memory(build, way, runs):
    results = []
    env = dict(os.environ)
    env.setdefault("LUMORA_BENCH_INPUTS", f"{build}/inputs")
    for _ in range(runs):
        out = subprocess.run([f"{build}/bench/memory_bench", way], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             env=env, text=True, timeout=300, check=True).stdout
        results.append(json.loads(out.strip().splitlines()[-1]))
    return results


def figure(name, values, unit, reference="", **extra):
    return {"name": name, "median": statistics.median(values), "unit": unit, "runs": len(values),
            "reference": reference, "values": values, **extra}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--idle-runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--memory-runs", type=int, default=3)
    parser.add_argument("--only", default="startup,idle,memory")
    args = parser.parse_args()
    parts = set(args.only.split(","))
    lumora = [f"{args.build}/Lumora"]
    minimal = [f"{args.build}/bench/minimal_gl_app"]
    no_cache = {"MESA_SHADER_CACHE_DISABLE": "true"}
    figures = []

    if "startup" in parts:
        # One unmeasured start of each fills the page cache and Mesa's shader cache.
        startup_ms(minimal)
        startup_ms(lumora)
        times = {"minimal": [], "lumora": [], "lumora_no_shader_cache": []}
        for i in range(args.runs):
            order = [("minimal", minimal, None), ("lumora", lumora, None), ("lumora_no_shader_cache", lumora, no_cache)]
            if i % 2:
                order.reverse()
            for name, command, env in order:
                times[name].append(startup_ms(command, env))
        figures.append(figure("Startup/minimal", times["minimal"], "ms"))
        figures.append(figure("Startup/lumora", times["lumora"], "ms", "Startup/minimal"))
        figures.append(figure("Startup/lumora_no_shader_cache", times["lumora_no_shader_cache"], "ms",
                              "Startup/minimal"))

    if "idle" in parts:
        # Live rebuild on (from a settings file of this run) and the stage files watched.
        live_home = tempfile.mkdtemp(prefix="lumora-bench-live-")
        os.makedirs(f"{live_home}/lumora")
        with open(f"{live_home}/lumora/settings.conf", "w") as f:
            f.write("LiveRebuild=1\n")
        live = {"XDG_CONFIG_HOME": live_home, "XDG_STATE_HOME": live_home}
        samples = {"minimal": [], "lumora": [], "lumora_live": []}
        for i in range(args.idle_runs):
            order = [("minimal", minimal, None), ("lumora", lumora, None), ("lumora_live", lumora, live)]
            if i % 2:
                order.reverse()
            for name, command, env in order:
                samples[name].append(idle_cpu(command, args.idle_seconds, env))
        shutil.rmtree(live_home, ignore_errors=True)
        for name, reference in (("minimal", ""), ("lumora", "Idle/minimal"), ("lumora_live", "Idle/minimal")):
            runs = samples[name]
            figures.append(figure(f"Idle/{name}", [r["cpu_ms"] for r in runs], "ms CPU", reference,
                                  seconds=args.idle_seconds,
                                  cpu_ticks_ms=[r["cpu_ticks_ms"] for r in runs],
                                  context_switches=[r["context_switches"] for r in runs]))

    if "memory" in parts:
        runs = {"lumora": [], "bare": []}
        for _ in range(args.memory_runs):
            for way in runs:
                runs[way] += memory(args.build, way, 1)
        arrays = [r["arrays_mb"] for r in runs["lumora"]]
        detail = {k: v for k, v in runs["lumora"][0].items() if k.endswith("_mb") and k not in
                  ("peak_mb", "load_peak_mb", "resident_mb", "before_mb")}
        figures.append(figure("Memory/arrays", arrays, "MB", **detail))
        figures.append(figure("Memory/load_peak", [r["load_peak_mb"] for r in runs["lumora"]], "MB", "Memory/arrays"))
        figures.append(figure("Memory/peak", [r["peak_mb"] for r in runs["lumora"]], "MB", "Memory/arrays",
                              resident_mb=[r["resident_mb"] for r in runs["lumora"]]))
        figures.append(figure("Memory/bare_peak", [r["peak_mb"] for r in runs["bare"]], "MB", "Memory/arrays",
                              resident_mb=[r["resident_mb"] for r in runs["bare"]]))

    with open(args.out, "w") as f:
        json.dump({"figures": figures}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
