#!/usr/bin/env bash
# Byte comparison of two builds' label runs: a table of runs (labels across, copies,
# envelopes, special effects, titles, numbering, six-line labels, wild-card messages, line
# skips, rearranged lines, the interface files, master and index order, the ZIP-count filter)
# over the demo data set, a data set of every label shape (bench/make_varied_master.py) and
# small generated ones (1 to 4 entries and 1,000). Every file the run leaves in the data
# folder (PRFL89, INTRFACE.DAT/.DOC, the settings) and the screens file of the run (dumps at
# the polls between rows and the last screen) must be the same bytes.
#
#   bench/lblprint_compare.sh BIN_A BIN_B
set -euo pipefail
A=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
export XDG_RUNTIME_DIR=$RUNTIME_BASE
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK" "$RUNTIME_BASE"' EXIT

# The label screens' answers and the start of the run (as tests/e2e/labels_e2e_test.cpp).
SCREENS='N80<Down><Down>3<Down><Down><Down>1<Enter><Enter><Enter>GW24<Enter>xSY3<Enter>NG'
PRINT='F1<Enter>x'
POLLS=$(for i in $(seq 12); do printf '<dump>a'; done)

quill() {  # quill BIN DATA SET KEYS [ARGS...]
  local bin=$1 data=$2 set=$3 keys=$4; shift 4
  printf '%s' "$keys" > "$data.keys"
  "$bin/quillary" --data "$data" --data-set "$set" --headless --keys "$data.keys" \
    --screens "$data.screens" "$@" > /dev/null 2>&1 || [ $? -eq 3 ]
}

