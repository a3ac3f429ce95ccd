#!/usr/bin/env python3
"""Times whole processes for the benchmark table: start-up, idle CPU, CPU while animating
and resident memory.

Run from the project root inside a display (scripts/bench runs it under Xvfb):

    scripts/bench-process.py BUILD_DIR OUT.json [--runs N] [--idle-runs N] [--idle-seconds S]
                             [--memory-runs N] [--open-runs N] [--render-runs N]
                             [--only startup,idle,animate,memory,open,render]

Start-up: each program is started N times, Lumora and the minimal GL program taking turns;
each run is the time from just before the process is created to the first frame it reports
(LUMORA_EXIT_AFTER_FIRST_FRAME=1: the program prints the CLOCK_MONOTONIC time right after its
first buffer swap and ends). Python's time.monotonic() reads the same clock.

Idle: each program is started with LUMORA_REPORT_FIRST_FRAME=1, left alone for two seconds
after its first frame, then the CPU time of all its threads is read from /proc over the next
S seconds; then it is asked to stop with SIGTERM. Idle/lumora_shader is Lumora with the shader
tool on and its default program, which uses no time uniform: started as bench/lumora_driven,
Lumora's own start-up with a module that sends the window the commands of a user's clicks
(bench/BenchStartActions.cpp), since the shipped program takes no such orders from outside.
Idle/lumora_passes_paused is the same program given the bench's project of four buffer passes
and the Image pass (bench/shaders/Passes*), the shader on and time paused: nothing moves, so
nothing should run.

Animate: the same measurement while the picture moves. bench/lumora_driven opens the script
bench/shaders/ScreenTime (u_time only), switches the shader on and chooses the Screen object,
so its view draws a frame at every tick of its timer; the reference is
bench/minimal_gl_app --animate, which draws the same quad through the same texts on a canvas
of the view's size at the same timer rate. Both answer SIGUSR1 with the frames they have
swapped, read just before and after the S seconds, so the figures say how many frames the
CPU time paid for.

Memory: bench/memory_bench is run N times each way (Lumora's model and view, and the bare
reference); see that program for what the figures mean.

Open: opening a large OBJ file as a whole process, on the tiled bunny (positions only, so
normals are generated) and the tiled teapot (v/t/n quads): lumora-meshinfo (Lumora's whole
reading of a model: read, normals when the file has none, the checks before drawing,
trimming), bench/tinyobj_open (tinyobjloader plus the same normal generation) and
bench/assimp_open (assimp, triangulating and making smooth normals) take turns, --open-runs
times each after one unmeasured run of each that warms the page cache. Each run gives the
wall time from just before the process is created until it is reaped, and its peak resident
memory (ru_maxrss of wait4). Open/arrays_NAME is the size of the arrays Lumora keeps for the
model, worked out from the counts lumora-meshinfo prints and the form of the file's first
face line; the peaks are compared with it.

Render: lumora-render drawing the default shaders on the sphere at 512 x 512 into a PNG
(Render/lumora_render) and bench/minimal_egl, which compiles the same three files and draws
the same sphere with the same light and material into a framebuffer object of a surfaceless
EGL context and only reads the pixels back (Render/minimal_egl), take turns --render-runs
times after one unmeasured run of each; each run is the wall time of the whole process. Both
run with DISPLAY removed, as a headless machine runs them.

Writes {"figures": [...]} with the median of every figure, the runs it took and the
reference it is compared with; scripts/bench-table.py prints them.
"""
import argparse
import ctypes
import glob
import json
import os
import re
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


def reported_line(process, prefix, timeout):
    """The fields of the next line the program prints that starts with prefix."""
    deadline = time.monotonic() + timeout
    while True:
        # A program that hangs must not hang the driver too.
        ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            process.kill()
            break
        line = process.stdout.readline()
        if not line:
            break
        if line.startswith(prefix):
            return line.split()[1:]
    raise RuntimeError(f"{process.args[0]} printed no {prefix.strip()} line")


def first_frame_time(process, timeout=60.0):
    """The monotonic time the program printed for its first frame."""
    return float(reported_line(process, "first-frame ", timeout)[0])


