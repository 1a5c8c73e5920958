#pragma once
// A scratch directory with a loaded party to save, as the save's tests use
// it: load and edit through any file layer, then save.

#include <functional>

#include "party/party_file.h"
#include "support/scratch_directory.h"
#include "support/test_app.h"

namespace varnethil::testing {

class SaveFixture : public ScratchDirectoryTest {
 protected:
  // Loads the party from app.party_path and changes its gold.
  static void load_and_edit(App& app) {
    load_party(app);
    app.party.image.gold.set(1234);
    app.party.changes_made = true;
  }
  // Loads and edits the party through file operations that `set_faults`
  // then makes fail (so the load itself reads as usual), and saves it.
  static SaveResult save_with_faults(Screen& screen, Party& party,
                                     const std::function<void(FaultyFileOps&)>& set_faults,
                                     const SaveRequest& request = {}) {
    FaultyFileOps files;
    App app{screen, party, files};
    load_and_edit(app);
    set_faults(files);
    return save_party(app, request);
  }
};

inline void expect_saved(const SaveResult& result) {
  EXPECT_EQ(result.outcome, SaveOutcome::kSaved) << result.failure.reason;
}

}  // namespace varnethil::testing
