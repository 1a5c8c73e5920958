#pragma once
// A fresh program over the headless backend, and helpers to read the screen.

#include <string>

#include "app/app.h"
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
};

}  // namespace varnethil::testing
