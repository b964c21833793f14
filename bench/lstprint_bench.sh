#!/bin/sh
# Whole-process timing of a standard listing: 65,535 entries through a reused selection
# index into the disk printer-file PRFL4567 (the launcher and LSTPRINT included), beside a
# cp of the master file in the same run; entries per second and the ratio to the copy.
#
#   bench/lstprint_bench.sh [BIN_DIR] [RUNS]     (BIN_DIR defaults to build/bin)
set -eu
SRC=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-build/bin}" && pwd)
RUNS=${2:-5}
N=65535
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$SRC/data/RGNCODES.TXT" "$WORK/"

python3 "$(dirname "$0")/make_master.py" "$N" "$WORK/LIST.1" "$WORK/LIST.7"

# I/F: the file; Enter accepts screen 2; a key starts the run. The key script then runs
# out while the end message waits (exit status 3), after the listing is in the file.
printf 'F<Enter> ' > "$WORK/keys"
now() { date +%s.%N; }
total=0; copy=0
for i in $(seq "$RUNS"); do
  rm -f "$WORK/PRFL4567" "$WORK/copy.1"
  t0=$(now)
  "$BIN/quillary" --data "$WORK" --data-set LIST --headless --keys "$WORK/keys" --start LSTPRINT \
      --set printer_width=80 --set list_format=S --set option_number=4 --set index_reuse=Y \
      --set entry_count=$N > /dev/null 2>&1 || [ $? -eq 3 ]
  t1=$(now)
  cp "$WORK/LIST.1" "$WORK/copy.1"
  sync "$WORK/copy.1" 2>/dev/null || true
  t2=$(now)
  r=$(echo "$t1 - $t0" | bc); c=$(echo "$t2 - $t1" | bc)
  printf 'run %d: listing %.3f s (PRFL4567 %d bytes), cp of the master file %.3f s\n' \
      "$i" "$r" "$(wc -c < "$WORK/PRFL4567")" "$c"
  total=$(echo "$total + $r" | bc); copy=$(echo "$copy + $c" | bc)
done
mean=$(echo "$total / $RUNS" | bc -l); mcopy=$(echo "$copy / $RUNS" | bc -l)
printf 'mean: listing %.3f s = %.0f entries/s; cp %.3f s; ratio %.1f\n' \
  "$mean" "$(echo "$N / $mean" | bc -l)" "$mcopy" "$(echo "$mean / $mcopy" | bc -l)"
