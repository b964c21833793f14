#!/bin/bash
# The launcher's commands through two builds, compared byte for byte: standard output,
# standard error, exit status, the data folder's files afterwards, and the files written
# (export -o, the rejects report, rendered PDFs). Folder names are replaced by DIR and BIN
# before the comparison. Command lines: import, export, duplicates, render, --help,
# --version, bad command lines, and starts with pdf: and spool: printers (the check of
# the destination at start).
#
#   bench/launcher_compare.sh BIN_A BIN_B        (VERBOSE=1 lists status and sizes)
set -u
A=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
export QUILLARY_TODAY="1990-06-15 10:30:00" XDG_RUNTIME_DIR=$W
unset QUILLARY_PRINTER QUILLARY_DATA_SET
printf 'Last Name,First Name,Street,City,State,ZIP\r\nM\xc3\xbcller,J\xc3\xb6rg,1 Elm St,Boston,MA,02134\r\nSmith,Ann,2 Oak,Albany,NY,12207\r\n,,,,,\r\n' >"$W/in.csv"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\nADR:;;5 Pine;Troy;NY;12180;\r\nEND:VCARD\r\n' >"$W/in.vcf"
fail=0
n=0
# @D: the side's data folder, @W: the work folder, @S: A or B. A leading
# QUILLARY_PRINTER=... is set for that command line only.
while IFS= read -r line; do
  [ -z "$line" ] && continue
  for side in A B; do
    bin=${!side} d=$W/$side
    mkdir -p "$d"
    args=${line//@D/$d/data}
    args=${args//@W/$W}
    args=${args//@S/$side}
    pre=
    case $args in QUILLARY_PRINTER=*) pre=${args%% *} args=${args#* } ;; esac
    (cd "$d" && eval "env $pre \"$bin/quillary\" $args" >"$W/$side.out" 2>"$W/$side.err"
     echo $? >"$W/$side.rc")
    sed -i "s#$d#DIR#g; s#$bin#BIN#g" "$W/$side.out" "$W/$side.err"
  done
  n=$((n + 1))
  [ -n "${VERBOSE:-}" ] && echo "$(cat "$W/A.rc") $(wc -c <"$W/A.out")/$(wc -c <"$W/A.err") bytes: $line"
  for f in out err rc; do
    cmp -s "$W/A.$f" "$W/B.$f" || { echo "DIFFERENT $f: $line"; diff "$W/A.$f" "$W/B.$f" | head -5; fail=1; }
  done
  if [ -d "$W/A/data" ] && ! diff -r "$W/A/data" "$W/B/data" >/dev/null; then
    echo "DIFFERENT data folder after: $line"
    fail=1
  fi
done <<'CASES'
import --help
export --help
import
export --format xml
export -o
import x.csv --map
import x.csv --date-format yesterday
import x.csv --bogus
import @W/in.csv --data @D --data-set ../etc
export --data @D --data-set DEMO
export --data @D --data-set DEMO --format vcard
export --data @D --data-set DEMO -o @W/@S.csv
import @W/in.csv --data @D --data-set NEW --dry-run
import @W/in.csv --data @D --data-set NEW --rejects @W/@S.rej
import @W/in.csv --data @D --data-set NEW
import @W/in.vcf --data @D --data-set NEW --format vcard --date-format dmy
import @W/in.csv --data @D --data-set NEW --keep-duplicates --encoding windows-1252
import @W/missing.csv --data @D --data-set NEW
export --data @D --data-set NEW --selection
export --data @D --data-set NEW
export --data @D --data-set NOPE
import @W/in.csv --data @D
export --data /proc/nope/x --data-set DEMO
duplicates --data @D --data-set DEMO
duplicates --data @D --data-set DEMO --csv -
render --help
render --list-profiles
render
render --bogus
render --printer-type 18 @W/in.csv -o @W/@S.pdf
render --printer-type 3 --profile letter-3x10 @W/in.csv -o @W/@S-2.pdf
render --calibration-page -o @W/@S-cal.pdf
QUILLARY_PRINTER=pdf:out.pdf?colour --data @D --data-set DEMO --headless --keys /dev/null
QUILLARY_PRINTER='pdf:out.pdf?png&dpi=5000' --data @D --data-set DEMO --headless --keys /dev/null
QUILLARY_PRINTER=spool:office?profile=nowhere --data @D --data-set DEMO --headless --keys /dev/null
QUILLARY_PRINTER='spool:a;b' --data @D --data-set DEMO --headless --keys /dev/null
QUILLARY_PRINTER=pdf: --data @D --data-set DEMO --headless --keys /dev/null
QUILLARY_PRINTER=pdf:ok.pdf --data @D --data-set DEMO --headless --keys /dev/null
QUILLARY_PRINTER=spool:office --data @D --data-set DEMO --headless --keys /dev/null
--data @D --data-set DEMO --headless --keys /dev/null
--version
--help
CASES
for f in .csv .rej .pdf -2.pdf -cal.pdf; do
  if cmp -s "$W/A$f" "$W/B$f"; then
    echo "written file $f: the same ($(wc -c <"$W/A$f") bytes)"
  else
    echo "DIFFERENT written file $f"
    fail=1
  fi
done
echo "$n command lines compared: $([ "$fail" = 0 ] && echo "all the same" || echo DIFFERENCES)"
exit "$fail"
