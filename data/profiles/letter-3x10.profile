# 30 address labels of 1 x 2-5/8 in on a Letter sheet: 3 across, 10 down, with 3/16 in side
# margins, 1/8 in between the columns and 1/2 in above the first row.
# Label run answers that fit: labels across 3, label width 25, gap 2, left margin 0,
# vertical spacing 0 (six lines at 6 per inch make the one-inch label), lines 3-5 condensed.
name=Letter 3 x 10, 1 x 2-5/8 in labels
paper=Letter
labels_top=0.5in
labels_left=0.1875in
# The first line stands half a line below the label's top edge and the print line starts
# 1/16 in right of the label's left edge: the five lines of a label at 6 per inch (six at 8
# per inch) keep clear of every edge of the label, with a left margin of 1 and also of 0
# (the label screen takes an odd margin down by one for double-width lines).
top=0.583333in
left=0.25in
lines_per_page=60
label_columns=3
label_rows=10
label_width=2.625in
label_height=1in
column_pitch=2.75in
row_pitch=1in
# The stream's label columns are 27 characters apart (width 25 + gap 2); the sheet's are
# 2.75 in apart, so each column is moved onto its label.
stream_column_chars=27
# The columns are told apart one character before each pitch, in the gap between labels.
stream_column_origin=-1