def frames_shown(process):
    """The frames the program has swapped so far and its view's size, asked with SIGUSR1."""
    process.send_signal(signal.SIGUSR1)
    frames, width, height = reported_line(process, "frames-shown ", 10.0)
    return int(frames), (int(width), int(height))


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


def idle_cpu(command, seconds, extra_env=None, count_frames=False, after_count=0.0):
    """CPU time over seconds from SETTLE_SECONDS after the first frame; with count_frames, the
    frames shown from just before that too. after_count is a wait between the first count and
    the CPU window, so that answering the count (the program wakes up, prints and handles the
    turn that follows) lands outside it, where a figure must read zero."""
    env = {"LUMORA_REPORT_FIRST_FRAME": "1"}
    env.update(extra_env or {})
    process = start(command, env)
    frames = {}
    try:
        first_frame_time(process)
        time.sleep(SETTLE_SECONDS)
        # The frame counts are asked outside the CPU window, so answering costs it nothing.
        if count_frames:
            frames0, _ = frames_shown(process)
            time.sleep(after_count)
        ns0, ticks0, switches0 = cpu_ns(process.pid), process_cpu_ticks(process.pid), context_switches(process.pid)
        time.sleep(seconds)
        ns1, ticks1, switches1 = cpu_ns(process.pid), process_cpu_ticks(process.pid), context_switches(process.pid)
        if count_frames:
            frames1, size = frames_shown(process)
            frames = {"frames": frames1 - frames0, "size": size}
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
        **frames,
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


# The large OBJ inputs of the open figures: file, figure suffix.
OPEN_INPUTS = (("bunny-4x3.obj", "bunny_4x3"), ("teapot-6x5.obj", "teapot_6x5"))
PR_SET_CHILD_SUBREAPER = 36


