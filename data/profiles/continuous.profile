# Plain continuous (tractor-feed) paper, 8.5 x 11 in, 66 lines a form at 6 per inch.
# Any label run answers fit; listings of 80 columns print on it whole, a quarter inch in
# from each side as on the printer, never at the paper's edge.
name=Plain continuous paper, 8.5 x 11 in
paper=8.5inx11in
# The form's first line stands one line below the paper's top edge, where every printer
# prints it; a listing page (at most some sixty lines) then keeps clear of both edges;
# only the last two lines of a full 66-line form would reach the foot of the sheet.
top=0.166667in
left=0.25in
lines_per_page=66
