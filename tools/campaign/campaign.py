#!/usr/bin/env python3
"""The fault campaign over the whole system, as real processes of the built tree.

  campaign.py keys     --runs N [--seed S] [--jobs J]   random key streams over every program
  campaign.py kill     --runs N [--seed S] [--jobs J]   kills at random moments of the writers
  campaign.py diskfull [--seed S] [--jobs J]            the writers on a small disk (root)

Every run works on a data directory of its own (the demo data set, grown for the writers);
after each, the data files must be whole: every master file a whole number of 255-byte
records, every index of whole records naming entries of its master, and an index-info line
only beside a name index and an account-number index that describe the master file.
A crash, a hang, a sanitizer report or a broken file is a failure; the summary line gives
runs, failures and the worst consequence seen. Exit status 0 when nothing failed, 1 when
something did, 77 when the campaign cannot run here (diskfull without root).
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REC = 255

# The worse a consequence, the higher it stands.
SEVERITY = ["none", "leftover file", "exit status 1", "hang", "crash", "sanitizer report", "broken data file",
            "lost entry"]


def worst(a, b):
    return a if SEVERITY.index(a) >= SEVERITY.index(b) else b


# ---------------------------------------------------------------- the system

class System:
    def __init__(self, bin_dir):
        self.bin = os.path.abspath(bin_dir)
        self.quillary = os.path.join(self.bin, "quillary")
        if not os.access(self.quillary, os.X_OK):
            sys.exit("campaign: no quillary in " + self.bin + " (build first)")
        self.programs = sorted(p for p in os.listdir(self.bin)
                               if re.fullmatch(r"[A-Z][A-Z0-9]{1,7}", p)
                               and os.access(os.path.join(self.bin, p), os.X_OK))
        self.fields = chain_fields()

    def env(self, runtime):
        e = {k: v for k, v in os.environ.items() if not k.startswith("QUILLARY_")}
        e["QUILLARY_TODAY"] = "1990-06-15 10:30:00"
        e["XDG_RUNTIME_DIR"] = runtime
        e.setdefault("ASAN_OPTIONS", "detect_leaks=0:halt_on_error=1")
        e.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        return e

    def run(self, data, keys, extra=(), timeout=30, env_extra=None):
        """Runs the system headless; returns (status, stderr, screens, seconds)."""
        work = os.path.dirname(data)
        runtime = os.path.join(work, "rt")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        keys_file = os.path.join(work, "keys.txt")
        screens = os.path.join(work, "screens.txt")
        with open(keys_file, "w", encoding="utf-8") as f:
            f.write(keys)
        env = self.env(runtime)
        if env_extra:
            env.update(env_extra)
        cmd = [self.quillary, "--data", data, "--headless", "--keys", keys_file,
               "--screens", screens] + list(extra)
        start = time.monotonic()
        p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             start_new_session=True)
        try:
            _, err = p.communicate(timeout=timeout)
            status = p.returncode
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            _, err = p.communicate()
            status = "hang"
        text = ""
        if os.path.exists(screens):
            with open(screens, encoding="utf-8", errors="replace") as f:
                text = f.read()
        return status, err.decode("utf-8", "replace"), text, time.monotonic() - start


def chain_fields():
    """The chain state's fields (name, kind, first, last) from its header."""
    with open(os.path.join(ROOT, "src/core/chain_state.h"), encoding="utf-8") as f:
        text = f.read()
    out = [(m.group(2), m.group(1), None, None)
           for m in re.finditer(r"X\((NUMBER|TEXT|DOUBLE), (\w+)\)", text)]
    out += [(m.group(2), m.group(1), int(m.group(3)), int(m.group(4)))
            for m in re.finditer(r"X\((NUMBER|TEXT|DOUBLE), (\w+), (\d+), (\d+)\)", text)]
    return out


def consequence_of(status, err):
    if "AddressSanitizer" in err or "runtime error:" in err or "LeakSanitizer" in err:
        return "sanitizer report"
    if status == "hang":
        return "hang"
    if isinstance(status, int) and status < 0:
        return "crash"
    if status == 1:
        return "exit status 1"
    return "none"


# ---------------------------------------------------------------- data files

def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def recno(b):
    return b[0] | (b[1] << 8)


