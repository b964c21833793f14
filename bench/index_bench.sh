#!/usr/bin/env bash
# Whole-process timing of Option 3 (SELECT, NAMEINDX, NUMINDEX, NAMEINDX and the closing
# MENU's start) at 65,535 and 10,000 entries, against its yardstick, the floor of a durable
# reorder: `LC_ALL=C sort` of the same keys, a copy of the master file and a `sync` of the
# copy. Then the system calls of the option (fsyncs counted) and the peak memory.
#
#   bench/index_bench.sh [BIN_DIR[,BIN_DIR...]] [RUNS]     (default build/bin; SIZES="N ...")
#
# Several folders (the build before a change and after it) are timed in the same loop, one
# after the other in every round, so that they share the machine's load.
#
# Three figures per folder, each the median of RUNS rounds, and each round's ratio to the
# yardstick timed in the same round (median and spread of the ratios):
#   menu to menu   Option 3 as the user sees it, from the main menu (key 3, Enter) back to
#                  the main menu: a headless run with that key script less a run that stops
#                  at the first menu, in the same data folder, set up alike;
#   whole          the first of those two runs, the launcher's start and exit included;
#   fresh folder   `--start SELECT --set option_number=3` into a new data folder (the launcher
#                  copies its installation files there first).
# Every timed run, the yardstick included, starts after the same `sync`, so that none pays for
# another's dirty pages; the clock is bash's EPOCHREALTIME, so no process is started to read it.
set -euo pipefail
IFS=, read -ra BINS <<< "${1:-build/bin}"
for k in "${!BINS[@]}"; do BINS[$k]=$(cd "${BINS[$k]}" && pwd); done
RUNS=${2:-5}
WORK=$(mktemp -d)
# A runtime folder of the benchmark's own: the launcher looks through its runtime base for
# stale folders, and a shared machine's /dev/shm may hold thousands of other runs' folders.
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
export XDG_RUNTIME_DIR=$RUNTIME_BASE
trap 'rm -rf "$WORK" "$RUNTIME_BASE"' EXIT
: > "$WORK/nokeys"
printf '3<Enter>' > "$WORK/option3"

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

# quill BIN DATA_DIR KEYS [ARGS...]: a headless run of the whole system; status 3 is the key
# script running out at the menu.
quill() {
  local bin=$1 d=$2 keys=$3; shift 3
  "$bin/quillary" --data "$d" --data-set LIST --headless --keys "$keys" "$@" > /dev/null 2>&1 \
    || [ $? -eq 3 ]
}
# The data folder as a user's is when Option 3 is run again: the master file out of name order,
# the index files and the index-info line of the run before still there (the option removes
# them, and puts the line's removal on the disk first), no work files.
restore() {
  cp "$WORK/master.orig" "$1/LIST.1"
  rm -f "$1"/PRSRTF "$1"/TINDX "$1"/MERGA "$1"/ORGLISTT "$1"/SRTDNMT
  sync
}
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.6f", b - a}'; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
spread() { sort -g "$1" | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f to %.2f", lo, hi}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.4f\n", a / b}'; }

