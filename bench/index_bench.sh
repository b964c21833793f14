#!/bin/sh
# Whole-process timing of Option 3 (SELECT, NAMEINDX, NUMINDEX, NAMEINDX; the launcher and
# the closing MENU included) at 65,535 and 10,000 entries, in pairs with its yardstick
# (`LC_ALL=C sort` of the same keys, a copy of the master file and a `sync` of the copy);
# the system calls of the option (fsyncs counted); then the peak memory of NAMEINDX and
# NUMINDEX at 10,000 and 65,535 entries.
#
#   bench/index_bench.sh [BIN_DIR] [RUNS]     (BIN_DIR defaults to build/bin; SIZES="N ...")
set -eu
BIN=$(cd "${1:-build/bin}" && pwd)
RUNS=${2:-5}
WORK=$(mktemp -d)
# A runtime folder of the benchmark's own: the launcher looks through its runtime base for
# stale folders, and a shared machine's /dev/shm may hold thousands of other runs' folders.
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
export XDG_RUNTIME_DIR=$RUNTIME_BASE
trap 'rm -rf "$WORK" "$RUNTIME_BASE"' EXIT

# gen N DIR: a master file LIST.1 of N last-name-format entries, its PRSRTF, an unsorted
# account-number key file LIST.8, and keys.txt (the same name keys as text lines for sort).
gen() {
  python3 - "$1" "$2" <<'PY'
import random, struct, sys
n, d = int(sys.argv[1]), sys.argv[2]
random.seed(1)
LAST = ["SMITH", "JONES", "BROWN", "TAYLOR", "WILSON", "DAVIES", "EVANS", "THOMAS",
        "JOHNSON", "ROBERTS", "WALKER", "WRIGHT"]
FIRST = ["JOHN", "MARY", "ANN", "PETER", "SUSAN", "DAVID", "LINDA"]
def code(c):  # the coded last character of a name part
    o = ord(c)
    if c == ".": return 0
    if "A" <= c <= "K": return o - 63
    if 76 <= o <= 165: return o + 90
    return 1
def packed(last, first, mi):
    b = bytes(last[:-1], "ascii") + bytes([code(last[-1])])
    b += bytes(first[:-1], "ascii") + bytes([code(first[-1])]) + bytes(mi, "ascii")
    return b.ljust(25, b" ")
master, pre, acc, text = bytearray(), bytearray(), bytearray(), []
for i in range(1, n + 1):
    last = random.choice(LAST) + chr(65 + random.randrange(26))
    first, mi = random.choice(FIRST), chr(65 + random.randrange(26))
    acct = b"%08d" % random.randrange(100000)
    rec = bytearray(b" " * 255)
    rec[0:1] = b"L"
    rec[1:26] = packed(last, first, mi)
    rec[137:142] = b"%05d" % random.randrange(100000)
    rec[244:245] = b"A"
    rec[245:253] = acct
    rec[253:255] = b"\r\n"
    master += rec
    plain = (last + first + mi).ljust(25).encode()
    pre += plain + struct.pack("<H", i) + b"\r\n"
    acc += acct + struct.pack("<H", i) + b"\r\n"
    text.append(plain + b"%04x" % i)
open(d + "/LIST.1", "wb").write(master)
open(d + "/PRSRTF", "wb").write(pre)
open(d + "/LIST.8", "wb").write(acc)
open(d + "/keys.txt", "wb").write(b"\n".join(text) + b"\n")
PY
}

