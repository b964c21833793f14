// The normalising rules of names and addresses that arrive as free text, and data entry's
// name rules as core keeps them.
#include <gtest/gtest.h>

#include "core/address_rules.h"
#include "core/name_rules.h"

namespace quillary::core {
namespace {

// The country steers the search: "AB" becomes the table's AA when Canada is given but stays AB
// without a country, and "Ontario" is not found when the country is the US. An empty text counts
// as found, with an empty code, unlike "Bavaria", which gives no result.
TEST(AddressRules, StateAndProvinceCodesFromNamesAndCodes) {
  struct Case {
    const char* text;
    CountryKind country;
    const char* code;  // nullptr: none found
    bool canadian;
  };
  const Case cases[] = {
      {"Ontario", CountryKind::kNone, "ON", true},
      {"ontario", CountryKind::kCanada, "ON", true},
      {"Alberta", CountryKind::kNone, "AA", true},
      {"AB", CountryKind::kCanada, "AA", true},  // the post office's code, the table's code
      {"QC", CountryKind::kCanada, "PQ", true},
      {"Qu\x82"
       "bec",
       CountryKind::kCanada, "PQ", true},  // CP437 e-acute
      {"Prince Edward Island", CountryKind::kNone, "PD", true},
      {"California", CountryKind::kUs, "CA", false},
      {"new  york", CountryKind::kNone, "NY", false},
      {"Hawaii", CountryKind::kNone, "HI", false},
      {"ma", CountryKind::kNone, "MA", false},  // a code is kept, in upper case
      {"AB", CountryKind::kNone, "AB", false},  // without Canada a code stays as typed
      {"", CountryKind::kNone, "", false},
      {"Bavaria", CountryKind::kNone, nullptr, false},
      {"Ontario", CountryKind::kUs, nullptr, false},
  };
  for (const Case& c : cases) {
    // Reset for each case, so an answer left from a Canadian one cannot pass for the next.
    bool canadian = false;
    const auto code = find_state_code(c.text, c.country, &canadian);
    if (!c.code) {
      EXPECT_FALSE(code) << c.text;
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference the result and must not run
    // when it is empty.
    ASSERT_TRUE(code) << c.text;
    EXPECT_EQ(*code, c.code) << c.text;
    EXPECT_EQ(canadian, c.canadian) << c.text;
  }
}

// A blank country is a valid result of kind kNone, whereas an unknown name such as "Atlantis"
// gives no result. Callers have to tell the two apart.
TEST(AddressRules, CountriesByTheCountryTable) {
  EXPECT_EQ(find_country("France")->code, "F");
  EXPECT_EQ(find_country("Germany")->code, "D");
  EXPECT_EQ(find_country("NEW ZEALAND")->code, "NZ");
  EXPECT_EQ(find_country("USA")->kind, CountryKind::kUs);
  EXPECT_EQ(find_country("Canada")->kind, CountryKind::kCanada);
  EXPECT_EQ(find_country("United Kingdom")->code, "UK");
  EXPECT_EQ(find_country("")->kind, CountryKind::kNone);
  EXPECT_FALSE(find_country("Atlantis"));
}

// Codes stay text so that the leading zero of "02134" survives. US nine-digit codes lose their
// hyphen or blank. "SW1A 1AA" is stored as seven characters without its blank, but the shorter "N1
// 9GU" keeps it. Ten characters are refused rather than cut.
TEST(AddressRules, ZipCodesKeptAsText) {
  struct Case {
    const char* text;
    CountryKind country;
    const char* stored;  // nullptr: does not fit
  };
  const Case cases[] = {
      {"02134", CountryKind::kNone, "02134"},
      {"02134-1234", CountryKind::kUs, "021341234"},
      {"021341234", CountryKind::kNone, "021341234"},
      {"02134 1234", CountryKind::kNone, "021341234"},
      {"752 36", CountryKind::kNone, "752 36"},  // not a US form: as it is
      {"m5v 2t6", CountryKind::kCanada, "M5V2T6"},
      {"SW1A 1AA", CountryKind::kUk, "SW1A1AA"},
      {"N1 9GU", CountryKind::kUk, "N1 9GU"},
      {"1234567890", CountryKind::kOther, nullptr},
  };
  for (const Case& c : cases) {
    const auto zip = normalize_zip(c.text, c.country);
    if (!c.stored) {
      EXPECT_FALSE(zip) << c.text;
    } else {
      ASSERT_TRUE(zip) << c.text;
      EXPECT_EQ(*zip, c.stored) << c.text;
    }
  }
}

// Punctuation is ignored when the digits make a known form: ten split into 3 and 7, a leading 1
// before ten is dropped, and seven leave the area empty. Six digits, as in "555-019", match no
// form and are kept as typed because the text still fits seven places. Twelve digits are refused.
TEST(AddressRules, PhoneSplitIntoAreaCodeAndNumber) {
  struct Case {
    const char* text;
    const char* area;  // nullptr: does not fit
    const char* number;
  };
  const Case cases[] = {{"(416) 555-0199", "416", "5550199"},
                        {"416.555.0199", "416", "5550199"},
                        {"+1 416 555 0199", "416", "5550199"},
                        {"555-0199", "", "5550199"},
                        {"555-019", "", "555-019"},
                        {"+44 20 7946 0958", nullptr, ""},
                        {"416 555 0199 x12", nullptr, ""}};
  for (const Case& c : cases) {
    const auto p = split_phone(c.text);
    if (!c.area) {
      EXPECT_FALSE(p) << c.text;
      continue;
    }
    ASSERT_TRUE(p) << c.text;
    EXPECT_EQ(p->area, c.area) << c.text;
    EXPECT_EQ(p->number, c.number) << c.text;
  }
}

// The packed name has 25 places. Twenty letters and a first name of six make 26, too long; with
// five they fit exactly, and an initial would then be one too many. A last name alone becomes a
// full name, but an initial is enough to keep it a last name.
TEST(NameRules, TheChecksOfDataEntryInTheirOrder) {
  EXPECT_EQ(check_last_name("SMITH", "JOHN", "Q"), LastNameCheck::kStore);
  EXPECT_EQ(check_last_name("ABCDEFGHIJKLMNOPQRST", "ABCDEF", ""), LastNameCheck::kTooLong);
  EXPECT_EQ(check_last_name("ABCDEFGHIJKLMNOPQRST", "ABCDE", "Q"),
            LastNameCheck::kNoRoomForInitial);
  EXPECT_EQ(check_last_name("ABCDEFGHIJKLMNOPQRST", "ABCDE", ""), LastNameCheck::kStore);
  EXPECT_EQ(check_last_name("", "JOHN", ""), LastNameCheck::kBlank);
  EXPECT_EQ(check_last_name("SMITH", "", ""), LastNameCheck::kBecomesFullName);
  EXPECT_EQ(check_last_name("SMITH", "", "Q"), LastNameCheck::kStore);

  StoredName n;
  ASSERT_TRUE(store_last_name("SMITH", "JOHN", "Q", n));
  EXPECT_EQ(n.format, 'L');
  EXPECT_EQ(n.field, pack_name_key(PersonName{"SMITH", "JOHN", "Q"}));
  // The same object is filled again, so format and field must both be replaced. With no first name
  // or initial the entry turns to format F, and its field is the plain name padded to 25.
  ASSERT_TRUE(store_last_name("PRINCE", "", "", n));
  EXPECT_EQ(n.format, 'F');
  EXPECT_EQ(n.field, fit("PRINCE", 25));
  // All 26 letters exceed the field by one; the name is refused, not shortened.
  EXPECT_FALSE(store_full_name("ABCDEFGHIJKLMNOPQRSTUVWXYZ", n));
}

}  // namespace
}  // namespace quillary::core
