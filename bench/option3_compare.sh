#!/bin/sh
# Byte-for-byte comparison of Option 3 between two builds: the data set of
# bench/index_bench.sh at each size (SIZES, default 1251 3001 10000 65535) run from SELECT
# by each build in a folder of its own; compared are the master file, the name index, the
# account-number index, the index-info line, the pre-sort file PRSRTF (kept by a second
# link made before SELECT writes it, as NAMEINDX deletes it when done) and the screen the
# chain ends on.
#
#   bench/option3_compare.sh BIN_A BIN_B
set -eu
A=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
WORK=$(mktemp -d)
RUNTIME_BASE=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
export XDG_RUNTIME_DIR=$RUNTIME_BASE
trap 'rm -rf "$WORK" "$RUNTIME_BASE"' EXIT
# The generator of bench/index_bench.sh, taken from it so that both use the same data.
sed -n '/^gen() {/,/^}/p' "$(dirname "$0")/index_bench.sh" > "$WORK/gen.sh"
. "$WORK/gen.sh"
: > "$WORK/nokeys"
status=0
for n in ${SIZES:-1251 3001 10000 65535}; do
  rm -rf "$WORK/src"; mkdir -p "$WORK/src"; gen "$n" "$WORK/src"
  for side in A B; do
    eval bin=\$$side
    d="$WORK/$side"; rm -rf "$d"; mkdir -p "$d"
    cp "$WORK/src/LIST.1" "$d/LIST.1"
    : > "$d/PRSRTF"; ln "$d/PRSRTF" "$d/PRSRTF.kept"
    "$bin/quillary" --data "$d" --data-set LIST --headless --keys "$WORK/nokeys" \
        --screens "$WORK/screens.$side" --start SELECT --set option_number=3 > /dev/null 2>&1 || [ $? -eq 3 ]
  done
  for f in LIST.1 LIST.3 LIST.4 LIST.8 PRSRTF.kept; do
    if cmp -s "$WORK/A/$f" "$WORK/B/$f"; then
      printf 'N = %5d %-11s same (%s bytes)\n' "$n" "$f" "$(wc -c < "$WORK/A/$f")"
    else
      printf 'N = %5d %-11s DIFFERS\n' "$n" "$f"; status=1
    fi
  done
  if cmp -s "$WORK/screens.A" "$WORK/screens.B"; then
    printf 'N = %5d screens     same (%s bytes)\n' "$n" "$(wc -c < "$WORK/screens.A")"
  else
    printf 'N = %5d screens     DIFFER\n' "$n"; status=1
  fi
done
exit $status
