#pragma once
// Letter case of ASCII alone, whatever the locale: the file's letters, the
// keys typed and the environment's words are bytes, and a locale's rules
// (a Turkish dotless i, say) must not change what they mean.

namespace varnethil {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace varnethil
