/*
 * Turns a name into a form fit to show. quote_name_with first checks whether the whole name may
 * stand as it is, and only if not walks it again to write the $'...' form. It hands the pieces to
 * a callback: quoted_name gathers them in a string, quote_name_into copies them to a fixed buffer.
 * Both passes ask printable_utf8_length about bytes from 0x80 up when the charset is kUtf8, so
 * they agree on what may pass.
 */
#include "base/quoted_name.h"

#include <langinfo.h>

#include <cstring>
#include <cwchar>
#include <cwctype>

namespace varnethil {
namespace {

// The length of the printable UTF-8 character at the front of text, or 0
// when it is not one (malformed, overlong, a surrogate, a control such as
// C1, or a character the locale does not print).
std::size_t printable_utf8_length(std::string_view text) {
  // The text must not be empty; both callers pass the rest of a name from an index inside it.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  // C0 and C1 could only start overlong forms and F5 upwards only codes past U+10FFFF, so these
  // leads are refused, as is a stray continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, the least code that needs that many bytes. E0 80 AF decodes to 0x2F, below
  // 0x800, and is refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;
  // Format characters such as U+202E (right-to-left override) print nothing
  // but rearrange what follows, so they are escaped as controls are.
  if ((code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
      code == 0xFEFF || code == 0x2028 || code == 0x2029)
    return 0;
  // A narrower wchar_t could not hold every code, so the locale is asked only when it has four
  // bytes.
  if (sizeof(wchar_t) >= 4 && !std::iswprint(static_cast<wint_t>(code))) return 0;
  return length;
}

bool plain_ascii(unsigned char c) { return c >= 32 && c <= 126 && c != '\\' && c != '\'' && c != '"'; }

// Hands the shown form of name to append piece by piece, allocating
// nothing itself.
template <typename Append>
void quote_name_with(std::string_view name, NameCharset charset, Append&& append) {
  bool plain = true;
  for (std::size_t i = 0; i < name.size() && plain;) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (plain_ascii(c)) {
      ++i;
    } else if (c >= 0x80 && charset == NameCharset::kUtf8) {
      const std::size_t length = printable_utf8_length(name.substr(i));
      // A length of 0 leaves i where it is, but plain is then false and ends the loop.
      plain = length != 0;
      i += length;
    } else {
      plain = false;
    }
  }
  if (plain) {
    append(name);
    return;
  }

  append("$'");
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    std::size_t length = 0;
    if (c >= 0x80 && charset == NameCharset::kUtf8) length = printable_utf8_length(name.substr(i));
    if (length != 0) {
      append(name.substr(i, length));
      i += length;
      continue;
    }
    switch (c) {
      case '\\': append("\\\\"); break;
      case '\'': append("\\'"); break;
      case '\n': append("\\n"); break;
      case '\t': append("\\t"); break;
      case 0x1B: append("\\e"); break;
      default:
        if (c >= 32 && c <= 126) {
          append(name.substr(i, 1));
        } else {
          constexpr char kDigits[] = "0123456789ABCDEF";
          // Always two digits: byte 0xE9 becomes \xE9.
          const char hex[4] = {'\\', 'x', kDigits[c >> 4], kDigits[c & 0xF]};
          append(std::string_view(hex, sizeof hex));
        }
    }
    // One byte at a time, so after a malformed sequence's first byte is escaped, decoding is tried
    // afresh at the next.
    ++i;
  }
  append("'");
}

}  // namespace

std::string quoted_name(std::string_view name, NameCharset charset) {
  std::string quoted;
  quote_name_with(name, charset, [&quoted](std::string_view piece) { quoted.append(piece); });
  return quoted;
}

std::size_t quote_name_into(std::string_view name, NameCharset charset, char* buffer, std::size_t size) {
  std::size_t length = 0;
  quote_name_with(name, charset, [&](std::string_view piece) {
    // length never passes size, so this cannot wrap; once the buffer is full, later pieces copy
    // nothing. No terminating null is added, so the returned length is needed.
    const std::size_t room = size - length;
    const std::size_t count = piece.size() < room ? piece.size() : room;
    for (std::size_t i = 0; i < count; ++i) buffer[length + i] = piece[i];
    length += count;
  });
  return length;
}

NameCharset locale_name_charset() {
  const char* codeset = nl_langinfo(CODESET);
  // Any other codeset, or none, falls back to kAscii, which escapes more.
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0 ? NameCharset::kUtf8 : NameCharset::kAscii;
}

}  // namespace varnethil
