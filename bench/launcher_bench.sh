#!/bin/sh
# Whole-process timing of the launcher's own start and exit, two builds side by side:
#   menu        `quillary --headless` with an empty key script over an existing data folder:
#               the launcher's start, MENU to the first menu, MENU's exit at the used-up
#               script (status 3), the launcher's exit;
#   menu-fresh  the same into a data folder that does not exist yet (made with the demo
#               data set and the installation files);
#   version     `quillary --version`;
#   export      `quillary export` of the demo data set as CSV.
# The runs alternate A B A B; reported are each side's median and the median and spread
# (first and third quartile) of the ratios B/A of the pairs. Every run has a runtime folder
# of its own, in memory (/dev/shm) as XDG_RUNTIME_DIR is on a desktop.
#
#   bench/launcher_bench.sh BIN_A BIN_B [RUNS]       (RUNS defaults to 200)
set -eu
A=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
RUNS=${3:-200}
WORK=$(mktemp -d)
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$WORK" "$RUNTIME_BASE"' EXIT
python3 - "$A" "$B" "$RUNS" "$WORK" "$RUNTIME_BASE" <<'PY'
import os, shutil, statistics, sys, tempfile, time
a, b, runs, work, runtime_base = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
keys = os.path.join(work, "keys.txt")
open(keys, "w").close()
env = dict(os.environ, QUILLARY_TODAY="1990-06-15 10:30:00")
env.pop("QUILLARY_PRINTER", None)
devnull = os.open(os.devnull, os.O_RDWR)

def data(side, fresh):
    d = os.path.join(work, "data-" + side)
    if fresh:
        shutil.rmtree(d, ignore_errors=True)
    return d

CASES = {
    "menu": lambda bin, side: [bin + "/quillary", "--data", data(side, False), "--data-set",
                               "DEMO", "--headless", "--keys", keys],
    "menu-fresh": lambda bin, side: [bin + "/quillary", "--data", data(side, True),
                                     "--data-set", "DEMO", "--headless", "--keys", keys],
    "version": lambda bin, side: [bin + "/quillary", "--version"],
    "export": lambda bin, side: [bin + "/quillary", "export", "--data", data(side, False),
                                 "--data-set", "DEMO"],
}

def once(argv):
    e = dict(env, XDG_RUNTIME_DIR=tempfile.mkdtemp(dir=runtime_base))
    t0 = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, e, file_actions=[
        (os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
    _, status = os.waitpid(pid, 0)
    t = (time.perf_counter_ns() - t0) / 1e6
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 3):
        sys.exit("%s ended with status %d" % (" ".join(argv), code))
    shutil.rmtree(e["XDG_RUNTIME_DIR"])
    return t

for side, bin in (("a", a), ("b", b)):  # the data folders made once before the timing
    once(CASES["menu-fresh"](bin, side))
print("A = %s\nB = %s\n%d pairs each, A B A B, milliseconds" % (a, b, runs))
for name, argv_of in CASES.items():
    ta, tb = [], []
    for _ in range(runs):
        ta.append(once(argv_of(a, "a")))
        tb.append(once(argv_of(b, "b")))
    q1, med, q3 = statistics.quantiles([y / x for x, y in zip(ta, tb)], n=4)
    print("%-11s A %7.3f  B %7.3f  B/A median %.3f (quartiles %.3f-%.3f)" % (
        name, statistics.median(ta), statistics.median(tb), med, q1, q3))
PY
