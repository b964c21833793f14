#!/usr/bin/env python3
# A master file of N fictional entries of every shape a label can take, for comparing the
# printed output of two builds: L and F formats and block entries, names long enough that
# their titles do not fit, middle initials, blank 2nd and 3rd lines, every city-line form
# (US ZIP and ZIP+4, Canadian provinces, postal countries as state or in the ZIP field,
# regions from RGNCODES.TXT, codes after the country), double quotes, user fields, titles A..Z,
# free and deleted records; with INDEX also the selection index naming records 1..N in order.
#
#   bench/make_varied_master.py N MASTER [INDEX]
import random, struct, sys

n, path = int(sys.argv[1]), sys.argv[2]
index = sys.argv[3] if len(sys.argv) > 3 else None
random.seed(7)
LAST = ["SMITH", "O'NEIL", "VANDERBILT-HARRINGTON", "LI", "BROWN", "QUINCEY", "DE LA CRUZ"]
FIRST = ["JOHN", "MARY-ELIZABETH", "AL", "PETER", "SUSANNAH", "J"]
CITIES = [
    ("Millstone", "CA", "94025    "), ("Millstone", "CA", "940251234"), ("Toronto", "ON", "M5V2T6   "),
    ("Vancouver", "BC", "V6B4Y8   "), ("Quebec City", "PQ", "G1R4P5   "), ("London", "UK", "SW1A1AA  "),
    ("Ottawa", "  ", "CNK1A0B1 "), ("Boston", "  ", "US02134  "), ("Leeds", "  ", "UKLS11UR "),
    ("Paris", "F ", "75001    "), ("Sydney", "AU", "2000     "), ("Tokyo", "JP", "1000001  "),
    ("Springfield Heights", "IL", "62704    "), ("", "NY", "10001    "), ("Nowhere", "  ", "         "),
    ("Berlin", "D ", "         "), ("Lakeside", "US", "123456789"), ("Halifax", "NS", "B3H1A1   "),
]
LINES = ["", "", "Quince Company", "c/o \"The Firm\" Ltd", "Department of Very Long Names Inc", "Apt 4"]


def code(c):
    o = ord(c)
    if "A" <= c <= "K":
        return o - 63
    if 76 <= o <= 165:
        return o + 90
    return 1


def put(rec, at, text, length):
    b = text.encode("latin-1")[:length]
    rec[at:at + len(b)] = b


out = bytearray()
for i in range(1, n + 1):
    rec = bytearray(b" " * 255)
    shape = random.random()
    if shape < 0.05:  # a free record
        rec[253:255] = b"\r\n"
        out += rec
        continue
    block = shape < 0.12
    fmt = "F" if block or shape < 0.3 else "L"
    rec[0:1] = fmt.encode()
    if block:
        for k in range(5):
            put(rec, 1 + 31 * k, random.choice(["BLOCK LINE %d" % k, "", "\"Quoted\" block"]), 31)
        rec[243] = 28
    else:
        last, first = random.choice(LAST), random.choice(FIRST)
        if fmt == "L":
            key = bytes(last[:-1], "latin-1") + bytes([code(last[-1])])
            key += bytes(first[:-1], "latin-1") + bytes([code(first[-1])])
            if random.random() < 0.5:
                key += random.choice(b"QRSTX ").to_bytes(1, "little")
            rec[1:1 + min(len(key), 25)] = key[:25]
        else:
            put(rec, 1, random.choice(["%s %s" % (first, last), "\"The\" %s Family" % last, ""]), 25)
        put(rec, 26, random.choice(LINES), 31)
        put(rec, 57, random.choice(LINES), 31)
        put(rec, 88, random.choice(["%d Oak Street" % random.randrange(1, 99999), "",
                                    "PO Box 12345678901234567890123"]), 31)
        city, state, zip9 = random.choice(CITIES)
        put(rec, 119, city, 16)
        put(rec, 135, state, 2)
        put(rec, 137, zip9, 9)
        put(rec, 146, random.choice(["5551234567", "   1234567", "          "]), 10)
        rec[243:244] = random.choice(b"ABCDEKLMZ  ").to_bytes(1, "little")
    put(rec, 156, random.choice(["USER ONE", "", "\"u1\""]), 17)
    put(rec, 173, random.choice(["USER TWO", ""]), 31)
    put(rec, 204, random.choice(["U3", ""]), 30)
    put(rec, 234, random.choice(["900615", "      ", "851231"]), 6)
    put(rec, 240, "ABC", 3)
    rec[244:245] = b"D" if random.random() < 0.1 else b"A"
    put(rec, 245, "%08d" % i, 8)
    rec[253:255] = b"\r\n"
    out += rec
open(path, "wb").write(out)
if index:
    open(index, "wb").write(b"".join(struct.pack("<H", i) + b"\r\n" for i in range(1, n + 1)) + b"**\r\n")
