# Wide continuous paper for 132-column printers, 14-7/8 x 11 in, 66 lines a form; the
# 13.2 in of a 132-column line stand in the middle of the paper.
name=Wide continuous paper, 14-7/8 x 11 in
paper=14.875inx11in
# The form's first line stands one line below the paper's top edge, where every printer
# prints it; a listing page (at most some sixty lines) then keeps clear of both edges;
# only the last two lines of a full 66-line form would reach the foot of the sheet.
top=0.166667in
left=0.8375in
lines_per_page=66
