#include "fields/field_lookup.h"

#include <algorithm>
#include <vector>

namespace varnethil {
namespace {

constexpr std::size_t kNearest = 2;

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the table: the one before last for a swap of two
  // neighbours, which people type as one slip.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    before.swap(last);
    last.swap(row);
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
  }
  return row[b.size()];
}

std::optional<FieldRef> find_field(std::string_view name) {
  for (const FieldRef& ref : all_fields())
    if (field_name(ref) == name) return ref;
  return std::nullopt;
}

std::optional<std::string> nearest_field_name(std::string_view name) {
  std::optional<std::string> best;
  // Starting one above the limit lets the strict comparison below both enforce the limit and keep
  // the first of equals.
  std::size_t best_distance = kNearest + 1;
  for (const FieldRef& ref : all_fields()) {
    std::string candidate = field_name(ref);
    // Lengths that differ by more than the limit cannot come nearer.
    const std::size_t gap =
        candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    if (gap > kNearest) continue;
    const std::size_t distance = edit_distance(name, candidate);
    if (distance < best_distance) {
      best_distance = distance;
      best = std::move(candidate);
    }
  }
  return best;
}

}  // namespace varnethil