for n in ${SIZES:-65535 10000}; do
  rm -rf "$WORK/src"; mkdir -p "$WORK/src"
  gen "$n" "$WORK/src"
  cp "$WORK/src/LIST.1" "$WORK/master.orig"
  for k in "${!BINS[@]}"; do
    rm -rf "$WORK/run$k"; mkdir -p "$WORK/run$k"
    cp "$WORK/master.orig" "$WORK/run$k/LIST.1"
    quill "${BINS[$k]}" "$WORK/run$k" "$WORK/option3"  # installation files, MENU.SET, indexes
    : > "$WORK/menu$k"; : > "$WORK/whole$k"; : > "$WORK/fresh$k"
    : > "$WORK/rmenu$k"; : > "$WORK/rwhole$k"; : > "$WORK/rfresh$k"
  done
  : > "$WORK/yard"
  for i in $(seq "$RUNS"); do
    rm -f "$WORK/copy.1" "$WORK/sorted.txt"
    sync
    t0=$EPOCHREALTIME
    LC_ALL=C sort "$WORK/src/keys.txt" > "$WORK/sorted.txt"
    cp "$WORK/master.orig" "$WORK/copy.1"
    sync "$WORK/copy.1"
    t1=$EPOCHREALTIME
    y=$(elapsed "$t0" "$t1"); echo "$y" >> "$WORK/yard"
    line="N = $n run $i: yardstick $(printf %.4f "$y") s"
    for k in "${!BINS[@]}"; do
      b=${BINS[$k]} d=$WORK/run$k
      restore "$d"
      t0=$EPOCHREALTIME; quill "$b" "$d" "$WORK/option3"; t1=$EPOCHREALTIME
      if cmp -s "$d/LIST.1" "$WORK/master.orig"; then echo "$b: the master file was not reordered" >&2; exit 1; fi
      restore "$d"
      t2=$EPOCHREALTIME; quill "$b" "$d" "$WORK/nokeys"; t3=$EPOCHREALTIME
      rm -rf "$WORK/fresh"; mkdir -p "$WORK/fresh"; cp "$WORK/master.orig" "$WORK/fresh/LIST.1"; sync
      t4=$EPOCHREALTIME
      quill "$b" "$WORK/fresh" "$WORK/nokeys" --start SELECT --set option_number=3
      t5=$EPOCHREALTIME
      whole=$(elapsed "$t0" "$t1") alone=$(elapsed "$t2" "$t3") fresh=$(elapsed "$t4" "$t5")
      menu=$(awk -v a="$whole" -v b="$alone" 'BEGIN {printf "%.6f", a - b}')
      echo "$menu" >> "$WORK/menu$k"; echo "$whole" >> "$WORK/whole$k"; echo "$fresh" >> "$WORK/fresh$k"
      ratio "$menu" "$y" >> "$WORK/rmenu$k"; ratio "$whole" "$y" >> "$WORK/rwhole$k"
      ratio "$fresh" "$y" >> "$WORK/rfresh$k"
      line="$line | $k: menu to menu $(printf %.4f "$menu") whole $(printf %.4f "$whole") fresh $(printf %.4f "$fresh")"
    done
    echo "$line"
  done
  echo "N = $n: yardstick (sort + cp + sync) median $(median < "$WORK/yard") s"
  for k in "${!BINS[@]}"; do
    printf '  %s\n' "${BINS[$k]}"
    for what in menu whole fresh; do
      case $what in menu) label="menu to menu";; whole) label="whole       ";; fresh) label="fresh folder";; esac
      r=$WORK/r$what$k
      printf '    %s %.4f s, ratio median %.2f (%s)\n' "$label" "$(median < "$WORK/$what$k")" \
        "$(median < "$r")" "$(spread "$r")"
    done
  done
done

B=${BINS[${#BINS[@]}-1]}
if command -v strace > /dev/null; then
  rm -rf "$WORK/src"; mkdir -p "$WORK/src"; gen 65535 "$WORK/src"; cp "$WORK/src/LIST.1" "$WORK/master.orig"
  restore "$WORK/run0"
  strace -f -c -o "$WORK/strace" "$B/quillary" --data "$WORK/run0" --data-set LIST --headless \
      --keys "$WORK/option3" > /dev/null 2>&1 || true
  echo "system calls of the launcher, MENU and Option 3 at 65,535 entries ($B):"
  grep -E 'read|write|fsync|rename|total' "$WORK/strace"
fi

# Peak resident memory: each program's chain is one process (exec keeps the process), so
# the figure is the largest of NAMEINDX (or NUMINDEX), the second NAMEINDX and MENU.
for n in 10000 65535; do
  rm -rf "$WORK/m"; mkdir -p "$WORK/m"; gen "$n" "$WORK/m"
  /usr/bin/time -f '%M' -o "$WORK/rss" "$B/quillary" --data "$WORK/m" --data-set LIST \
      --headless --keys "$WORK/nokeys" --start NAMEINDX --set option_number=3 > /dev/null 2>&1 || true
  a=$(tail -1 "$WORK/rss")
  gen "$n" "$WORK/m"  # a fresh unsorted key file
  /usr/bin/time -f '%M' -o "$WORK/rss" "$B/quillary" --data "$WORK/m" --data-set LIST \
      --headless --keys "$WORK/nokeys" --start NUMINDEX --set option_number=3 > /dev/null 2>&1 || true
  b=$(tail -1 "$WORK/rss")
  /usr/bin/time -f '%M' -o "$WORK/rss" "$B/quillary" --data "$WORK/m" --data-set LIST \
      --headless --keys "$WORK/nokeys" > /dev/null 2>&1 || true
  c=$(tail -1 "$WORK/rss")
  printf 'N = %5d: peak RSS NAMEINDX chain %s KB, NUMINDEX chain %s KB, MENU alone %s KB\n' "$n" "$a" "$b" "$c"
done
