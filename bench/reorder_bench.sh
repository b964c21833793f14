#!/bin/sh
# NAMEINDX's reorder of the master file, two builds side by side.
#
#   bench/reorder_bench.sh check BIN_A BIN_B      whole Option 3 (from SELECT) in both builds at
#                                                 several sizes, free records among the entries:
#                                                 LIST.1, LIST.3, LIST.4 and LIST.8 compared
#                                                 byte for byte (SIZES="N ...", FREE_EVERY)
#   bench/reorder_bench.sh time BIN_A BIN_B [RUNS]
#                                                 `quillary --start NAMEINDX --set
#                                                 option_number=3` from a pre-sort file (NAMEINDX,
#                                                 NUMINDEX, NAMEINDX, the closing MENU's start),
#                                                 A B A B interleaved; medians of each and the
#                                                 median and spread of the ratios B / A
#   bench/reorder_bench.sh phases BIN_A BIN_B [RUNS]
#                                                 the first NAMEINDX's steps in both builds
#                                                 (strace), medians, A B A B
set -eu
MODE=$1
A=$(cd "$2" && pwd)
B=$(cd "$3" && pwd)
RUNS=${4:-11}
WORK=$(mktemp -d)
# A runtime folder of the benchmark's own: the launcher looks through its runtime base for
# stale folders, and a shared machine's /dev/shm may hold thousands of other runs' folders.
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
export XDG_RUNTIME_DIR=$RUNTIME_BASE
trap 'rm -rf "$WORK" "$RUNTIME_BASE"' EXIT
: > "$WORK/nokeys"

# gen N DIR: a master file LIST.1 of N entries (many names repeated; every FREE_EVERY-th
# record free, default 13, 0 for none) and the pre-sort file PRSRTF that SELECT writes for
# Option 3.
gen() {
  python3 - "$1" "$2" "${FREE_EVERY:-13}" <<'PY'
import random, struct, sys
n, d, free_every = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
random.seed(n)
LAST = ["SMITH", "JONES", "BROWN", "TAYLOR", "WILSON", "DAVIES", "EVANS", "THOMAS"]
FIRST = ["JOHN", "MARY", "ANN", "PETER", "SUSAN", "DAVID", "LINDA"]
def code(c):  # the coded last character of a name part
    o = ord(c)
    if "A" <= c <= "K": return o - 63
    if 76 <= o <= 165: return o + 90
    return 1
def packed(last, first, mi):
    b = bytes(last[:-1], "ascii") + bytes([code(last[-1])])
    b += bytes(first[:-1], "ascii") + bytes([code(first[-1])]) + bytes(mi, "ascii")
    return b.ljust(25, b" ")
master, pre = bytearray(), bytearray()
for i in range(1, n + 1):
    last = random.choice(LAST) + chr(65 + random.randrange(4))
    first, mi = random.choice(FIRST), chr(65 + random.randrange(3))
    rec = bytearray(b" " * 255)
    rec[0:1] = b"L"
    rec[1:26] = packed(last, first, mi)
    rec[26:40] = b"%014d" % i
    rec[137:142] = b"%05d" % random.randrange(100000)
    free = free_every > 0 and i % free_every == 0
    rec[244:245] = b" " if free else b"A"
    rec[245:253] = b"%08d" % random.randrange(5000)
    rec[253:255] = b"\r\n"
    master += rec
    if not free:
        pre += (last + first + mi).ljust(25).encode() + struct.pack("<H", i) + b"\r\n"
open(d + "/LIST.1", "wb").write(master)
open(d + "/PRSRTF", "wb").write(pre)
PY
}

