#!/bin/sh
# Whole-process timing of `quillary import` and `quillary export`:
#   - import of 100,000 CSV rows (distinct names, accents, ZIP+4, phones) into an empty data
#     set of capacity 65,535: the rest are rejected for capacity and listed in the report;
#   - export of the 65,535 entries as CSV and as vCard beside a `cp` of the master file.
# Every figure is the median of RUNS runs, measured side by side in one run of the script.
#
#   bench/exchange_bench.sh [BIN_DIR] [RUNS]     (BIN_DIR defaults to build/bin)
set -eu
BIN=$(cd "${1:-build/bin}" && pwd)
RUNS=${2:-5}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

python3 - "$WORK/in.csv" <<'PY'
import random, sys
random.seed(1)
LAST = ["Smith", "Jones", "Brown", "Taylor", "Müller", "Núñez", "Wałęsa", "O'Neil", "Dubois"]
FIRST = ["John", "Mary", "Ann", "Peter", "José", "Zoë", "Linda", "Łukasz"]
STATES = ["MA", "New York", "Ontario", "CA", "Texas", "NJ"]
with open(sys.argv[1], "w", encoding="utf-8", newline="") as f:
    f.write("First Name,Last Name,Company,Street,City,State,ZIP,Phone,Notes\r\n")
    for i in range(100000):
        last = random.choice(LAST) + str(i)
        zip_ = "%05d-%04d" % (random.randrange(100000), random.randrange(10000))
        f.write('%s,%s,"Acme, Inc.",%d Elm St,Boston,%s,%s,(617) 555-%04d,row %d\r\n' % (
            random.choice(FIRST), last, i % 9000, random.choice(STATES), zip_, i % 10000, i))
PY

now() { date +%s.%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# time_of CMD...: the whole process's wall time in seconds.
time_of() {
  t0=$(now)
  "$@" >/dev/null 2>&1
  t1=$(now)
  awk "BEGIN { print $t1 - $t0 }"
}

imports="" ; exports_csv="" ; exports_vcf="" ; copies=""
for r in $(seq "$RUNS"); do
  rm -rf "$WORK/data" && mkdir "$WORK/data"
  imports="$imports $(time_of "$BIN/quillary" import "$WORK/in.csv" --data "$WORK/data" \
      --data-set BIG --rejects "$WORK/rejects.csv")"
  exports_csv="$exports_csv $(time_of "$BIN/quillary" export --data "$WORK/data" \
      --data-set BIG -o "$WORK/out.csv")"
  exports_vcf="$exports_vcf $(time_of "$BIN/quillary" export --data "$WORK/data" \
      --data-set BIG --format vcard -o "$WORK/out.vcf")"
  copies="$copies $(time_of cp "$WORK/data/BIG.1" "$WORK/copy.1")"
done
entries=$(( $(stat -c %s "$WORK/data/BIG.1") / 255 ))
rejected=$(( $(wc -l < "$WORK/rejects.csv") - 1 ))
imp=$(echo $imports | tr ' ' '\n' | median)
csv=$(echo $exports_csv | tr ' ' '\n' | median)
vcf=$(echo $exports_vcf | tr ' ' '\n' | median)
cp_=$(echo $copies | tr ' ' '\n' | median)
printf 'import of 100,000 rows: %s entries stored, %s rejected, %.3f s, %.0f rows/s\n' \
  "$entries" "$rejected" "$imp" "$(awk "BEGIN { print 100000 / $imp }")"
printf 'export of %s entries: CSV %.3f s, vCard %.3f s; cp of the master file %.4f s (CSV %.0f x cp)\n' \
  "$entries" "$csv" "$vcf" "$cp_" "$(awk "BEGIN { print $csv / $cp_ }")"
