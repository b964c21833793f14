# 30 address labels of 1 x 2-5/8 in on a Letter sheet: 3 across, 10 down.
# Label run answers that fit: labels across 3, label width 24, gap 3, left margin 1,
# vertical spacing 0 (six lines at 6 per inch make the one-inch label).
name=Letter 3 x 10, 1 x 2-5/8 in labels
paper=Letter
top=0.5in
left=0.15625in
lines_per_page=60
label_columns=3
label_rows=10
label_width=2.625in
label_height=1in
column_pitch=2.78125in
row_pitch=1in
# The stream's label columns are 27 characters apart (width 24 + gap 3); the sheet's are
# 2.78125 in apart, so each column is moved onto its label.
stream_column_chars=27
