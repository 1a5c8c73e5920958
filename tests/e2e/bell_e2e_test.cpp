// Tones as terminal bells: with no sound server (or VARNETHIL_SOUND=bell)
// every tone rings the bell once, and VARNETHIL_SOUND=none rings none. The
// bells are counted in the bytes the program writes to its terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

constexpr int kBrown = 130;

struct SoundCase {
  const char* name;
  const char* sound_choice;  // VARNETHIL_SOUND, nullptr: not set
  int bells_per_tone;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

const SoundCase kSoundCases[] = {
    {"no_server", nullptr, 1},
    {"bell_chosen", "bell", 1},
    {"none_chosen", "none", 0},
};

class BellsUnderTmux : public ::testing::TestWithParam<SoundCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed"; }

  // No server anywhere: the runtime directory is the case's own, empty one,
  // and PULSE_SERVER names nothing.
  void start() {
    std::vector<std::string> environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8",
                                            "XDG_RUNTIME_DIR=" + session.dir().string(), "PULSE_SERVER="};
    if (GetParam().sound_choice != nullptr)
      environment.push_back(std::string("VARNETHIL_SOUND=") + GetParam().sound_choice);
    session.start_program_logged(environment);
  }

  int bells() {
    const std::string output = session.output_log();
    return static_cast<int>(std::count(output.begin(), output.end(), '\a'));
  }

  // Waits until `tones` tones' worth of bells have rung; false if a
  // different number is there at the deadline.
  bool bells_reach(int tones) {
    const int wanted = tones * GetParam().bells_per_tone;
    return session.wait_until([&] { return bells() == wanted; }, 3s) || bells() == wanted;
  }

  bool highlighted(int row, int column) {
    const auto rows = session.capture_styled();
    return row <= static_cast<int>(rows.size()) && column <= static_cast<int>(rows[row - 1].size()) &&
           rows[row - 1][column - 1].background == kBrown;
  }

  TmuxSession session;
};

TEST_P(BellsUnderTmux, OneBellPerToneOfLoadAndRefusalAndNoneOnQuit) {
  write_party_file(session.dir() / "party.sav", sample_party());
  start();
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  EXPECT_TRUE(bells_reach(2)) << bells() << " bells after the load tones";

  session.send_keys({"PageDown"});  // refused
  EXPECT_TRUE(bells_reach(3)) << bells() << " bells after the refusal";

  // Past the refusal's tone before the next key, which the menu would
  // otherwise drop as typed ahead of it.
  ASSERT_TRUE(session.wait_for_key_read());
  session.send_keys({"End"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted(14, 35); })) << session.capture_text();
  session.send_keys({"Enter"});  // nothing changed: quits without a question
  ASSERT_EQ(session.wait_for_exit(), 0);
  EXPECT_EQ(bells(), 3 * GetParam().bells_per_tone);
}

TEST_P(BellsUnderTmux, MissingPartyFileRingsOnlyTheReadingTone) {
  start();
  ASSERT_EQ(session.wait_for_exit(), 1);
  EXPECT_NE(session.capture_text().find("Cannot open saved game file."), std::string::npos) << session.capture_text();
  EXPECT_EQ(bells(), GetParam().bells_per_tone);
}

INSTANTIATE_TEST_SUITE_P(Sound, BellsUnderTmux, ::testing::ValuesIn(kSoundCases),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
