#!/usr/bin/env bash
# Whole-process timing of a label run: 65,535 entries, 3 across, into the disk printer-file
# PRFL89 (the launcher, LBLPRINT and the closing MENU), less a run of the launcher and MENU
# alone, against a `cp` of the master file, all in the same round.
#
#   bench/lblprint_bench.sh [BIN_DIR[,BIN_DIR...]] [RUNS]     (BIN_DIR defaults to build/bin)
#
# Several folders (the build before a change and after it) are timed in the same loop, one
# after the other in every round. Reported per folder: the medians, labels per second, and
# the median and spread of each round's ratio to the copy timed in that round. The clock is
# bash's EPOCHREALTIME, so no process is started to read it.
set -euo pipefail
IFS=, read -ra BINS <<< "${1:-build/bin}"
for k in "${!BINS[@]}"; do BINS[$k]=$(cd "${BINS[$k]}" && pwd); done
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

quill() {  # quill BIN KEYS [ARGS...]; status 3 is the key script running out at the menu
  local bin=$1 keys=$2; shift 2
  "$bin/quillary" --data "$WORK" --data-set LIST --headless --keys "$keys" "$@" > /dev/null 2>&1 \
    || [ $? -eq 3 ]
}
label_run() {
  quill "$1" "$WORK/keys" --start LBLPRINT \
      --set printer_width=132 --set printer_type=4 --set labels_wanted=Y --set envelopes_wanted=N \
      --set label_width=31 --set labels_across=3 --set label_gap=5 --set copies=1 \
      --set order_source=M --set as_is_run=17 --set index_reuse=Y --set entry_count=$N \
      --set effects_wanted=N --set titles_wanted=Y --set option_number=8
}
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.6f", b - a}'; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for k in "${!BINS[@]}"; do : > "$WORK/net$k"; : > "$WORK/ratio$k"; done
: > "$WORK/cp"
size=
for i in $(seq "$RUNS"); do
  rm -f "$WORK/copy.1"
  t0=$EPOCHREALTIME; cp "$WORK/LIST.1" "$WORK/copy.1"; t1=$EPOCHREALTIME
  c=$(elapsed "$t0" "$t1"); echo "$c" >> "$WORK/cp"
  line="run $i: cp $(printf %.4f "$c") s"
  for k in "${!BINS[@]}"; do
    rm -f "$WORK/PRFL89"
    t0=$EPOCHREALTIME; label_run "${BINS[$k]}"; t1=$EPOCHREALTIME
    quill "${BINS[$k]}" "$WORK/nokeys" --start MENU; t2=$EPOCHREALTIME
    bytes=$(wc -c < "$WORK/PRFL89")
    if [ -n "$size" ] && [ "$bytes" != "$size" ]; then echo "PRFL89 differs in size: $bytes against $size" >&2; exit 1; fi
    size=$bytes
    r=$(elapsed "$t0" "$t1") m=$(elapsed "$t1" "$t2")
    net=$(awk -v r="$r" -v m="$m" 'BEGIN {printf "%.6f", r - m}')
    echo "$net" >> "$WORK/net$k"
    awk -v a="$net" -v b="$c" 'BEGIN {printf "%.4f\n", a / b}' >> "$WORK/ratio$k"
    line="$line | $k: label run $(printf %.4f "$r") s, launcher + menu $(printf %.4f "$m") s"
  done
  echo "$line"
done
echo "PRFL89 $size bytes; cp of the master file median $(median < "$WORK/cp") s"
for k in "${!BINS[@]}"; do
  net=$(median < "$WORK/net$k")
  printf '  %s: label run without launcher + menu %.4f s = %.0f labels/s; ratio to cp median %.2f (%s)\n' \
    "${BINS[$k]}" "$net" "$(awk -v n=$N -v t="$net" 'BEGIN {print n / t}')" "$(median < "$WORK/ratio$k")" \
    "$(sort -g "$WORK/ratio$k" | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f to %.2f", lo, hi}')"
done
