# 20 address labels of 1 x 4 in on a Letter sheet: 2 across, 10 down, with 5/32 in side
# margins, 3/16 in between the columns and 1/2 in above the first row.
# Label run answers that fit: labels across 2, label width 38, gap 4, left margin 1,
# vertical spacing 0.
name=Letter 2 x 10, 1 x 4 in labels
paper=Letter
labels_top=0.5in
labels_left=0.15625in
# The first line stands half a line below the label's top edge and the print line starts
# 0.05 in right of the label's left edge, so the lines keep clear of every label edge with
# a left margin of 1 or 0.
top=0.583333in
left=0.20625in
lines_per_page=60
label_columns=2
label_rows=10
label_width=4in
label_height=1in
column_pitch=4.1875in
row_pitch=1in
stream_column_chars=42
# The columns are told apart in the middle of the gap between labels.
stream_column_origin=-1.5
