#pragma once
// A table case's words as a GoogleTest name: every character that is not a
// letter or a digit becomes '_'.

#include <cctype>
#include <string>

namespace varnethil::testing {

inline std::string case_name(const char* words) {
  std::string name;
  for (const char* c = words; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

}  // namespace varnethil::testing