def set_child_subreaper(on):
    """Orphaned descendants come to this process to be reaped (see measured_run)."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1 if on else 0, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def measured_run(command):
    """Runs command to its end: (wall ms, peak resident KB, its output).

    A child started from Python begins as a (v)fork of this interpreter, and Linux keeps the
    interpreter's resident size as the child's starting peak across exec: ru_maxrss would never
    read below some 14 MB. So a shell starts the command in the background and ends at once;
    the command, left an orphan, comes back to this process (a child subreaper, see
    set_child_subreaper), which reaps it with wait4 and reads the peak of the command alone.
    The shell costs every program the same few milliseconds: the open figures record it as
    spawn_ms, the median time of /bin/true started this way in the same turns.
    """
    begin = time.monotonic()
    shell = subprocess.Popen(["/bin/sh", "-c", '"$@" & echo $! >&2', "sh", *command], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    pid = int(shell.stderr.readline())
    shell.wait()
    output = shell.stdout.read()  # until the command ends and closes the pipe
    _, status, usage = os.wait4(pid, 0)
    elapsed = (time.monotonic() - begin) * 1000.0
    shell.stderr.close()
    shell.stdout.close()
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{' '.join(command)} failed with status {os.waitstatus_to_exitcode(status)}")
    return elapsed, usage.ru_maxrss, output


def meshinfo_counts(output):
    """positions, normals, normals generated, texture pairs, polygons, corners from the
    first line lumora-meshinfo prints for a file (the lines indented under it are the window's
    report)."""
    line = output.splitlines()[0] if output else ""
    def count(word):
        found = re.search(rf"\b{word} (\d+)", line)
        if not found:
            raise RuntimeError(f"no {word} count in lumora-meshinfo's line: {line.strip()}")
        return int(found.group(1))

    polygons = corners = 0
    found = re.search(r"\bpolygons((?: \d+ x \d+)+)", line)
    if not found:
        raise RuntimeError(f"no polygon counts in lumora-meshinfo's line: {line.strip()}")
    for number, k in re.findall(r"(\d+) x (\d+)", found.group(1)):
        polygons += int(number)
        corners += int(number) * int(k)
    return {"positions": count("positions"), "normals": count("normals"), "generated": "generated" in line,
            "texcoords": count("texcoords"), "polygons": polygons, "corners": corners}


def face_form(path):
    """Whether the first face line names texture and normal indices (v/t, v//n, v/t/n)."""
    with open(path, encoding="latin-1") as f:
        for line in f:
            words = line.split()
            if words and words[0] == "f" and len(words) > 1:
                parts = words[1].split("/")
                return len(parts) > 1 and parts[1] != "", len(parts) > 2 and parts[2] != ""
    return False, False


def model_array_bytes(counts, texture_indices, normal_indices):
    """The bytes of the arrays Lumora keeps for a model: positions, normals (generated ones
    follow the positions, and the face lines' normal indices are then dropped), texture pairs,
    one 4-byte index per corner in each index array the faces carry, and one command entry per
    polygon (the few material switches left out)."""
    index_arrays = 1 + int(texture_indices) + int(normal_indices and not counts["generated"])
    return (12 * counts["positions"] + 12 * counts["normals"] + 8 * counts["texcoords"] +
            4 * counts["corners"] * index_arrays + 4 * counts["polygons"])


def timed_turns(programs, runs):
    """Each program's wall times and peaks (MB) over runs turns, the order reversed every other
    turn, after one unmeasured run of each (which puts its file in the page cache)."""
    outputs = {name: measured_run(command)[2] for name, command in programs.items()}
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    for i in range(runs):
        order = list(programs.items())
        if i % 2:
            order.reverse()
        for name, command in order:
            ms, peak_kb, _ = measured_run(command)
            times[name].append(ms)
            peaks[name].append(peak_kb * 1024 / 1e6)
    return times, peaks, outputs


def open_figures(build, runs):
    set_child_subreaper(True)
    try:
        return measure_open(build, runs) + measure_formats(build, runs)
    finally:
        set_child_subreaper(False)


# The binary PLY and STL inputs, which scripts/bench writes from an OBJ input: the stem the
# three files share, figure suffix.
FORMAT_INPUTS = (("bunny-4x3", "bunny_4x3"),)


def measure_formats(build, runs):
    """lumora-meshinfo on the same model as OBJ, binary PLY and binary STL (welding included),
    and assimp on the PLY and STL files, taking turns."""
    figures = []
    for stem, suffix in FORMAT_INPUTS:
        paths = {ext: f"{build}/inputs/{stem}.{ext}" for ext in ("obj", "ply", "stl")}
        for path in paths.values():
            if not os.path.isfile(path):
                raise RuntimeError(f"{path} is missing; scripts/bench makes it")
        meshinfo, assimp = f"{build}/lumora-meshinfo", f"{build}/bench/assimp_open"
        programs = {f"meshinfo_{ext}": [meshinfo, path] for ext, path in paths.items()}
        programs.update({f"assimp_{ext}": [assimp, paths[ext]] for ext in ("ply", "stl")})
        times, peaks, outputs = timed_turns(programs, runs)
        figures.append(figure(f"Open/formats_obj_{suffix}", times["meshinfo_obj"], "ms",
                              output=outputs["meshinfo_obj"].strip()))
        for ext in ("ply", "stl"):
            figures.append(figure(f"Open/assimp_{ext}_{suffix}", times[f"assimp_{ext}"], "ms",
                                  output=outputs[f"assimp_{ext}"].strip()))
            figures.append(figure(f"Open/formats_{ext}_{suffix}", times[f"meshinfo_{ext}"], "ms",
                                  f"Open/formats_obj_{suffix}", output=outputs[f"meshinfo_{ext}"].strip()))
            figures.append(figure(f"Open/formats_{ext}_vs_assimp_{suffix}", times[f"meshinfo_{ext}"], "ms",
                                  f"Open/assimp_{ext}_{suffix}"))
        for name in programs:
            figures.append(figure(f"Open/{name}_peak_{suffix}", peaks[name], "MB"))
    return figures


def measure_open(build, runs):
    figures = []
    for file_name, suffix in OPEN_INPUTS:
        path = f"{build}/inputs/{file_name}"
        if not os.path.isfile(path):
            raise RuntimeError(f"{path} is missing; scripts/bench makes it")
        programs = {"meshinfo": [f"{build}/lumora-meshinfo", path], "tinyobj": [f"{build}/bench/tinyobj_open", path],
                    "assimp": [f"{build}/bench/assimp_open", path]}
        # Starting /bin/true the same way, in the same turns, is what starting any process costs.
        programs["spawn"] = ["/bin/true"]
        times, peaks, outputs = timed_turns(programs, runs)
        counts = meshinfo_counts(outputs["meshinfo"])
        texture_indices, normal_indices = face_form(path)
        arrays = model_array_bytes(counts, texture_indices, normal_indices)
        spawn_ms = statistics.median(times.pop("spawn"))
        peaks.pop("spawn")
        figures.append(figure(f"Open/tinyobj_{suffix}", times["tinyobj"], "ms", output=outputs["tinyobj"].strip(),
                              spawn_ms=spawn_ms))
        figures.append(figure(f"Open/assimp_{suffix}", times["assimp"], "ms", output=outputs["assimp"].strip(),
                              spawn_ms=spawn_ms))
        figures.append(figure(f"Open/meshinfo_{suffix}", times["meshinfo"], "ms", f"Open/tinyobj_{suffix}",
                              output=outputs["meshinfo"].strip(), spawn_ms=spawn_ms))
        figures.append(figure(f"Open/meshinfo_vs_assimp_{suffix}", times["meshinfo"], "ms", f"Open/assimp_{suffix}",
                              spawn_ms=spawn_ms))
        figures.append(figure(f"Open/arrays_{suffix}", [arrays / 1e6], "MB", bytes=arrays, **counts,
                              texture_indices=texture_indices, normal_indices=normal_indices))
        for name in peaks:
            figures.append(figure(f"Open/{name}_peak_{suffix}", peaks[name], "MB", f"Open/arrays_{suffix}"))
    return figures


def measure_render(build, runs):
    env_without_display = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    out = tempfile.mkdtemp(prefix="lumora-render-bench-")
    try:
        stages = [f"GL/GouraudBasic.{ext}" for ext in ("vert", "geom", "frag")]
        programs = {"lumora_render": [f"{build}/lumora-render", "-o", f"{out}/frame.png"],
                    "minimal_egl": [f"{build}/bench/minimal_egl", *stages]}
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update(env_without_display)
        set_child_subreaper(True)
        try:
            times, peaks, _ = timed_turns(programs, runs)
        finally:
            set_child_subreaper(False)
            os.environ.clear()
            os.environ.update(saved)
    finally:
        shutil.rmtree(out, ignore_errors=True)
    return [figure("Render/minimal_egl", times["minimal_egl"], "ms"),
            figure("Render/lumora_render", times["lumora_render"], "ms", "Render/minimal_egl"),
            figure("Render/minimal_egl_peak", peaks["minimal_egl"], "MB"),
            figure("Render/lumora_render_peak", peaks["lumora_render"], "MB", "Render/minimal_egl_peak")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--idle-runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--memory-runs", type=int, default=3)
    parser.add_argument("--open-runs", type=int, default=7)
    parser.add_argument("--render-runs", type=int, default=15)
    parser.add_argument("--only", default="startup,idle,animate,memory,open,render")
    args = parser.parse_args()
    parts = set(args.only.split(","))
    lumora = [f"{args.build}/Lumora"]
    minimal = [f"{args.build}/bench/minimal_gl_app"]
    driven = [f"{args.build}/bench/lumora_driven"]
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

    # Settings and recovery files of the driven runs go to a folder of this run.
    driven_home = tempfile.mkdtemp(prefix="lumora-bench-driven-")
    driven_env = {"XDG_CONFIG_HOME": driven_home, "XDG_STATE_HOME": driven_home}

    if "idle" in parts:
        # Live rebuild on (from a settings file of this run) and the stage files watched.
        live_home = tempfile.mkdtemp(prefix="lumora-bench-live-")
        os.makedirs(f"{live_home}/lumora")
        with open(f"{live_home}/lumora/settings.conf", "w") as f:
            f.write("LiveRebuild=1\n")
        live = {"XDG_CONFIG_HOME": live_home, "XDG_STATE_HOME": live_home}
        shader = {"LUMORA_BENCH_SHADER": "1", **driven_env}
        # The bench's four buffer passes and Image pass built and shown, then time paused.
        passes = {"LUMORA_BENCH_PASSES": "1", "LUMORA_BENCH_SHADER": "1", "LUMORA_BENCH_PAUSE": "1", **driven_env}
        samples = {"minimal": [], "lumora": [], "lumora_live": [], "lumora_shader": [], "lumora_passes_paused": []}
        for i in range(args.idle_runs):
            order = [("minimal", minimal, None), ("lumora", lumora, None), ("lumora_live", lumora, live),
                     ("lumora_shader", driven, shader), ("lumora_passes_paused", driven, passes)]
            if i % 2:
                order.reverse()
            for name, command, env in order:
                # The paused passes' frames are counted too: none may be drawn while nothing moves.
                counted = name == "lumora_passes_paused"
                samples[name].append(idle_cpu(command, args.idle_seconds, env, count_frames=counted,
                                              after_count=1.0 if counted else 0.0))
        shutil.rmtree(live_home, ignore_errors=True)
        for name, reference in (("minimal", ""), ("lumora", "Idle/minimal"), ("lumora_live", "Idle/minimal"),
                                ("lumora_shader", "Idle/minimal"), ("lumora_passes_paused", "Idle/minimal")):
            runs = samples[name]
            figures.append(figure(f"Idle/{name}", [r["cpu_ms"] for r in runs], "ms CPU", reference,
                                  seconds=args.idle_seconds,
                                  cpu_ticks_ms=[r["cpu_ticks_ms"] for r in runs],
                                  context_switches=[r["context_switches"] for r in runs],
                                  **({"frames": [r["frames"] for r in runs]} if "frames" in runs[0] else {})))

    if "animate" in parts:
        script = "bench/shaders/ScreenTime"
        screen = {"LUMORA_BENCH_SCRIPT": script, "LUMORA_BENCH_SHADER": "1", "LUMORA_BENCH_OBJECT": "screen",
                  **driven_env}
        # One unmeasured run fills Mesa's shader cache and gives the view's size to draw the
        # reference at.
        width, height = idle_cpu(driven, 1.0, screen, count_frames=True)["size"]
        bare = minimal + ["--animate", script, f"{width}x{height}"]
        samples = {"bare": [], "lumora": []}
        for i in range(args.idle_runs):
            order = [("bare", bare, None), ("lumora", driven, screen)]
            if i % 2:
                order.reverse()
            for name, command, env in order:
                samples[name].append(idle_cpu(command, args.idle_seconds, env, count_frames=True))
        for name, reference in (("bare", ""), ("lumora", "Animate/bare")):
            runs = samples[name]
            figures.append(figure(f"Animate/{name}", [r["cpu_ms"] for r in runs], "ms CPU", reference,
                                  seconds=args.idle_seconds, size=[width, height],
                                  frames=[r["frames"] for r in runs],
                                  cpu_per_frame_ms=[r["cpu_ms"] / max(1, r["frames"]) for r in runs],
                                  cpu_ticks_ms=[r["cpu_ticks_ms"] for r in runs],
                                  context_switches=[r["context_switches"] for r in runs]))
    shutil.rmtree(driven_home, ignore_errors=True)

    if "memory" in parts:
        runs = {"lumora": [], "bare": []}
        for _ in range(args.memory_runs):
            for way in runs:
                runs[way] += memory(args.build, way, 1)
        arrays = [r["arrays_mb"] for r in runs["lumora"]]
        detail = {k: v for k, v in runs["lumora"][0].items() if k.endswith("_mb") and k not in
                  ("peak_mb", "load_peak_mb", "resident_mb", "before_mb", "cleared_mb")}
        figures.append(figure("Memory/arrays", arrays, "MB", **detail))
        figures.append(figure("Memory/load_peak", [r["load_peak_mb"] for r in runs["lumora"]], "MB", "Memory/arrays"))
        figures.append(figure("Memory/peak", [r["peak_mb"] for r in runs["lumora"]], "MB", "Memory/arrays",
                              resident_mb=[r["resident_mb"] for r in runs["lumora"]]))
        figures.append(figure("Memory/bare_peak", [r["peak_mb"] for r in runs["bare"]], "MB", "Memory/arrays",
                              resident_mb=[r["resident_mb"] for r in runs["bare"]]))
        # What stays with the process once the model is dropped for the sphere and given back.
        figures.append(figure("Memory/after_drop", [r["cleared_mb"] for r in runs["lumora"]], "MB", "Memory/arrays"))

    if "open" in parts:
        figures += open_figures(args.build, args.open_runs)

    if "render" in parts:
        figures += measure_render(args.build, args.render_runs)

    with open(args.out, "w") as f:
        json.dump({"figures": figures}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
