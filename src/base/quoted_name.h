#pragma once
// Names from outside (file names, attribute names, command-line text) as
// they may be shown: unchanged when every character is printable and none is
// a backslash or a quote, otherwise in the shell's $'...' form, so that no
// byte of a name ever reaches a terminal raw.

#include <string>
#include <string_view>

namespace varnethil {

enum class NameCharset {
  kAscii,  // only 32-126 pass unquoted (the screen, a non-UTF-8 locale)
  kUtf8,   // printable UTF-8 passes too (a UTF-8 locale's stderr)
};

// name, or $'...' with \\, \', \n, \t, \e, and \xHH for every other byte
// that is not printable ASCII (C1 controls and, in kAscii, all non-ASCII).
std::string quoted_name(std::string_view name, NameCharset charset);

// The same form written into buffer, cut at size bytes; its length. It
// allocates nothing and calls only a table lookup of the locale (iswprint),
// so a signal handler may quote a name it learns only then.
std::size_t quote_name_into(std::string_view name, NameCharset charset, char* buffer, std::size_t size);

// The charset of this process's locale (after setlocale), for stderr.
NameCharset locale_name_charset();

}  // namespace varnethil
