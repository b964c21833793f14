#!/bin/sh
# Whole-process timing of Option 8 on 65,535 entries into the disk printer-file PRFL89:
#   menu   the whole chain from the main menu (screens 1 and 2, SELECT sorting all entries
#          by name, screen 3 and its alignment menu, LBLPRINT);
#   screen3  `--start LBLSCRN3` on the selection index the menu run left (screen 3, the
#          printer prompt, the alignment menu, LBLPRINT);
#   lblprint `--start LBLPRINT` on the same index with the same answers.
# screen3 - lblprint is what the third screen adds to a run; it must not grow with the
# entries. Each run ends at LBLPRINT's last key wait (exit status 3).
#
#   bench/labels_menu_bench.sh [BIN_DIR] [RUNS]     (BIN_DIR defaults to build/bin)
set -eu
BIN=$(cd "${1:-build/bin}" && pwd)
RUNS=${2:-5}
SRC=$(cd "$(dirname "$0")/.." && pwd)
N=65535
WORK=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "work folder: $WORK"
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT

# The demo data set's 241 entries over and over, to 65,535 entries.
python3 - "$N" "$SRC/data/DEMO.1" "$WORK/DEMO.1" <<'PY'
import sys
n, src, dst = int(sys.argv[1]), sys.argv[2], sys.argv[3]
demo = open(src, "rb").read()
records = [demo[i:i + 255] for i in range(0, len(demo) - 254, 255)]
open(dst, "wb").write(b"".join(records[i % len(records)] for i in range(n)))
PY
cp "$SRC/data/DEMO.2" "$WORK/DEMO.2"

printf '8<Enter>N80<Down><Down>3<Down><Down><Down>1<Enter><Enter><Enter>GW24<Enter>xSY3<Enter>NGF1<Enter>x' > "$WORK/menu.keys"
printf '<Enter>GGF1<Enter>x' > "$WORK/screen3.keys"
printf 'F1<Enter>x' > "$WORK/lblprint.keys"
now() { date +%s.%N; }
run() {  # keys, then arguments
  keys=$1; shift
  rm -f "$WORK/PRFL89"
  t0=$(now)
  "$BIN/quillary" --data "$WORK" --data-set DEMO --headless --keys "$WORK/$keys" "$@" \
      > /dev/null 2>&1 || [ $? -eq 3 ]
  t1=$(now)
  echo "$t1 - $t0" | bc
}
ANSWERS="--set printer_width=80 --set printer_type=18 --set labels_wanted=Y
  --set envelopes_wanted=N --set labels_across=3 --set copies=1 --set left_margin=1
  --set label_width=24 --set label_gap=3 --set vertical_spacing=0 --set single_entry=N
  --set wp_file_wanted=N --set index_reuse=N --set sort_direction=A --set option_number=8
  --set titles_wanted=N --set wildcard_wanted=N --set skip_line_wanted=N --set extra1_spec=N
  --set extra2_spec=N --set rearrange_wanted=N --set effects_wanted=N"
# Each menu run selects anew (no earlier index to offer again).
menu() { rm -f "$WORK/DEMO.7"; run menu.keys; }
menu > /dev/null  # the selection index for the other two
COUNT=$(( $(stat -c %s "$WORK/DEMO.7") / 4 - 1 ))
for i in $(seq "$RUNS"); do
  m=$(menu)
  cp "$WORK/PRFL89" "$WORK/menu.prn"
  # shellcheck disable=SC2086
  s=$(run screen3.keys --start LBLSCRN3 $ANSWERS --set entry_count=$COUNT)
  # shellcheck disable=SC2086
  l=$(run lblprint.keys --start LBLPRINT $ANSWERS --set entry_count=$COUNT)
  cmp -s "$WORK/PRFL89" "$WORK/menu.prn" || echo "PRFL89 differs from the menu run's" >&2
  echo "run $i: menu $m s, screen3 $s s, lblprint $l s"
done