now() { date +%s.%N; }
quill() {  # quill DATA_DIR PROGRAM [--set ...]: runs PROGRAM's chain headless to the menu
  d=$1; p=$2; shift 2
  : > "$WORK/nokeys"
  "$BIN/quillary" --data "$d" --data-set LIST --headless --keys "$WORK/nokeys" \
      --start "$p" "$@" > /dev/null 2>&1 || [ $? -eq 3 ]
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Option 3 from the main menu's SELECT (the whole option: SELECT, NAMEINDX, NUMINDEX,
# NAMEINDX and the closing MENU's start) against its yardstick, the floor of a durable
# reorder: `LC_ALL=C sort` of the keys, a copy of the master file and one `sync` of the copy.
# Each run times both, A then B, each after the same `sync` of what setting it up wrote, so
# neither pays for the other's dirty pages. Reported: the medians and the median of the
# ratios of the pairs, with their spread.
for n in ${SIZES:-65535 10000}; do
  rm -rf "$WORK/src" "$WORK/run"; mkdir -p "$WORK/src" "$WORK/run"
  gen "$n" "$WORK/src"
  cp "$WORK/src/LIST.1" "$WORK/master.orig"
  : > "$WORK/a"; : > "$WORK/b"; : > "$WORK/r"
  for i in $(seq "$RUNS"); do
    rm -rf "$WORK/run"; mkdir -p "$WORK/run"
    cp "$WORK/master.orig" "$WORK/run/LIST.1"
    sync
    t0=$(now); quill "$WORK/run" SELECT --set option_number=3; t1=$(now)
    if cmp -s "$WORK/run/LIST.1" "$WORK/master.orig"; then echo "the master file was not reordered" >&2; exit 1; fi
    rm -f "$WORK/copy.1" "$WORK/sorted.txt"
    sync
    t2=$(now)
    LC_ALL=C sort "$WORK/src/keys.txt" > "$WORK/sorted.txt"
    cp "$WORK/master.orig" "$WORK/copy.1"
    sync "$WORK/copy.1"
    t3=$(now)
    a=$(echo "$t1 - $t0" | bc); b=$(echo "$t3 - $t2" | bc)
    echo "$a" >> "$WORK/a"; echo "$b" >> "$WORK/b"; echo "$a / $b" | bc -l >> "$WORK/r"
    printf 'N = %d run %d: option 3 %.3f s   sort + cp + sync %.3f s   ratio %.2f\n' \
        "$n" "$i" "$a" "$b" "$(tail -1 "$WORK/r")"
  done
  printf 'N = %d: medians option 3 %.3f s, sort + cp + sync %.3f s; ratio median %.2f (%.2f to %.2f)\n' \
    "$n" "$(median < "$WORK/a")" "$(median < "$WORK/b")" "$(median < "$WORK/r")" \
    "$(sort -g "$WORK/r" | head -1)" "$(sort -g "$WORK/r" | tail -1)"
done
rm -rf "$WORK/src"; mkdir -p "$WORK/src"; gen 65535 "$WORK/src"; cp "$WORK/src/LIST.1" "$WORK/master.orig"
rm -rf "$WORK/run"; mkdir -p "$WORK/run"; cp "$WORK/master.orig" "$WORK/run/LIST.1"
t0=$(now); quill "$WORK/run" MENU; t1=$(now)
printf 'launcher + menu alone: %.3f s\n' "$(echo "$t1 - $t0" | bc)"
if command -v strace > /dev/null; then
  rm -rf "$WORK/run"; mkdir -p "$WORK/run"
  cp "$WORK/master.orig" "$WORK/run/LIST.1"
  strace -f -c -o "$WORK/strace" "$BIN/quillary" --data "$WORK/run" --data-set LIST --headless \
      --keys "$WORK/nokeys" --start SELECT --set option_number=3 > /dev/null 2>&1 || true
  echo "system calls of Option 3 (65,535 entries; the launcher's start included):"
  grep -E 'read|write|fsync|rename|total' "$WORK/strace"
fi

# Peak resident memory: each program's chain is one process (exec keeps the process), so
# the figure is the largest of NAMEINDX (or NUMINDEX), the second NAMEINDX and MENU.
for n in 10000 65535; do
  rm -rf "$WORK/m"; mkdir -p "$WORK/m"; gen "$n" "$WORK/m"
  /usr/bin/time -f '%M' -o "$WORK/rss" "$BIN/quillary" --data "$WORK/m" --data-set LIST \
      --headless --keys "$WORK/nokeys" --start NAMEINDX --set option_number=3 > /dev/null 2>&1 || true
  a=$(cat "$WORK/rss" | tail -1)
  gen "$n" "$WORK/m"  # a fresh unsorted key file
  /usr/bin/time -f '%M' -o "$WORK/rss" "$BIN/quillary" --data "$WORK/m" --data-set LIST \
      --headless --keys "$WORK/nokeys" --start NUMINDEX --set option_number=3 > /dev/null 2>&1 || true
  b=$(cat "$WORK/rss" | tail -1)
  /usr/bin/time -f '%M' -o "$WORK/rss" "$BIN/quillary" --data "$WORK/m" --data-set LIST \
      --headless --keys "$WORK/nokeys" > /dev/null 2>&1 || true
  c=$(cat "$WORK/rss" | tail -1)
  printf 'N = %5d: peak RSS NAMEINDX chain %s KB, NUMINDEX chain %s KB, MENU alone %s KB\n' "$n" "$a" "$b" "$c"
done
