# 24 address labels of 63.5 x 33.9 mm on an A4 sheet: 3 across, 8 down.
# Label run answers that fit: labels across 3, label width 23, gap 3, left margin 1,
# vertical spacing 2 (six lines and two more at 6 per inch make the 33.9 mm label).
name=A4 3 x 8, 63.5 x 33.9 mm labels
paper=A4
top=12.9mm
left=7.25mm
lines_per_page=64
label_columns=3
label_rows=8
label_width=63.5mm
label_height=33.9mm
column_pitch=66mm
row_pitch=33.9mm
# Columns 26 characters apart (23 + 3) and rows 8 lines apart are moved onto the sheet's
# 66 mm and 33.9 mm pitches, so nothing drifts down or across the sheet.
stream_column_chars=26
stream_row_lines=8
