/*
 * Captures a pane, masks the date in its header and then either stores the text or compares it
 * exactly with the stored one. Both paths use the masked text, so a golden written on one day
 * still matches on another.
 */
#include "e2e/golden_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace varnethil::e2e {
namespace {

std::string date_text(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &local);
  return text;
}

}  // namespace

std::string masked_screen(TmuxSession& session) {
  // The clock is read on both sides of the capture, so a midnight passing in between still leaves
  // one date to match.
  const std::string before = date_text(std::time(nullptr));
  std::string shown = session.capture_rows();
  const std::string after = date_text(std::time(nullptr));
  EXPECT_GE(shown.size(), 22u) << shown;
  // The date fills offsets 14 to 21; a shorter capture is returned unmasked, as substr throws when
  // it starts past the end.
  if (shown.size() < 22) return shown;
  const std::string date = shown.substr(14, 8);
  EXPECT_TRUE(date == before || date == after) << "date shown " << date << ", clock " << before;
  shown.replace(14, 8, "MM/DD/YY");
  return shown;
}

std::filesystem::path golden_path(int rows, const std::string& name) {
  const std::filesystem::path directory = VARNETHIL_GOLDEN_DIR;
  return (rows == 25 ? directory : directory / "80x24") / (name + ".txt");
}

void expect_golden_screen(TmuxSession& session, int rows, const std::string& name) {
  const std::string shown = masked_screen(session);
  const std::filesystem::path path = golden_path(rows, name);
  if (std::getenv("VARNETHIL_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << shown;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  std::ostringstream golden;
  golden << file.rdbuf();
  // A golden that cannot be opened reads as empty and fails here with its path.
  ASSERT_FALSE(golden.str().empty()) << "no golden " << path;
  EXPECT_EQ(shown, golden.str()) << "screen " << name << " at " << rows << " rows";
}

}  // namespace varnethil::e2e
