#!/bin/sh
# Whole-process timing of `quillary duplicates` on 65,535 entries with about 2 % planted
# near-duplicates (bench/gen_duplicates.cpp), and how well it finds them: recall = planted
# pairs reported / planted pairs; precision = reported pairs that are planted / reported
# pairs.
#
#   bench/duplicates_bench.sh [BIN_DIR] [GEN] [RUNS]
#     BIN_DIR defaults to build/bin; GEN to build-perf/bench/gen_duplicates
set -eu
BIN=$(cd "${1:-build/bin}" && pwd)
GEN=${2:-build-perf/bench/gen_duplicates}
RUNS=${3:-5}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$GEN" "$WORK" DUPS 65535 22
cp data/NICKNAME.TXT "$WORK/"

times=""
i=0
while [ "$i" -lt "$RUNS" ]; do
  start=$(date +%s%N)
  "$BIN/quillary" duplicates --data "$WORK" --data-set DUPS > "$WORK/report.txt"
  end=$(date +%s%N)
  times="$times $(( (end - start) / 1000000 ))"
  i=$((i + 1))
done
echo "whole process, ms:$times"
echo "median ms: $(echo $times | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"

# The reported pairs are the lines "    a/b (score): reasons".
grep -E '^    [0-9]+/[0-9]+ \(' "$WORK/report.txt" | sed -E 's#^ +([0-9]+)/([0-9]+).*#\1 \2#' \
  > "$WORK/reported.txt"
# A pair counts as right when both entries are copies of one original (an original copied
# twice gives a right pair between its two copies too).
awk 'NR == FNR { root[$1] = $1; root[$2] = $1; planted[$1 " " $2] = 1; p++; next }
     { r++
       if (($1 " " $2) in planted) hit++
       if (($1 in root) && ($2 in root) && root[$1] == root[$2]) right++ }
     END {
       printf "planted pairs %d, reported pairs %d, planted pairs reported %d, reported pairs right %d\n", p, r, hit, right
       printf "recall %.1f %%, precision %.1f %%\n", 100 * hit / p, 100 * right / r
     }' "$WORK/DUPS.truth" "$WORK/reported.txt"
