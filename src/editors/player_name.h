#pragma once
// A player's name as text. The record holds 16 bytes that a file may fill
// without a NUL, so the name is copied into a buffer one longer than the
// record: such a name shows as its 16 characters, never more.

#include <cstring>

#include "party/party_image.h"

namespace varnethil {

struct PlayerNameText {
  char text[kNameBytes + 1];

  explicit PlayerNameText(const PlayerRecord& record) {
    std::memcpy(text, record.name, kNameBytes);
    text[kNameBytes] = '\0';
  }
};

}  // namespace varnethil