def data_faults(data):
    """What is broken in the data directory's data sets (empty when all is whole).

    The account-number index beside a complete index must name each record under the
    account it holds now: Option 2 and the change sets of a selection keep it in step."""
    faults = []
    for name in sorted(os.listdir(data)):
        if not name.upper().endswith(".1"):
            continue
        stem = name[:-2]
        master = read(os.path.join(data, name)) or b""
        if len(master) % REC:
            faults.append(f"{name}: {len(master)} bytes, not whole entries")
        n = len(master) // REC

        def index(ext, length, at):
            b = read(os.path.join(data, stem + ext))
            if b is None:
                return None
            if len(b) % length:
                faults.append(f"{stem}{ext}: {len(b)} bytes, not whole records")
                return None
            recs = [b[i:i + length] for i in range(0, len(b), length)]
            for r in recs:
                if ext == ".4" and r == b"*" * 29:
                    continue
                if ext == ".7" and r[:2] == b"**":
                    continue
                k = recno(r[at:at + 2])
                if not 1 <= k <= n:
                    faults.append(f"{stem}{ext}: names record {k} of {n}")
                    return None
            return recs

        # Without an index-info line the indexes count as not complete (the next run
        # builds them again), so only files beside a line must fit the master.
        info = read(os.path.join(data, stem + ".3"))
        if info:
            names = index(".4", 29, 25)
            index(".6", 29, 25)
            accounts = index(".8", 12, 8)
        sel = read(os.path.join(data, stem + ".7"))
        if sel is not None and len(sel) % 4:
            faults.append(f"{stem}.7: {len(sel)} bytes, not whole records")
        if info:
            m = re.match(rb" 25\*\*\*\s*(\d+)", info)
            count = int(m.group(1)) if m else -1
            if count < 0:
                faults.append(f"{stem}.3: no index-info line")
            elif count > 0:
                body = [r for r in (names or []) if r != b"*" * 29]
                if names is None or len(body) != count:
                    faults.append(f"{stem}.3 counts {count}, {stem}.4 holds "
                                  f"{len(body) if names else 'nothing'}")
                elif [r[:25] for r in body] != sorted(r[:25] for r in body):
                    faults.append(f"{stem}.4 not sorted")
                if accounts is not None:
                    keys = [r[:8] for r in accounts]
                    if keys != sorted(keys):
                        faults.append(f"{stem}.8 not sorted beside a complete index")
                    for r in accounts:
                        k = recno(r[8:10])
                        if master[(k - 1) * REC + 245:(k - 1) * REC + 253] != r[:8]:
                            faults.append(f"{stem}.8 names record {k} for another account")
                            break
    return faults


def active_entries(master):
    """The entries in use (multiset of their bytes without the record end)."""
    out = []
    for i in range(0, len(master) - len(master) % REC, REC):
        r = master[i:i + REC]
        if r[244:245] not in (b" ",):
            out.append(r)
    return sorted(out)


# ---------------------------------------------------------------- data directories

def template(system, work, entries=0, seed=1):
    """A data directory with the demo data set; `entries`: DEMO grown to that many."""
    data = os.path.join(work, "template", "data")
    os.makedirs(os.path.dirname(data), exist_ok=True)
    status, err, _, _ = system.run(data, "", ["--data-set", "DEMO"])
    if status != 3:
        sys.exit(f"campaign: cannot make a data directory: {status} {err}")
    if entries:
        path = os.path.join(data, "DEMO.1")
        demo = read(path)
        recs = [demo[i:i + REC] for i in range(0, len(demo), REC)]
        rng = random.Random(seed)
        grown = []
        for i in range(entries):
            r = bytearray(rng.choice(recs))
            r[245:253] = b"%08d" % rng.randrange(10 ** 8)  # account numbers of their own
            grown.append(bytes(r))
        with open(path, "wb") as f:
            f.write(b"".join(grown))
    for leftover in ("keys.txt", "screens.txt"):
        p = os.path.join(os.path.dirname(data), leftover)
        if os.path.exists(p):
            os.remove(p)
    return data


def fresh_copy(tmpl, work):
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.copytree(tmpl, data, symlinks=True)
    return data


# ---------------------------------------------------------------- random key streams

KEYS = (["<Enter>"] * 12 + ["<Esc>", "<Tab>", "<S-Tab>", "<BS>", "<Up>", "<Down>", "<Left>",
        "<Right>", "<Home>", "<End>", "<PgUp>", "<PgDn>", "<Ins>", "<Del>", "<C-Left>",
        "<C-End>"] + [f"<F{i}>" for i in range(2, 11)] * 2 + ["<F1>"])


