#!/usr/bin/env python3
# A master file of N fictional entries for the whole-process benchmarks, and optionally the
# selection index naming records 1..N in order.
#
#   bench/make_master.py N MASTER [INDEX]
import random, struct, sys
n, path = int(sys.argv[1]), sys.argv[2]
index = sys.argv[3] if len(sys.argv) > 3 else None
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
if index:
    open(index, "wb").write(b"".join(struct.pack("<H", i) + b"\r\n" for i in range(1, n + 1)) + b"**\r\n")
