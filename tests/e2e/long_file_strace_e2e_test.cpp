// A long party file as strace sees the built program meet it: --print of a
// 4 GiB file reads its first 502 bytes and nothing more, and a save slowed
// at each write says "Saving..." on the screen while it goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "e2e/program_run.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

bool strace_available() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// The bytes the reads in an strace -y log took from the file at `path`.
long long bytes_read_from(const fs::path& log, const fs::path& path) {
  std::ifstream in(log);
  const std::string tag = "<" + path.string() + ">";
  long long total = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(tag) == std::string::npos) continue;
    const std::size_t result = line.rfind(") = ");
    if (result != std::string::npos) total += std::max(0LL, std::atoll(line.c_str() + result + 4));
  }
  return total;
}

TEST(LongFileTraced, PrintReadsOnlyTheImageOfA4GiBFile) {
  ASSERT_TRUE(strace_available()) << "strace is not installed (scripts/packages.txt lists it)";
  const fs::path dir = fs::temp_directory_path() / ("varnethil_print_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Remove {
    fs::path dir;
    ~Remove() { fs::remove_all(dir); }
  } remove{dir};
  const Bytes head = make_party_file({});
  const fs::path party = fs::canonical(dir) / "party.sav";
  {
    const int fd = ::open(party.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::ftruncate(fd, 4LL << 30), 0);
    ::close(fd);
  }
  const ProgramRun run = run_command(dir,
                                     {"strace", "-f", "-qq", "-y", "-o", "strace.log", "-e",
                                      "trace=read,pread64,readv,preadv,preadv2", VARNETHIL_PROGRAM, "-p", "party.sav"},
                                     Input::kNoTerminal);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\nsupplies.food="), std::string::npos) << run.out;
  EXPECT_EQ(bytes_read_from(dir / "strace.log", party), static_cast<long long>(kPartyFileSize));
}

class SlowSave : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    ASSERT_TRUE(strace_available()) << "strace is not installed (scripts/packages.txt lists it)";
  }
};

// Every write held up a fifth of a second: the save of a tail of 1 MiB
// takes over three seconds, and from half a second on the screen says
// "Saving..." on row 13, the rows below blank. Then it lands.
TEST_F(SlowSave, SaysSavingWhileItGoesOn) {
  PartyOptions options;
  options.file_length = kPartyFileSize + (1 << 20);
  fixture_file = make_party_file(options);
  session.set_program_launcher(
      {"strace", "-o", "strace.log", "-e", "trace=pwrite64", "-e", "inject=pwrite64:delay_exit=200000"});
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_question());
  ASSERT_TRUE(press(
      {"Enter"},
      [&] {
        if (session.row_text(13) != "Saving...") return false;
        for (int row = 14; row <= 24; ++row)
          if (!session.row_text(row).empty()) return false;
        return true;
      },
      "Saving... on row 13, the rows below blank"));
  ASSERT_TRUE(exited_with(0));
  EXPECT_EQ(session.file_text("stderr.txt"), "");
  PartyImage edited = make_party_image(options);
  edited.food.set(42);
  Bytes expected = fixture_file;
  std::copy(edited.data(), edited.data() + kPartyFileSize, expected.begin());
  EXPECT_TRUE(same_bytes(party_file_bytes(), expected));
}

}  // namespace
}  // namespace varnethil::e2e