def random_keys(rng, length):
    out = []
    for _ in range(length):
        r = rng.random()
        if r < 0.35:
            out.append(rng.choice("0123456789"))
        elif r < 0.6:
            out.append(rng.choice("YNSRAEDFLBXIPMHCyn ,.-*?"))
        elif r < 0.65:
            out.append(f"<byte:{rng.randrange(1, 256)}>")
        elif r < 0.67:
            out.append(f"<scan:{rng.randrange(1, 140)}>")
        else:
            out.append(rng.choice(KEYS))
    return "".join(out)


def random_value(rng, kind):
    if kind in ("NUMBER", "DOUBLE"):
        return str(rng.choice([0, 1, 2, 3, -1, 7, 13, 17, 18, 80, 132, 255, 65535, 65536,
                               rng.randrange(-100000, 100000)]))
    return rng.choice(["", "Y", "N", "S", "A", "D", "X", "1", "L", "F", "B", "LIST.1",
                       "C:\\X", "*" * 40, "".join(chr(rng.randrange(32, 127))
                                                  for _ in range(rng.randrange(1, 30)))])


def random_sets(rng, system):
    # The file-name fields are left alone: they point a program at other files on purpose,
    # and the check after the run looks at the data set's own names.
    fields = [f for f in system.fields if not f[0].endswith("_file")]
    sets = []
    for _ in range(rng.randrange(0, 8)):
        name, kind, first, last = rng.choice(fields)
        if first is not None:
            name += f"[{rng.randrange(first, last + 1)}]"
            if name.startswith("label_layout"):
                name += f"[{rng.randrange(1, 6)}]"
        sets += ["--set", f"{name}={random_value(rng, kind)}"]
    return sets


def key_run(system, tmpl, root, i, seed):
    rng = random.Random(seed * 1000003 + i)
    work = os.path.join(root, f"run{i}")
    data = fresh_copy(tmpl, work)
    extra = ["--data-set", "DEMO"]
    if rng.random() < 0.5:
        program = rng.choice([p for p in system.programs if p != "MENU"] or ["MENU"])
        extra += ["--start", program] + random_sets(rng, system)
        how = f"--start {program}"
    else:
        how = "main menu"
    keys = random_keys(rng, rng.randrange(30, 400))
    status, err, _, _ = system.run(data, keys, extra, timeout=60)
    cons = consequence_of(status, err)
    faults = data_faults(data)
    if faults:
        cons = worst(cons, "broken data file")
    detail = "" if cons == "none" else f"run {i} ({how}): {cons}: {(faults or [err.strip()])[0][:200]}"
    if cons == "none":
        shutil.rmtree(work, ignore_errors=True)
    return cons, detail


# ---------------------------------------------------------------- the writers

def entry_keys(rng, n):
    # Option 1 without duplicate checking, additions not printed, no date stamp.
    keys = "1<Enter>N<dump>N<dump>N<dump>"
    for k in range(n):
        keys += f"F<Enter>CAMPAIGN ENTRY {rng.randrange(10 ** 6)}<Enter><Enter>1 MAIN ST<F10><dump>"
    return keys + "<F1>"


WRITERS = {
    # name: (keys, what must hold of the master after a cut-off run)
    "option3": lambda rng: "3<Enter><dump>",
    "entry": lambda rng: entry_keys(rng, 5),
    "fldnames": lambda rng: "13<Enter>N" + "".join(rng.choice("ABCDEFGH ") for _ in range(40))
                            + "<Enter><dump>",
    "exitsave": lambda rng: "14<Enter>EYN<dump>",
}


# The programs a writer's keys go through; keys left over after a failure that was told may
# drive another option (Option 2 changing an entry), whose changes are the user's own.
WRITER_PROGRAMS = {
    "option3": {"MENU", "SELECT", "NAMEINDX", "NUMINDEX"},
    "entry": {"MENU", "ENTRYED", "SELECT", "NAMEINDX", "NUMINDEX"},
    "fldnames": {"MENU", "FLDNAMES"},
    "exitsave": {"MENU", "EXITSAVE"},
}


def other_program_ran(writer, screens):
    return bool(set(re.findall(r"--- screen \d+ (\w+) ---", screens)) - WRITER_PROGRAMS[writer])


def master_kept(writer, old, new_master):
    """Whether the master after a cut-off run is one a run of `writer` may leave."""
    if writer == "option3":
        return new_master == old or active_entries(new_master) == active_entries(old)
    if writer == "entry":
        return new_master[:len(old)] == old and len(new_master) % REC == 0
    return new_master == old