# Templates: a data folder per data set, its index and ZIP-count files made by an Option 9
# run of build A through the menu.
make_template() {  # make_template NAME SET [generator N]
  local t=$WORK/t-$1 set=$2
  mkdir -p "$t"
  if [ $# -gt 2 ]; then python3 "$HERE/$3" "$4" "$t/$set.1"; fi
  quill "$A" "$t" "$set" "9<Enter>$SCREENS$PRINT"
  rm -f "$t/PRFL89" "$t/LPT1.PRN" "$t.keys" "$t.screens"
}
make_template demo DEMO
make_template varied VARIED make_varied_master.py 2000
for n in 1 2 3 4 1000; do make_template gen$n GEN make_master.py $n; done

BASE=(--start LBLPRINT --set printer_width=132 --set printer_type=18 --set labels_wanted=Y
  --set envelopes_wanted=N --set labels_across=3 --set copies=1 --set left_margin=1
  --set half_margin=1 --set label_width=31 --set label_gap=3 --set vertical_spacing=1
  --set effects_wanted=N --set titles_wanted=N --set wildcard_wanted=N --set skip_line_wanted=N
  --set extra1_spec=N --set extra2_spec=N --set rearrange_wanted=N --set wp_file_wanted=N
  --set single_entry=N --set sort_direction=A --set option_number=8)
for i in 1 2 3 4 5 6; do BASE+=(--set "line_effects[$i]=N"); done

# name | keys | settings (word-split)
CASES=$(cat <<'EOF'
across1|PRINT|--set labels_across=1
across2-copies3|PRINT|--set labels_across=2 --set copies=3
across3-copies3-titles|PRINT|--set copies=3 --set titles_wanted=Y
titles-w24|PRINT|--set titles_wanted=Y --set label_width=24 --set label_gap=5
master-order|PRINT|--set as_is_run=17 --set order_source=M --set titles_wanted=Y
effects|PRINT|--set effects_wanted=Y --set line_effects[1]=E --set line_effects[2]=D --set line_effects[5]=C --set printer_type=4
effects-condensed5-w40|PRINT|--set effects_wanted=Y --set line_effects[5]=C --set label_width=40 --set labels_across=2
all-condensed|PRINT|--set effects_wanted=Y --set line_effects[1]=C --set line_effects[2]=C --set line_effects[3]=C --set line_effects[4]=C --set line_effects[5]=C --set line_effects[6]=C
numbering-six-lines|PRINT|--set extra1_spec=Y1001100 --set extra1_line=6 --set extra1_end_column=30 --set extra2_spec=Y1003 --set extra2_line=1 --set extra2_end_column=31
numbering-bd|PRINT|--set extra1_spec=Y1002 --set extra1_line=2 --set extra1_end_column=20 --set extra2_spec=Y1004 --set extra2_line=5 --set extra2_end_column=31 --set copies=2
record-stretch|PRINT|--set extra1_spec=Y0150156 --set extra1_line=4 --set extra1_end_column=31 --set extra2_spec=Y0147156 --set extra2_line=6 --set extra2_end_column=31
wildcard-add|PRINT|--set wildcard_wanted=Y --set wildcard_mode=A --set wildcard_add_line=1 --set wildcard_text=%%%%MESSAGE --set titles_wanted=Y
wildcard-replace|PRINT|--set wildcard_wanted=Y --set wildcard_mode=R --set wildcard_replace_line=3 --set wildcard_text=PLAIN_MESSAGE_TEXT
wildcard-blank|PRINT|--set wildcard_wanted=Y --set wildcard_mode=R --set wildcard_replace_line=-2 --set wildcard_text=X
skip-line|PRINT|--set skip_line_wanted=Y --set skip_line=2 --set titles_wanted=Y
skip-forced|PRINT|--set skip_line_wanted=Y --set skip_line=-3
rearrange|PRINT|--set rearrange_wanted=Y --set rearrange_code=C --set titles_wanted=Y
rearrange-a|PRINT|--set rearrange_wanted=Y --set rearrange_code=A
printer80-w24-type14|PRINT|--set printer_width=80 --set label_width=24 --set label_gap=5 --set printer_type=14 --set titles_wanted=Y
two-sets-top-of-form|F2<Enter>Yx|--set extra1_spec=Y1002 --set extra1_line=6 --set extra1_end_column=31
stop-resume|F1<Enter>xa<dump>S<dump>P|
cancel|F1<Enter>xaa<dump>R|
zip-filter-1|PRINT|--set option_number=9 --set index_reuse=Y --set zipcount_filter=1
zip-filter-2|PRINT|--set option_number=9 --set index_reuse=Y --set zipcount_filter=2
envelopes|F1<Enter>Nx|--set labels_wanted=N --set envelopes_wanted=Y --set titles_wanted=Y --set labels_across=1
interface-dat|F1<Enter>12xx|--set wp_file_wanted=Y --set wp_system=1 --set titles_wanted=Y
interface-doc|F1<Enter>12xx|--set wp_file_wanted=Y --set wp_system=3 --set titles_wanted=Y
EOF
)

cases=0 differ=0
for t in "$WORK"/t-*; do
  set=$(basename "$t"/*.1 .1)
  count=$(( $(stat -c %s "$t/$set.1") / 255 ))
  while IFS='|' read -r name keys settings; do
    [ "$keys" = PRINT ] && keys=$PRINT
    # shellcheck disable=SC2086
    for side in A B; do
      d=$WORK/run-$side
      rm -rf "$d" "$d.keys" "$d.screens"
      cp -r "$t" "$d"
      bin=$A; [ $side = B ] && bin=$B
      quill "$bin" "$d" "$set" "$keys$POLLS" "${BASE[@]}" --set entry_count=$count $settings
    done
    cases=$((cases + 1))
    size=$(stat -c %s "$WORK/run-A/PRFL89" 2>/dev/null || echo 0)
    if diff -r "$WORK/run-A" "$WORK/run-B" > /dev/null && cmp -s "$WORK/run-A.screens" "$WORK/run-B.screens"; then
      echo "same   $(basename "$t") $name (PRFL89 $size bytes, $(grep -c '^--- screen' "$WORK/run-A.screens") screens)"
    else
      differ=$((differ + 1))
      echo "DIFFER $(basename "$t") $name"
      diff -r "$WORK/run-A" "$WORK/run-B" | head -5 || true
      cmp "$WORK/run-A.screens" "$WORK/run-B.screens" || true
    fi
  done <<< "$CASES"
done
echo "$cases runs, $differ differing"
[ "$differ" -eq 0 ]