quill() {  # quill BIN DATA_DIR PROGRAM [--set ...]: runs PROGRAM's chain headless to the menu
  bin=$1; d=$2; p=$3; shift 3
  "$bin/quillary" --data "$d" --data-set LIST --headless --keys "$WORK/nokeys" \
      --start "$p" "$@" > /dev/null 2>&1 || [ $? -eq 3 ]
}
now() { date +%s.%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

if [ "$MODE" = check ]; then
  status=0
  for n in ${SIZES:-1251 3001 8192 8193 10000 16385 24577 65535}; do
    rm -rf "$WORK/src" "$WORK/a" "$WORK/b"; mkdir -p "$WORK/src"
    gen "$n" "$WORK/src"
    for side in a b; do
      mkdir -p "$WORK/$side"; cp "$WORK/src/LIST.1" "$WORK/$side/LIST.1"
    done
    quill "$A" "$WORK/a" SELECT --set option_number=3
    quill "$B" "$WORK/b" SELECT --set option_number=3
    if [ "$n" -ge 100 ] && cmp -s "$WORK/a/LIST.1" "$WORK/src/LIST.1"; then
      echo "N = $n: not reordered" >&2; status=1
    fi
    for f in LIST.1 LIST.3 LIST.4 LIST.8; do
      if [ ! -e "$WORK/a/$f" ] && [ ! -e "$WORK/b/$f" ]; then r="missing in both"; size=0
      elif cmp -s "$WORK/a/$f" "$WORK/b/$f"; then r=same; size=$(wc -c < "$WORK/b/$f")
      else r=DIFFERENT; status=1; size=-1; fi
      printf 'N = %5d %s %9d bytes %s\n' "$n" "$f" "$size" "$r"
    done
  done
  exit $status
fi

if [ "$MODE" = phases ]; then
  # The first NAMEINDX's steps, from strace's timeline of the execs, opens, flushes and
  # renames (a filter in the kernel: the other system calls are not stopped): its start to
  # the opening of PRSRTF, the name sort, the writing of ORGLISTT, SRTDNMT and LIST.8 (to the
  # first flush), the two files' flushes, the rename over the master file, and the whole
  # entry (its exec to NUMINDEX's). Medians of RUNS runs of each build, A B A B.
  for n in ${SIZES:-65535 10000}; do
    rm -rf "$WORK/src"; mkdir -p "$WORK/src"; gen "$n" "$WORK/src"
    : > "$WORK/pa"; : > "$WORK/pb"
    for i in $(seq "$RUNS"); do
      for side in a b; do
        if [ $side = a ]; then bin=$A; else bin=$B; fi
        rm -rf "$WORK/run"; mkdir -p "$WORK/run"
        cp "$WORK/src/LIST.1" "$WORK/src/PRSRTF" "$WORK/run/"
        sync
        strace -f --seccomp-bpf -ttt -T -e trace=execve,openat,fsync,rename -o "$WORK/trace" \
            "$bin/quillary" --data "$WORK/run" --data-set LIST --headless --keys "$WORK/nokeys" \
            --start NAMEINDX --set option_number=3 > /dev/null 2>&1 || true
        awk '/execve\(.*\/NAMEINDX"/ && !ex {ex = $2}
             /execve\(.*\/NUMINDEX"/ && !nx {nx = $2}
             /openat.*\/PRSRTF"/ && !ps {ps = $2}
             /openat.*\/LIST.8", O_WRONLY/ && !w0 {w0 = $2}
             /fsync\(/ && w0 && !f0 {f0 = $2}
             /fsync\(/ && w0 && !r0 {gsub(/[<>]/, "", $NF); ft += $NF}
             /rename\(.*ORGLISTT/ {r0 = $2; gsub(/[<>]/, "", $NF); rt = $NF}
             END {printf "%.2f %.2f %.2f %.2f %.2f %.2f\n", (ps - ex) * 1000, (w0 - ps) * 1000,
                  (f0 - w0) * 1000, ft * 1000, rt * 1000, (nx - ex) * 1000}' "$WORK/trace" >> "$WORK/p$side"
      done
    done
    for side in a b; do
      if [ $side = a ]; then bin=$A; else bin=$B; fi
      printf 'N = %5d %s (ms):' "$n" "$bin"
      k=1
      for step in start sort write flushes rename entry; do
        printf ' %s %s' "$step" "$(cut -d' ' -f$k "$WORK/p$side" | median)"
        k=$((k + 1))
      done
      echo
    done
  done
  exit 0
fi

for n in ${SIZES:-65535 10000}; do
  rm -rf "$WORK/src"; mkdir -p "$WORK/src"; gen "$n" "$WORK/src"
  : > "$WORK/ta"; : > "$WORK/tb"; : > "$WORK/r"
  for i in $(seq "$RUNS"); do
    for side in A B; do
      if [ $side = A ]; then bin=$A; else bin=$B; fi
      rm -rf "$WORK/run"; mkdir -p "$WORK/run"
      cp "$WORK/src/LIST.1" "$WORK/src/PRSRTF" "$WORK/run/"
      sync
      t0=$(now); quill "$bin" "$WORK/run" NAMEINDX --set option_number=3; t1=$(now)
      echo "$t1 - $t0" | bc >> "$WORK/t$(echo $side | tr AB ab)"
    done
    echo "$(tail -1 "$WORK/tb") / $(tail -1 "$WORK/ta")" | bc -l >> "$WORK/r"
  done
  printf 'N = %5d: medians A %.4f s, B %.4f s; B / A median %.3f (%.3f to %.3f), %d pairs\n' \
    "$n" "$(median < "$WORK/ta")" "$(median < "$WORK/tb")" "$(median < "$WORK/r")" \
    "$(sort -g "$WORK/r" | head -1)" "$(sort -g "$WORK/r" | tail -1)" "$RUNS"
done