def writer_run(system, tmpl, root, i, seed, writer, kill_after=None, env_extra=None):
    rng = random.Random(seed * 7919 + i)
    work = os.path.join(root, f"{writer}{i}")
    data = fresh_copy(tmpl, work)
    old = read(os.path.join(data, "DEMO.1"))
    keys = WRITERS[writer](rng)
    if kill_after is None:
        status, err, screens, secs = system.run(data, keys, ["--data-set", "DEMO"],
                                                env_extra=env_extra)
    else:
        status, err, screens, secs = kill_run(system, data, keys, kill_after(rng))
    cons = consequence_of(status, err) if kill_after is None else (
        "sanitizer report" if "Sanitizer" in err else "none")
    faults = data_faults(data)
    master = read(os.path.join(data, "DEMO.1")) or b""
    if not master_kept(writer, old, master):
        cons = worst(cons, "lost entry")
        faults.insert(0, "the master file is neither the old one nor a sound new one")
    elif faults:
        cons = worst(cons, "broken data file")
    return cons, faults, err, screens, data, old, master


def kill_run(system, data, keys, delay):
    """Starts the system and kills its whole process group after `delay` seconds."""
    work = os.path.dirname(data)
    runtime = os.path.join(work, "rt")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    keys_file = os.path.join(work, "keys.txt")
    with open(keys_file, "w") as f:
        f.write(keys)
    p = subprocess.Popen([system.quillary, "--data", data, "--headless", "--keys", keys_file,
                          "--data-set", "DEMO"], env=system.env(runtime),
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    time.sleep(delay)
    try:
        os.killpg(p.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    _, err = p.communicate()
    # The next start clears what the kill left; a second run finds the data as it is.
    return "killed", err.decode("utf-8", "replace"), "", delay


def kill_one(system, tmpls, root, i, seed, durations):
    rng = random.Random(seed * 31 + i)
    writer = rng.choice(sorted(WRITERS))
    span = durations[writer]
    cons, faults, err, _, data, _, _ = writer_run(
        system, tmpls[writer], root, i, seed, writer,
        kill_after=lambda r: r.uniform(0, span))
    # Leftovers: the next start must clear the killed system's runtime folder.
    status, err2, _, _ = system.run(data, "", ["--data-set", "DEMO"])
    rt = os.path.join(os.path.dirname(data), "rt")
    # A folder cut off before its owner file was made is only cleared once a day old.
    left = [d for d in os.listdir(rt) if d.startswith("quillary-")
            and os.path.exists(os.path.join(rt, d, "owner"))] if os.path.isdir(rt) else []
    if left:
        cons = worst(cons, "leftover file")
        faults.append(f"runtime folders left after the next start: {left}")
    if cons == "none":
        shutil.rmtree(os.path.dirname(data), ignore_errors=True)
        return cons, ""
    return cons, f"kill {i} ({writer}): {cons}: {(faults or [err.strip()])[0][:200]}"


# ---------------------------------------------------------------- disk full

TOLD = re.compile(r"FULL|[Ff]ull|CANNOT|NOT Added|Error|ERROR|cannot|INCOMPLETE")


def diskfull_inner(args):
    """Runs inside a private mount namespace: each writer at each free-space level."""
    system = System(args.bin)
    root = tempfile.mkdtemp(prefix="quillary-diskfull-")
    results = []
    try:
        tmpl = template(system, root, entries=3000, seed=args.seed)
        levels = [0, 512, 4096, 6144, 8192, 12288, 16384, 32768, 65536, 262144, 1048576]
        i = 0
        for writer in sorted(WRITERS):
            for free in levels:
                i += 1
                work = os.path.join(root, f"disk{i}")
                os.makedirs(work)
                disk = os.path.join(work, "data")
                os.makedirs(disk)
                size = 16 * 1024 * 1024
                subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", disk],
                               check=True)
                try:
                    for name in os.listdir(tmpl):
                        shutil.copy2(os.path.join(tmpl, name), disk)
                    st = os.statvfs(disk)
                    avail = st.f_bavail * st.f_frsize - free
                    if avail > 0:
                        with open(os.path.join(disk, "filler"), "wb") as f:
                            f.write(b"\0" * avail)
                    cons, faults, err, screens, data, old, master = run_on(system, disk, writer,
                                                                         args.seed, i)
                    results.append((writer, free, cons, faults, err, screens))
                finally:
                    subprocess.run(["umount", "-l", disk])
    finally:
        shutil.rmtree(root, ignore_errors=True)
    summary = []
    for writer, free, cons, faults, err, screens in results:
        detail = f"{writer} at {free} bytes free: {cons}: {(faults or [err.strip()])[0][:200]}"
        if cons != "none" and os.environ.get("CAMPAIGN_VERBOSE"):
            detail += "\n" + screens[-2500:] + err
        summary.append((cons, detail))
    return report("diskfull", summary)


def run_on(system, disk, writer, seed, i):
    """One writer run on the data directory `disk` (already in place)."""
    rng = random.Random(seed * 104729 + i)
    old = read(os.path.join(disk, "DEMO.1"))
    old_fields = read(os.path.join(disk, "DEMO.2"))
    status, err, screens, _ = system.run(disk, WRITERS[writer](rng), ["--data-set", "DEMO"])
    cons = consequence_of(status, err)
    faults = data_faults(disk)
    master = read(os.path.join(disk, "DEMO.1")) or b""
    if not master_kept(writer, old, master) and not other_program_ran(writer, screens):
        cons = worst(cons, "lost entry")
        faults.insert(0, "the master file is neither the old one nor a sound new one")
    elif faults:
        cons = worst(cons, "broken data file")
    # Every failure told: a write that did not happen is said on the screen or stderr.
    incomplete = ((writer == "entry" and master == old)
                  or (writer == "fldnames" and read(os.path.join(disk, "DEMO.2")) == old_fields)
                  or (writer == "option3" and not read(os.path.join(disk, "DEMO.3"))))
    if incomplete and not TOLD.search(screens + err):
        cons = worst(cons, "exit status 1")
        faults.append("a write failed without a word")
    return cons, faults, err, screens, disk, old, master


# ---------------------------------------------------------------- main

def parallel(fn, n, jobs):
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as ex:
        for r in ex.map(fn, range(n)):
            results.append(r)
    return results


def report(name, results):
    w = "none"
    failures = [d for c, d in results if c != "none"]
    for c, _ in results:
        w = worst(w, c)
    for d in failures[:20]:
        print("  " + d)
    print(f"{name}: {len(results)} runs, {len(failures)} failures, worst consequence: {w}")
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("what", choices=["keys", "kill", "diskfull", "diskfull-inner"])
    ap.add_argument("--runs", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2)))
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    ap.add_argument("--keep", action="store_true", help="keep the folders of failed runs")
    args = ap.parse_args()

    if args.what == "diskfull-inner":
        return diskfull_inner(args)
    if args.what == "diskfull":
        if os.geteuid() != 0 or not shutil.which("unshare"):
            print("diskfull: needs root and unshare for a private tmpfs: skipped")
            return 77
        probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
        if probe.returncode != 0:
            print("diskfull: no private mount namespace here: skipped")
            return 77
        return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable,
                               os.path.abspath(__file__), "diskfull-inner", "--seed",
                               str(args.seed), "--bin", args.bin]).returncode

    system = System(args.bin)
    root = tempfile.mkdtemp(prefix=f"quillary-{args.what}-")
    try:
        if args.what == "keys":
            tmpl = template(system, root)
            results = parallel(lambda i: key_run(system, tmpl, root, i, args.seed), args.runs,
                               args.jobs)
            status = report("keys", results)
        else:
            tmpls, durations = {}, {}
            for writer in WRITERS:
                entries = 20000 if writer == "option3" else 300
                tmpls[writer] = template(system, os.path.join(root, "t-" + writer), entries,
                                         args.seed)
                # An unkilled run gives the span the kills fall in.
                _, _, _, _, data, _, _ = writer_run(system, tmpls[writer], root, 0, args.seed,
                                                    writer)
                durations[writer] = max(0.05, measure(system, tmpls[writer], root, writer))
            results = parallel(lambda i: kill_one(system, tmpls, root, i + 1, args.seed,
                                                  durations), args.runs, args.jobs)
            status = report("kill", results)
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
        else:
            print("campaign: folders kept in " + root)
    return status


def measure(system, tmpl, root, writer):
    data = fresh_copy(tmpl, os.path.join(root, "measure-" + writer))
    _, _, _, secs = system.run(data, WRITERS[writer](random.Random(0)), ["--data-set", "DEMO"])
    return secs


if __name__ == "__main__":
    sys.exit(main())
