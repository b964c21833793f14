# Plain continuous (tractor-feed) paper, 8.5 x 11 in, 66 lines a form at 6 per inch.
# Any label run answers fit; listings of 80 columns print on it whole, a quarter inch in
# from each side as on the printer, never at the paper's edge.
name=Plain continuous paper, 8.5 x 11 in
paper=8.5inx11in
top=0in
left=0.25in
lines_per_page=66
