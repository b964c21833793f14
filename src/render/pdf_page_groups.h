// cairo gives every PDF page a transparency group (/Group << /S /Transparency ... >>),
// though nothing the renderer draws is transparent. A print spooler that turns PDF into
// PostScript takes such a page for transparent and sends it as one page-sized picture:
// no font, no text, a hundred times the size. The group is taken out of the finished file.
#pragma once

#include <filesystem>

namespace quillary::render {

// Blanks the /Group entry of every page object of the PDF written by cairo at `pdf`, in
// place: the entry's bytes become blanks, so every offset of the cross-reference table
// stays right. A file not laid out as cairo writes a PDF 1.4 (a classic cross-reference
// table) is left as it is: it still prints. Throws RenderError when the file cannot be read
// or written back.
void drop_page_groups(const std::filesystem::path& pdf);

}  // namespace quillary::render
