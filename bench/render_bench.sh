#!/usr/bin/env bash
# Whole-process timing: 10,000 address labels, 3 across on the Letter 3 x 10 sheet, rendered
# to PDF by `quillary render` from the label printer's stream, and, side by side in the same
# run, merged from the same addresses in CSV onto the same sheet by glabels-3-batch (when it
# is installed; it is not a dependency of the project). Prints the times, the peak memory and
# the ratio.
#   bench/render_bench.sh [BUILD_DIR] [LABELS]
set -euo pipefail
build=${1:-build}
labels=${2:-10000}
quillary="$build/bin/quillary"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$labels" "$work" <<'PY'
import csv, sys
n, work = int(sys.argv[1]), sys.argv[2]
rows = [[f"SAMPLE NAME {k}", "1234 OAK STREET", "SUITE 500", "MILLSTONE, CA 98765"] for k in range(n)]
with open(f"{work}/addresses.csv", "w", newline="") as f:
    w = csv.writer(f)
    w.writerow(["name", "street", "extra", "city"])
    w.writerows(rows)
# The label printer's stream for the same entries: width 24, gap 3, margin 1, six lines.
out = []
for first in range(0, n, 3):
    cols = [rows[k] + [""] if k < n else [""] * 5 for k in range(first, first + 3)]
    lines = [[c[0], c[1], c[2], "", c[3], ""] for c in cols]
    out.append("\x1b2")
    for line in range(6):
        out.append(" " + "   ".join(l[line].ljust(24)[:24] for l in lines) + "\r\n")
open(f"{work}/labels.prn", "w").write("".join(out))
sheets = (n + 29) // 30
open(f"{work}/sheets", "w").write(str(sheets))
PY

cat > "$work/labels.glabels" <<XML
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Bench" part="3x10-letter" size="US-Letter" _description="Address labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="0.1in" y="0in" w="2.5in" h="1in" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans Mono" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="name"/><NL/><Field name="street"/><NL/><Field name="extra"/><NL/><NL/><Field name="city"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="$work/addresses.csv"/>
</Glabels-document>
XML

peak() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }
read -r q_s q_kb < <(peak "$quillary" render --printer-type 4 --profile letter-3x10 "$work/labels.prn" -o "$work/quillary.pdf")
q_pages=$(pdfinfo "$work/quillary.pdf" | awk '/^Pages:/{print $2}')
echo "quillary render: $labels labels, $q_pages pages, ${q_s} s, peak ${q_kb} KB"

if command -v glabels-3-batch >/dev/null; then
  if out=$(peak env GDK_BACKEND=x11 glabels-3-batch -o "$work/glabels.pdf" "$work/labels.glabels") &&
     [ -s "$work/glabels.pdf" ]; then
    read -r g_s g_kb <<<"$out"
    g_pages=$(pdfinfo "$work/glabels.pdf" | awk '/^Pages:/{print $2}')
    echo "glabels-3-batch: $labels labels, $g_pages pages, ${g_s} s, peak ${g_kb} KB"
    python3 -c "q=max($q_s,0.01); print(f'ratio: glabels-3-batch takes {$g_s/q:.0f} times as long')"
  else
    echo "glabels-3-batch did not produce a PDF: $out"
  fi
else
  echo "glabels-3-batch is not installed (Debian package glabels); no comparison"
fi
