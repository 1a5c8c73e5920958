#pragma once
// The one loop every editor screen runs over its fields: the field opens
// from its stored value, the user edits it, and the key that ended the edit
// judges the entry, moves to another field or leaves. A screen brings only
// its layout, what it draws around the edit, and its answer to a refusal.

#include <string>

#include "fields/field_table.h"
#include "screen/field_editor.h"

namespace varnethil {

struct App;

// How a screen answers an entry the judge refuses.
enum class RefusalPolicy {
  kToneAndStay,    // the tone, and the same field opens again
  kSilentStay,     // no tone; the same field opens again
  kToneAndMoveOn,  // the tone, and on to the next field as after a store
};

struct FieldPlace {
  int row;
  int column;
  Colours colours;
};

class FieldCycleScreen {
 public:
  // The fields of `screen`, those of `player` on the player screen.
  explicit FieldCycleScreen(FieldScreen screen, int player = 0) : screen_(screen), player_(player) {}
  virtual ~FieldCycleScreen() = default;

  int field_count() const { return static_cast<int>(screen_fields(screen_).size()); }
  FieldRef field(int index) const { return screen_field(screen_, index, player_); }
  virtual FieldPlace place(int index) const = 0;
  virtual RefusalPolicy refusal(int index) const = 0;
  // Whether Enter without typing on a value only a file brings keeps it and
  // goes on, rather than judging it.
  virtual bool keeps_untouched_odd_values() const { return false; }
  // Whether the field opens with its whole starting text, which may show
  // wider than the field, or with what fits the field's width.
  virtual bool opens_with_whole_start_text() const { return true; }

  // Drawn before each edit, given the field's starting text.
  virtual void before_edit(int /*index*/, const std::string& /*start*/) {}
  // Drawn once the field is stored, and before a move away from it.
  virtual void show_stored(int index) = 0;
  // What the key that ended an edit asks for at this field.
  virtual FieldMove move(int /*index*/, FieldExit exit) { return field_move(exit); }

 private:
  FieldScreen screen_;
  int player_;
};

// Runs the cycle from the first field until Esc.
void run_field_cycle(App& app, FieldCycleScreen& screen);

}  // namespace varnethil
