# 24 address labels of 64.6 x 33.8 mm on an A4 sheet: 3 across, 8 down, no gaps.
# Label run answers that fit: labels across 3, label width 24, gap 1, left margin 0,
# lines 3-5 condensed, vertical spacing 2 (six lines and two more at 6 per inch make the 33.8 mm label).
name=A4 3 x 8, 64.6 x 33.8 mm labels
paper=A4
labels_top=13.3mm
labels_left=8.1mm
# The first line stands one line below the label's top edge and the print line starts
# 1.8 mm right of the label's left edge: the label's lines keep clear of every label edge
# with a left margin of 1 or 0.
top=17.533mm
left=9.9mm
lines_per_page=64
label_columns=3
label_rows=8
label_width=64.6mm
label_height=33.8mm
column_pitch=64.6mm
row_pitch=33.8mm
# Columns 25 characters apart (24 + 1) and rows 8 lines apart are moved onto the sheet's
# 64.6 mm and 33.8 mm pitches, so nothing drifts across or down the sheet.
stream_column_chars=25
# The columns are told apart in the middle of the gap between labels.
stream_column_origin=-0.5
stream_row_lines=8
