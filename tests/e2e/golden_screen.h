#pragma once
// A screen compared with its golden capture (golden/NAME.txt, or
// golden/80x24/NAME.txt on a pane of 24 rows), the header's date checked
// against the clock and masked. VARNETHIL_UPDATE_GOLDEN=1 writes the golden
// instead of comparing.

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace varnethil::e2e {

void expect_golden_screen(TmuxSession& session, int rows, const std::string& name);

// The pane's rows as capture_rows gives them, the header's date checked
// against the clock and replaced by MM/DD/YY.
std::string masked_screen(TmuxSession& session);

// Where the golden capture of NAME at that many rows lives.
std::filesystem::path golden_path(int rows, const std::string& name);

}  // namespace varnethil::e2e
