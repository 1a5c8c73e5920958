/*
 * Writes a judged value into the party image. new_bytes builds the field's complete new contents
 * in a local buffer, and store_field compares them with the old ones and copies them over only
 * when they differ. That keeps the stretch with signals held down to a single copy.
 */
#include "fields/field_store.h"

#include <algorithm>
#include <cstring>

#include "base/signals_held.h"

namespace varnethil {
namespace {

// The bytes the field will hold, worked out before any is written.
struct NewBytes {
  // The name is the largest field, so its size is enough for the other kinds.
  std::uint8_t bytes[kNameBytes];
  int count;
};

NewBytes new_bytes(const PartyImage& image, FieldRef ref, const Judgement& judgement) {
  const Field& field = *ref.field;
  const std::uint8_t* old = image.data() + image_offset(ref);
  NewBytes out{};
  out.count = field.size;
  // Starting from the old bytes lets a name's tail, a refused y and neighbouring bits pass through
  // unchanged.
  std::memcpy(out.bytes, old, static_cast<std::size_t>(field.size));
  switch (field.kind) {
    case FieldKind::kName: {
      // The typed text and its NUL; the bytes after them stay as they were.
      const std::size_t length = std::min(judgement.name.size(), std::size_t{kNameBytes - 1});
      std::memcpy(out.bytes, judgement.name.data(), length);
      out.bytes[length] = '\0';
      break;
    }
    case FieldKind::kLocation:
      // A location is stored x first, unlike the numbers below, whose low byte comes first.
      out.bytes[0] = static_cast<std::uint8_t>(judgement.value >> 8);
      if (judgement.outcome != Judgement::Outcome::kFirstHalf)
        out.bytes[1] = static_cast<std::uint8_t>(judgement.value);
      break;
    case FieldKind::kYesNo: {
      std::uint32_t bits = 0;
      for (int i = field.size - 1; i >= 0; --i) bits = bits << 8 | out.bytes[i];
      // Setting bit 9 in the bytes 01 00 makes 0x0001 into 0x0201, stored as 01 02.
      bits = judgement.value ? bits | 1u << field.bit : bits & ~(1u << field.bit);
      for (int i = 0; i < field.size; ++i) out.bytes[i] = static_cast<std::uint8_t>(bits >> 8 * i);
      break;
    }
    case FieldKind::kNumber:
    case FieldKind::kChoice:
    case FieldKind::kLetter:
      for (int i = 0; i < field.size; ++i) out.bytes[i] = static_cast<std::uint8_t>(judgement.value >> 8 * i);
      break;
  }
  return out;
}

}  // namespace

bool store_field(PartyImage& image, FieldRef ref, const Judgement& judgement) {
  using Outcome = Judgement::Outcome;
  if (judgement.outcome != Outcome::kAccepted && judgement.outcome != Outcome::kFirstHalf) return false;
  const NewBytes value = new_bytes(image, ref, judgement);
  std::uint8_t* place = image.data() + image_offset(ref);
  // Storing an equal value reports no change.
  if (std::memcmp(place, value.bytes, static_cast<std::size_t>(value.count)) == 0) return false;
  const OutsideSignalsHeld held;
  std::memcpy(place, value.bytes, static_cast<std::size_t>(value.count));
  return true;
}

}  // namespace varnethil
