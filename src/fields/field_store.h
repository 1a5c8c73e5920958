#pragma once
// The one way a value goes into the image. A signal that ends the program
// may write the image out from its handler, so the signals that can end it
// from outside are held while the bytes change: no half-stored value is
// ever seen.

#include "fields/field_judge.h"
#include "fields/field_table.h"

namespace varnethil {

// Stores an accepted judgement (a kept one stores nothing) and, of a
// location's first half, its x alone. Gives whether any byte changed.
bool store_field(PartyImage& image, FieldRef ref, const Judgement& judgement);

}  // namespace varnethil
