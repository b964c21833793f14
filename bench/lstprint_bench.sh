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

python3 - "$N" "$WORK/LIST.1" "$WORK/LIST.7" <<'PY'
import random, struct, sys
n, path, index = int(sys.argv[1]), sys.argv[2], sys.argv[3]
random.seed(1)
LAST = ["SMITH", "JONES", "BROWN", "TAYLOR", "WILSON", "DAVIES", "EVANS", "THOMAS"]
FIRST = ["JOHN", "MARY", "ANN", "PETER", "SUSAN", "DAVID", "LINDA"]
CITY = [("Millstone", "CA"), ("Toronto", "ON"), ("Lakeside", "US"), ("Paris", "F ")]
def code(c):
    o = ord(c)
    if "A" <= c <= "K": return o - 63
    if 76 <= o <= 165: return o + 90
    return 1
out = bytearray()
for i in range(1, n + 1):
    last, first = random.choice(LAST), random.choice(FIRST)
    rec = bytearray(b" " * 255)
    rec[0:1] = b"L"
    key = bytes(last[:-1], "ascii") + bytes([code(last[-1])]) + bytes(first[:-1], "ascii") + bytes([code(first[-1])]) + b"Q"
    rec[1:1 + len(key)] = key
    rec[26:40] = b"Quince Company"
    street = b"%d Oak Street" % random.randrange(1, 9999)
    rec[88:88 + len(street)] = street
    city, state = random.choice(CITY)
    rec[119:119 + len(city)] = city.encode()
    rec[135:137] = state.encode()
    rec[137:146] = b"%09d" % random.randrange(10**9)
    rec[146:156] = b"5551234567"
    rec[234:240] = b"900615"
    rec[240:243] = b"ABC"
    rec[243:244] = b"A"
    rec[244:245] = b"A"
    rec[245:253] = b"%08d" % i
    rec[253:255] = b"\r\n"
    out += rec
open(path, "wb").write(out)
open(index, "wb").write(b"".join(struct.pack("<H", i) + b"\r\n" for i in range(1, n + 1)) + b"**\r\n")
PY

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
