#!/usr/bin/python3
"""Our figures beside the programs others would write, as ratios measured side by side: the
machine is shared, so each pair runs alternately and the medians of several rounds are compared.
Usage: ratios.py BENCH_DIR BIN_DIR [ROUNDS]"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

bench, bindir = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
calc = os.path.join(bindir, "varenzo-calc")
rows = []  # (figure, ours, peer, ratio, target, met)


# A virtual machine's CPUs need not be alike (two may share a core, one run a third slower than
# the other): the programs whose CPU times are compared all run on one, the first this script
# may use, as the script's children. (Pinning each child between fork and exec would charge it
# the copy of this process.)
CPUS = os.sched_getaffinity(0)
os.sched_setaffinity(0, {min(CPUS)})


def cpu_of(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=None):
    """CPU seconds (user + system) of one run of cmd, and its exit status."""
    p = subprocess.Popen(cmd, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(p.pid, 0)
    return usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status)


def per_solve(line):
    """Microseconds and evaluations per solve from a line of the depth programs."""
    m = re.search(r"([\d.]+) us per depth solve \(\d+ solves, ([\d.]+) evaluations", line)
    return float(m.group(1)), float(m.group(2))


def run_line(cmd):
    return subprocess.run(cmd, capture_output=True, text=True, check=True).stdout


# The depth solve on the peer's problem.
ours, peer, evals, peer_evals = [], [], [], []
for _ in range(rounds):
    us, ev = per_solve(run_line([os.path.join(bench, "varenzo_depth_sweep"), "300000"]))
    ours.append(us)
    evals.append(ev)
    us, ev = per_solve(run_line([os.path.join(bench, "peer_boost_depth"), "300000"]))
    peer.append(us)
    peer_evals.append(ev)
peer_us = statistics.median(peer)
ours_us = statistics.median(ours)
rows.append(("depth solve, peer's CPU / ours", f"{ours_us:.3f} us", f"{peer_us:.3f} us",
             peer_us / ours_us, ">= 2.5", peer_us / ours_us >= 2.5))
mean_evals = statistics.median(evals)
rows.append(("flow evaluations per solve", f"{mean_evals:.2f}", f"{statistics.median(peer_evals):.2f}",
             mean_evals, "<= 4", mean_evals <= 4.0))

# A batch of 100,000 depth problems on the same pipe, from a file and through pipes; its CPU per
# row against the peer's single solve, measured in the same rounds.
work = tempfile.mkdtemp(prefix="varenzo-bench-")
batch_rows = 100000
csv = os.path.join(work, "depth.csv")
with open(csv, "w") as f:
    f.write("section,formula,coef,flow,slope,depth\n")
    for i in range(batch_rows):
        f.write(f"circle-mm:300,manning,0.013,{0.01 + 0.02 * (i % 100) / 100:.6f},10,\n")
outputs = {}


def batch_from_file():
    with open(os.path.join(work, "out-file.csv"), "w") as out:
        cpu, status = cpu_of([calc, "batch", csv], stdout=out)
    return cpu


def batch_through_pipes():
    # cat feeds the pipe; reading the other end here keeps the batch from waiting on it
    with open(csv, "rb") as source:
        feeder = subprocess.Popen(["cat"], stdin=source, stdout=subprocess.PIPE)
        p = subprocess.Popen([calc, "batch", "-"], stdin=feeder.stdout, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        feeder.stdout.close()
        data = p.stdout.read()
        _, _, usage = os.wait4(p.pid, 0)
        feeder.wait()
    outputs["pipe"] = data
    return usage.ru_utime + usage.ru_stime


for name, run in (("from a file", batch_from_file), ("through pipes", batch_through_pipes)):
    per_row, peer_batch = [], []
    for _ in range(rounds):
        per_row.append(run() / batch_rows * 1e6)
        peer_batch.append(per_solve(run_line([os.path.join(bench, "peer_boost_depth"), "300000"]))[0])
    ours_row, peer_one = statistics.median(per_row), statistics.median(peer_batch)
    rows.append((f"batch CPU per row / peer's solve, {name}", f"{ours_row:.3f} us",
                 f"{peer_one:.3f} us", ours_row / peer_one, "<= 3", ours_row / peer_one <= 3.0))
with open(os.path.join(work, "out-file.csv"), "rb") as f:
    if f.read() != outputs["pipe"]:
        print("the batch wrote different bytes to a file and to a pipe", file=sys.stderr)
        sys.exit(1)

# The water profile of a line of 1,000 reaches of 200 m, each in 20 steps of 10 m (21,000
# stations with each reach's ends), against a batch of 20,000 depth rows, alternately.
line = os.path.join(work, "line.csv")
with open(line, "w") as f:
    f.write("name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n")
    for i in range(1000):
        invert = 1000.0 - 0.6 * i
        f.write(f"R{i},circle-mm:500,200,{invert:.2f},{invert - 0.6:.2f},manning,0.013,0.12\n")
rows20k = os.path.join(work, "depth20k.csv")
with open(csv) as source, open(rows20k, "w") as f:
    for _ in range(20001):
        f.write(source.readline())
profile_cpu, batch_cpu = [], []
for _ in range(rounds):
    cpu, status = cpu_of([calc, "profile", line])
    if status != 0:
        print("the profile of the bench's line failed", file=sys.stderr)
        sys.exit(1)
    profile_cpu.append(cpu)
    batch_cpu.append(cpu_of([calc, "batch", rows20k])[0])
a, b = statistics.median(profile_cpu), statistics.median(batch_cpu)
rows.append(("reach profile CPU / batch of 20,000 rows", f"{a * 1000:.1f} ms", f"{b * 1000:.1f} ms",
             a / b, "<= 1", a / b <= 1.0))

# Long lines: 10,000 and 100,000 reaches of 200 m in 20 steps each, as a table, as JSON and
# as DXF, once each: the CPU seconds and the largest memory. Every output grows linearly; the
# largest line is to take well under 10 s and 300 MB for each.
for reaches in (10000, 100000):
    long_line = os.path.join(work, f"line{reaches}.csv")
    with open(long_line, "w") as f:
        f.write("name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n")
        for i in range(reaches):
            invert = 100000.0 - 0.6 * i
            f.write(f"R{i},circle-mm:500,200,{invert:.2f},{invert - 0.6:.2f},manning,0.013,0.12\n")
    for output, extra in (("table", []), ("JSON", ["--json"]),
                          ("DXF", ["--dxf", os.path.join(work, "long.dxf")])):
        p = subprocess.Popen([calc, "profile", long_line] + extra, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        cpu = usage.ru_utime + usage.ru_stime
        megabytes = usage.ru_maxrss / 1024.0
        met = os.waitstatus_to_exitcode(status) == 0 and cpu < 10.0 and megabytes < 300.0
        rows.append((f"profile of {reaches:,} reaches, {output}", f"{cpu:.2f} s",
                     f"{megabytes:.0f} MB", cpu, "< 10 s, < 300 MB", met))
# The kinematic design of a generated network of 10,000 reaches (a tree with two reaches into
# each manhole, 50 m each, the ground falling 10 per mille) through the command line, beside a
# plain Python design of the same network by the same rules (bench/peers).
network_csv = os.path.join(work, "network.csv")
with open(network_csv, "w") as f:
    f.write("name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef,area_ha,runoff,"
            "inhabitants\n")
    for i in range(1, 10001):
        parent = (i - 1) // 2
        up, down = 100.0 + 0.5 * (i + 1).bit_length(), 100.0 + 0.5 * (parent + 1).bit_length()
        f.write(f"R{i},N{i},N{parent},50,{up:.2f},{down:.2f},auto,manning,0.012,0.005,0.5,20\n")
series = "Ghisa sferoidale"
here = os.path.dirname(os.path.abspath(__file__))
network_cpu, peer_cpu = [], []
for _ in range(min(rounds, 3)):
    cpu, status = cpu_of([calc, "network", network_csv, "--series", series])
    if status not in (0, 1):
        print("the design of the bench's network failed", file=sys.stderr)
        sys.exit(1)
    network_cpu.append(cpu)
    peer_cpu.append(cpu_of(["/usr/bin/python3", os.path.join(here, "peers", "network_kinematic.py"),
                            network_csv, bindir, series])[0])
a, b = statistics.median(network_cpu), statistics.median(peer_cpu)
rows.append(("network of 10,000 reaches, CPU", f"{a * 1000:.0f} ms", "1000 ms", a, "< 1 s", a < 1.0))
rows.append(("network design CPU / plain Python's", f"{a * 1000:.0f} ms", f"{b * 1000:.0f} ms",
             a / b, "report", True))

# The command line against a bare Python.
flow_cmd = [calc, "flow", "--circle-mm", "300", "--formula", "manning", "--coef", "0.013",
            "--slope", "10", "--depth", "15"]
ours_cli, python = [], []
for _ in range(max(rounds, 5) * 4):
    ours_cli.append(cpu_of(flow_cmd)[0])
    python.append(cpu_of(["/usr/bin/python3", "-c", "pass"])[0])
a, b = statistics.median(ours_cli), statistics.median(python)
rows.append(("varenzo-calc flow CPU / python3 -c pass", f"{a * 1000:.2f} ms", f"{b * 1000:.2f} ms",
             a / b, "<= 0.15", a / b <= 0.15))

# The main window's first map against the plain Qt form, under Xvfb :93 with openbox, on every
# CPU: the window's program, the X server and the window manager run side by side.
os.sched_setaffinity(0, CPUS)
display = ":93"
started = []
if os.path.exists(os.path.join(bench, "plain_qt_form")) and all(
        shutil.which(tool) for tool in ("Xvfb", "openbox", "xdotool")):
    env = dict(os.environ, DISPLAY=display, VARENZO_LANG="it")
    env.pop("QT_QPA_PLATFORM", None)
    if subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                      capture_output=True).returncode != 0:
        started.append(subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1.0)
        started.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
        time.sleep(1.0)

    def first_map(cmd, title):
        t0 = time.perf_counter()
        p = subprocess.Popen([cmd], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            while time.perf_counter() - t0 < 20:
                r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                                   capture_output=True)
                if r.stdout.strip():
                    return time.perf_counter() - t0
                time.sleep(0.005)
            return float("nan")
        finally:
            p.terminate()
            p.wait()

    program, form = [], []
    for _ in range(max(rounds, 7)):
        program.append(first_map(os.path.join(bindir, "varenzo"), "VARENZO A PELO LIBERO"))
        form.append(first_map(os.path.join(bench, "plain_qt_form"), "Plain Qt form"))
    a, b = statistics.median(program), statistics.median(form)
    rows.append(("main window first map / plain Qt form", f"{a * 1000:.0f} ms", f"{b * 1000:.0f} ms",
                 a / b, "<= 1.3", a / b <= 1.3))
    for p in reversed(started):
        p.terminate()
        p.wait()
else:
    print("first map not measured: it needs the windows built, Xvfb, openbox and xdotool")
shutil.rmtree(work)

print(f"\n{'figure':46} {'ours':>11} {'peer':>11} {'ratio':>7}  target")
for figure, a, b, ratio, target, met in rows:
    print(f"{figure:46} {a:>11} {b:>11} {ratio:7.2f}  {target:8} {'' if met else 'MISSED'}")
