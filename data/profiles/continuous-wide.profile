# Wide continuous paper for 132-column printers, 14-7/8 x 11 in, 66 lines a form; the
# 13.2 in of a 132-column line stand in the middle of the paper.
name=Wide continuous paper, 14-7/8 x 11 in
paper=14.875inx11in
top=0in
left=0.8375in
lines_per_page=66
