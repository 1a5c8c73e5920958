#pragma once
// A small party for the player editor's tests, and the keys that reach a
// field of the cycle.

#include <cstring>
#include <string>

#include "party/party_image.h"
#include "support/test_app.h"

namespace varnethil::testing {

// The field cycle's order, for reaching a field by its place.
enum PlayerFieldIndex {
  kNameField,
  kHitPointsField,
  kMaxHitPointsField,
  kExperienceField,
  kStrengthField,
  kDexterityField,
  kIntelligenceField,
  kMagicField,
  kUnknownField,
  kWeaponField,
  kArmourField,
  kSexField,
  kTypeField,
  kHealthField,
};

inline void set_name(PlayerRecord& record, const char* name) {
  std::memset(record.name, 0, sizeof record.name);
  std::strncpy(record.name, name, sizeof record.name);
}

// Player 3 (index 2) is the sample; every player has a distinct name.
constexpr int kSample = 2;

inline PlayerRecord sample_player() {
  PlayerRecord r{};
  r.hit_points.set(123);
  r.max_hit_points.set(456);
  r.experience.set(7890);
  r.strength.set(25);
  r.dexterity.set(30);
  r.intelligence.set(41);
  r.magic_points.set(77);
  r.unknown.set(40000);
  r.weapon.set(15);
  r.armour.set(3);
  set_name(r, "Mirela");
  r.sex = kFemale;
  r.type = 7;
  r.health = 'G';
  return r;
}

inline void fill_sample_party(Party& party) {
  const char* names[kPlayerCount] = {"Aldo", "Brin", "Mirela", "Dov", "Esk", "Fyn", "Gara", "Hob"};
  for (int i = 0; i < kPlayerCount; ++i) {
    party.image.players[i] = sample_player();
    set_name(party.image.players[i], names[i]);
  }
}

// Selects the player and accepts the fields before `field` with Enter.
inline void reach_field(TestApp& t, int field, int player = kSample) {
  t.backend.type(std::to_string(player + 1)).press(keys::enter);
  for (int k = 0; k < field; ++k) t.backend.press(keys::enter);
}

inline std::size_t tone_count(const TestApp& t) { return t.backend.tones().size(); }

}  // namespace varnethil::testing
