# 24 address labels of 64.6 x 33.8 mm on an A4 sheet: 3 across, 8 down, no gaps.
# Label run answers that fit: labels across 3, label width 23, gap 2, left margin 1,
# vertical spacing 2 (six lines and two more at 6 per inch make the 33.8 mm label).
name=A4 3 x 8, 64.6 x 33.8 mm labels
paper=A4
top=13.3mm
left=8.1mm
lines_per_page=64
label_columns=3
label_rows=8
label_width=64.6mm
label_height=33.8mm
column_pitch=64.6mm
row_pitch=33.8mm
# Columns 25 characters apart (23 + 2) and rows 8 lines apart are moved onto the sheet's
# 64.6 mm and 33.8 mm pitches, so nothing drifts across or down the sheet.
stream_column_chars=25
stream_row_lines=8
