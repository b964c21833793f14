# 20 address labels of 1 x 4 in on a Letter sheet: 2 across, 10 down.
# Label run answers that fit: labels across 2, label width 38, gap 4, left margin 1,
# vertical spacing 0.
name=Letter 2 x 10, 1 x 4 in labels
paper=Letter
top=0.5in
left=0.15625in
lines_per_page=60
label_columns=2
label_rows=10
label_width=4in
label_height=1in
column_pitch=4.1875in
row_pitch=1in
stream_column_chars=42
