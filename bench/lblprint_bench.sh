#!/bin/sh
# Whole-process timing of a label run: 65,535 entries, 3 across, into the disk printer-file
# PRFL89 (the launcher, LBLPRINT and the closing MENU included), beside the launcher and
# MENU alone and a `cp` of the master file, in the same run; labels per second from the
# difference, and the medians and the ratio to the copy.
#
#   bench/lblprint_bench.sh [BIN_DIR] [RUNS]     (BIN_DIR defaults to build/bin)
set -eu
BIN=$(cd "${1:-build/bin}" && pwd)
RUNS=${2:-5}
N=65535
WORK=$(mktemp -d)
# A runtime folder of the benchmark's own: the launcher looks through its runtime base for
# stale folders, and a shared machine's /dev/shm may hold thousands of other runs' folders.
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
export XDG_RUNTIME_DIR=$RUNTIME_BASE
trap 'rm -rf "$WORK" "$RUNTIME_BASE"' EXIT

python3 "$(dirname "$0")/make_master.py" "$N" "$WORK/LIST.1"

printf 'F1<Enter>x' > "$WORK/keys"
: > "$WORK/nokeys"
now() { date +%s.%N; }
total=0; base=0
for i in $(seq "$RUNS"); do
  rm -f "$WORK/PRFL89"
  t0=$(now)
  "$BIN/quillary" --data "$WORK" --data-set LIST --headless --keys "$WORK/keys" --start LBLPRINT \
      --set printer_width=132 --set printer_type=4 --set labels_wanted=Y --set envelopes_wanted=N \
      --set label_width=31 --set labels_across=3 --set label_gap=5 --set copies=1 \
      --set order_source=M --set as_is_run=17 --set index_reuse=Y --set entry_count=$N \
      --set effects_wanted=N \
      --set titles_wanted=Y --set option_number=8 > /dev/null 2>&1 || [ $? -eq 3 ]
  t1=$(now)
  "$BIN/quillary" --data "$WORK" --data-set LIST --headless --keys "$WORK/nokeys" --start MENU \
      > /dev/null 2>&1 || [ $? -eq 3 ]
  t2=$(now)
  # The yardstick in the same run: a copy of the master file.
  rm -f "$WORK/copy.1"
  t3=$(now); cp "$WORK/LIST.1" "$WORK/copy.1"; t4=$(now)
  rm -f "$WORK/copy.1"
  r=$(echo "$t1 - $t0" | bc); m=$(echo "$t2 - $t1" | bc); c=$(echo "$t4 - $t3" | bc)
  printf 'run %d: label run %.3f s (PRFL89 %d bytes), launcher + menu alone %.3f s, cp %.3f s\n' \
      "$i" "$r" "$(wc -c < "$WORK/PRFL89")" "$m" "$c"
  total=$(echo "$total + $r" | bc); base=$(echo "$base + $m" | bc)
  echo "$r - $m" | bc -l >> "$WORK/net"; echo "$c" >> "$WORK/cp"
  echo "($r - $m) / $c" | bc -l >> "$WORK/ratio"
done
mean=$(echo "$total / $RUNS" | bc -l); mbase=$(echo "$base / $RUNS" | bc -l)
printf 'mean: whole process %.3f s = %.0f labels/s; without launcher + menu %.3f s = %.0f labels/s\n' \
  "$mean" "$(echo "$N / $mean" | bc -l)" "$(echo "$mean - $mbase" | bc -l)" \
  "$(echo "$N / ($mean - $mbase)" | bc -l)"
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf 'medians: label run without launcher + menu %.3f s, cp of the master file %.3f s; ratio of the pairs %.2f (%.2f to %.2f)\n' \
  "$(median < "$WORK/net")" "$(median < "$WORK/cp")" "$(median < "$WORK/ratio")" \
  "$(sort -g "$WORK/ratio" | head -1)" "$(sort -g "$WORK/ratio" | tail -1)"
