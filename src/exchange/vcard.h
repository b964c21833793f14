// vCard 3.0 and 4.0 (and the 2.1 cards older phones write): cards between BEGIN:VCARD and
// END:VCARD, folded lines unfolded (a line starting with a blank or tab continues the one
// before), property groups ("item1.TEL") dropped, parameters kept by name, values
// unescaped (\n \, \; \\) and split into their components where the property has them
// (N, ADR, ORG, CATEGORIES). Quoted-printable values of 2.1 cards are decoded.
//
// Written by hand: the vCard libraries Debian packages either read only 2.1 and 3.0
// (libvformat, libvc) or are strict RFC 6350 grammars that refuse the slightly malformed
// cards phones and mail programs write (libbelcard, with its VoIP toolkit).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillary::exchange {

struct VcardProperty {
  std::string name;                                  // upper case, without its group
  std::multimap<std::string, std::string> params;    // names upper case ("TYPE")
  std::vector<std::vector<std::string>> components;  // ";" parts, each split at ","
  std::string text() const;                          // the whole value, parts joined
  bool has_type(std::string_view type) const;        // TYPE=pref, TYPE=work,... or PREF
};

struct Vcard {
  long line = 0;  // the line of BEGIN:VCARD
  std::string version;
  std::vector<VcardProperty> properties;
};

// Every card of the text (UTF-8). Lines outside a card are passed over; a card without
// END:VCARD at the end of the file is taken as it is.
std::vector<Vcard> parse_vcards(std::string_view text);

// A text value escaped for a vCard 4.0 line: \\, \n, and with `structured` also \, and \;.
std::string vcard_escape(std::string_view text, bool structured = true);
// A property line folded at 75 bytes (never inside a UTF-8 character), ended by CR LF.
void append_folded(std::string& out, std::string_view line);

}  // namespace quillary::exchange
