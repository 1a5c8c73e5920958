#pragma once
// A fresh program over the headless backend, and helpers to read the screen.

#include <optional>
#include <string>

#include "app/app.h"
#include "app/program_end.h"
#include "menu/main_menu.h"
#include "party/file_ops.h"
#include "party/party_file.h"
#include "party/party_image.h"
#include "platform/headless/headless_backend.h"
#include "screen/screen.h"

namespace varnethil {

// Load as the start-up does, tones and failure included; save the image
// through the file the App keeps.
inline void load_party(App& app) { load_at_start(app); }
inline SaveResult save_party(App& app, const SaveRequest& request = {}) {
  return save_party(app.files, app.party_file, app.party.image, request);
}

}  // namespace varnethil

namespace varnethil::testing {

struct TestApp {
  HeadlessBackend backend;
  Screen screen{backend};
  Party party;
  PosixFileOps files;
  App app{screen, party, files};

  // The text of `length` cells from (row, column), codes as bytes.
  std::string text(int row, int column, int length) const;
  // The whole row, trailing blanks kept.
  std::string row(int row) const { return text(row, 1, kScreenColumns); }
  const Cell& cell(int row, int column) const { return screen.model().cell(row, column); }
  // True when every cell of the span has these colours as shown (background 0-7).
  bool colours(int row, int column, int length, int foreground, int background) const;

  // Runs f until the script runs out; returns normally then.
  template <typename F>
  void run_until_script_ends(F&& f) {
    try {
      f();
    } catch (const ScriptEnded&) {
    }
  }

  // Runs f; how the program ended, or nothing when f returned or waits for
  // a key the script does not hold.
  template <typename F>
  static std::optional<ProgramEnd> ending_of(F&& f) {
    try {
      f();
    } catch (const ProgramEnd& end) {
      return end;
    } catch (const ScriptEnded&) {
    }
    return std::nullopt;
  }

  // A question asked at start, before the menu: the header over a cleared
  // screen, its first line on row 10, and on row 11 the prompt in label
  // colours with the one-letter field after it, "N" shown, the cursor on it.
  void expect_start_question(const std::string& first_line, const std::string& prompt) const;
};

}  // namespace varnethil::testing
