#include "party/kept_edits.h"

#include <string_view>

#include "party/replace_file.h"

namespace varnethil {

std::string kept_edits_name(const std::string& name, int index) {
  constexpr std::string_view kEnd = ".save";
  constexpr std::string_view kLongestNumber = ".99";
  std::string kept = name_cut_to_fit(name, kEnd.size() + kLongestNumber.size()) + std::string(kEnd);
  if (index > 0) kept += "." + std::to_string(index);
  return kept;
}

}  // namespace varnethil
