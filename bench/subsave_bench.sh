#!/bin/sh
# Whole-process timing of a sub-file of 65,535 entries written to the hard disk (the launcher,
# SUBSAVE reading the selection index and the master file, and what follows it up to the
# menu's first wait), beside a plain `cp` of the master file and a `cp` followed by `sync`
# of the copy (SUBSAVE forces the sub-file to the disk before it reports it written).
#
#   bench/subsave_bench.sh [BIN_DIR] [RUNS] [OTHER_BIN_DIR]     (BIN_DIR defaults to build/bin)
#
# With OTHER_BIN_DIR (a copy of another build's bin folder), its SUBSAVE runs in the same
# loop, beside this build's, and the ratios of the two are reported.
set -eu
BIN=$(cd "${1:-build/bin}" && pwd)
OTHER=""
if [ -n "${3:-}" ]; then OTHER=$(cd "$3" && pwd); fi
RUNS=${2:-5}
N=65535
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

python3 - "$N" "$WORK/LIST.1" "$WORK/LIST.7" <<'PY'
import random, struct, sys
n, master, index = int(sys.argv[1]), sys.argv[2], sys.argv[3]
random.seed(1)
out = bytearray()
for i in range(1, n + 1):
    rec = bytearray(b" " * 255)
    rec[0:1] = b"F"
    name = b"PERSON %d" % i
    rec[1:1 + len(name)] = name
    rec[88:101] = b"1 OAK STREET "
    rec[137:146] = b"%09d" % random.randrange(10**9)
    rec[244:245] = b"A"
    rec[253:255] = b"\r\n"
    out += rec
open(master, "wb").write(out)
order = list(range(1, n + 1))
random.shuffle(order)
open(index, "wb").write(b"".join(struct.pack("<H", k) + b"\r\n" for k in order) + b"**\r\n")
PY

printf 'SUB<Enter>Y<Enter>' > "$WORK/keys"
: > "$WORK/nokeys"
now() { date +%s.%N; }
# $1: 17 for the master file as it is, 0 for the selection index (in random order).
run_subsave() {
  rm -f "$WORK/SUB.5"
  "${RUN_BIN:-$BIN}/quillary" --data "$WORK" --data-set LIST --headless --keys "$WORK/keys" --start SUBSAVE \
      --set subfile_target=H --set option_number=8 --set entry_count=$N --set as_is_run="$1" \
      > /dev/null 2>&1 || true
}
sub=""; seq=""; osub=""; oseq=""; cpt=""; cps=""; base=""
for i in $(seq "$RUNS"); do
  t8=$(now); run_subsave 17; t9=$(now)
  seq="$seq $(echo "$t9 - $t8" | bc)"
  t0=$(now); run_subsave 0; t1=$(now)
  size=$(stat -c %s "$WORK/SUB.5"); [ "$size" -eq $((N * 255)) ] || { echo "sub-file incomplete: $size bytes"; exit 1; }
  rm -f "$WORK/COPY"; t2=$(now); cp "$WORK/LIST.1" "$WORK/COPY"; t3=$(now)
  rm -f "$WORK/COPY"; t4=$(now); cp "$WORK/LIST.1" "$WORK/COPY"; sync "$WORK/COPY"; t5=$(now)
  if [ -n "$OTHER" ]; then
    t10=$(now); RUN_BIN=$OTHER run_subsave 17; t11=$(now); RUN_BIN=$OTHER run_subsave 0; t12=$(now)
    oseq="$oseq $(echo "$t11 - $t10" | bc)"; osub="$osub $(echo "$t12 - $t11" | bc)"
  fi
  t6=$(now)
  "$BIN/quillary" --data "$WORK" --data-set LIST --headless --keys "$WORK/nokeys" --start MENU \
      > /dev/null 2>&1 || true
  t7=$(now)
  sub="$sub $(echo "$t1 - $t0" | bc)"; cpt="$cpt $(echo "$t3 - $t2" | bc)"
  cps="$cps $(echo "$t5 - $t4" | bc)"; base="$base $(echo "$t7 - $t6" | bc)"
done
median() { echo "$@" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
S=$(median $sub); Q=$(median $seq); C=$(median $cpt); Y=$(median $cps); B=$(median $base)
echo "SUBSAVE of $N entries, whole process (launcher and menu alone: ${B} s):"
echo "  through a selection index in random order: ${S} s"
echo "  the master file as it is:                  ${Q} s"
echo "cp of the master file:   ${C} s   ratios $(echo "scale=1; $S / $C" | bc), $(echo "scale=1; $Q / $C" | bc)"
echo "cp and sync of the copy: ${Y} s   ratios $(echo "scale=1; $S / $Y" | bc), $(echo "scale=1; $Q / $Y" | bc)"
if [ -n "$OTHER" ]; then
  OS=$(median $osub); OQ=$(median $oseq)
  echo "the other build: index ${OS} s, as it is ${OQ} s; ratios to cp $(echo "scale=1; $OS / $C" | bc), $(echo "scale=1; $OQ / $C" | bc)"
  echo "the other build / this build: index $(echo "scale=2; $OS / $S" | bc), as it is $(echo "scale=2; $OQ / $Q" | bc)"
fi
