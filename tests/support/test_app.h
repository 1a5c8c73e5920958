#pragma once
// A fresh program over the headless backend, and helpers to read the screen.

#include <string>

#include "app/app.h"
#include "party/file_ops.h"
#include "party/party_file.h"
#include "party/party_image.h"
#include "platform/headless/headless_backend.h"
#include "screen/screen.h"

namespace varnethil {

// Load and save on the names an App keeps, as the menu does.
inline void load_party(App& app) { load_party(app.screen, app.party, app.files, app.party_path, app.party_file_name); }
inline void save_party(App& app) { save_party(app.screen, app.party, app.files, app.party_file_name); }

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
