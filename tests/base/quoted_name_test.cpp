/*
 * Runs a table of file names through quoted_name and quote_name_into and expects the same text
 * from both. A row becomes one test: the returned string is compared first, then the bytes written
 * into a 64-byte buffer, then those written when only half the text's length is allowed. Rows pair
 * a name with a charset, so the same bytes can be expected plain under one and escaped under the
 * other.
 */
#include "base/quoted_name.h"

#include <gtest/gtest.h>

#include <clocale>

namespace varnethil {
namespace {

struct QuotingCase {
  const char* what;
  std::string name;
  NameCharset charset;
  std::string shown;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// QuotingCase; a failure then names the row by its label.
void PrintTo(const QuotingCase& c, std::ostream* out) { *out << c.what; }

class QuotedName : public testing::TestWithParam<QuotingCase> {};

TEST_P(QuotedName, ShowsNoByteRaw) {
  const QuotingCase& c = GetParam();
  // The kAscii rows run in this locale too, so their escaped UTF-8 comes from the charset argument
  // and not from the locale.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  EXPECT_EQ(quoted_name(c.name, c.charset), c.shown);
  // The form a signal handler writes into its own buffer is the same one,
  // and a buffer too short for it holds its start.
  char buffer[64];
  EXPECT_EQ(std::string(buffer, quote_name_into(c.name, c.charset, buffer, sizeof buffer)), c.shown);
  const std::size_t short_size = c.shown.size() / 2;
  EXPECT_EQ(std::string(buffer, quote_name_into(c.name, c.charset, buffer, short_size)), c.shown.substr(0, short_size));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedName,
    testing::Values(
        QuotingCase{"plain", "saves/party.sav", NameCharset::kAscii, "saves/party.sav"},
        QuotingCase{"blank passes", "my party.sav", NameCharset::kAscii, "my party.sav"},
        QuotingCase{"window title", "a\x1b]2;owned\x07.sav", NameCharset::kUtf8, "$'a\\e]2;owned\\x07.sav'"},
        QuotingCase{"clear and newline", "\x1b[2J\nx", NameCharset::kUtf8, "$'\\e[2J\\nx'"},
        QuotingCase{"quote and backslash", "it's\\\"", NameCharset::kAscii, "$'it\\'s\\\\\"'"},
        QuotingCase{"tab and DEL", "a\tb\x7f", NameCharset::kAscii, "$'a\\tb\\x7F'"},
        QuotingCase{"UTF-8 in a UTF-8 locale", "f\xc3\xbc\x72.sav", NameCharset::kUtf8, "f\xc3\xbc\x72.sav"},
        QuotingCase{"UTF-8 on the screen", "f\xc3\xbc\x72.sav", NameCharset::kAscii, "$'f\\xC3\\xBCr.sav'"},
        QuotingCase{"C1 control",
                    "a\xc2\x9b"
                    "2J",
                    NameCharset::kUtf8, "$'a\\xC2\\x9B2J'"},
        QuotingCase{"raw C1 byte",
                    "a\x9b"
                    "2J",
                    NameCharset::kUtf8, "$'a\\x9B2J'"},
        QuotingCase{"malformed UTF-8", "a\xc3", NameCharset::kUtf8, "$'a\\xC3'"},
        QuotingCase{"overlong slash", "\xc0\xaf", NameCharset::kUtf8, "$'\\xC0\\xAF'"},
        QuotingCase{"right-to-left override",
                    "a\xe2\x80\xae"
                    "b",
                    NameCharset::kUtf8, "$'a\\xE2\\x80\\xAEb'"}));

}  // namespace
}  // namespace varnethil
