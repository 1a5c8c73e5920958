#pragma once
// The constant tables that give indices from the party image their names:
// fixed-stride slots of NUL-padded names.

#include <cstddef>
#include <cstdint>

namespace varnethil {

struct NameTable {
  const char* slots;  // entries * slot_size bytes
  std::size_t entries;
  std::size_t slot_size;  // longest name + 1

  // The name of entry index; "?" for an index outside the table, which only
  // a file can bring.
  const char* name(std::uint32_t index) const { return index < entries ? slots + index * slot_size : "?"; }
};

extern const NameTable weapon_names;
extern const NameTable armour_names;
extern const NameTable type_names;
extern const NameTable reagent_names;
extern const NameTable spell_names;
extern const NameTable virtue_names;
extern const NameTable stone_names;

}  // namespace varnethil
