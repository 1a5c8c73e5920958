// What --set-from costs in memory and time on input far larger than any
// party needs: 100 MB of valid lines (the party's own --print, over and
// over) from a file and from a pipe, and /dev/zero, which never ends a
// line. Prints figures only.
//
//   bench_set_from [--megabytes N] [--program PATH]
//
// Peak memory is ru_maxrss from wait4, the program's own pages after exec;
// each run is held to 2 GiB of address space.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/party_generator.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kAddressSpaceLimit = rlim_t{2} << 30;

struct Run {
  int status = -1;
  long maxrss_kib = -1;
  double seconds = 0;
};

// argv run with stdin from `input` and stdout to `output` (both paths),
// stderr to /dev/null.
Run run(const std::vector<std::string>& argv, const std::string& input, const std::string& output) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || null < 0) ::_exit(126);
    // A program that held its whole input would take the machine's memory
    // on /dev/zero: it fails at this limit instead.
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &limit);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(null, 2);
    std::vector<char*> words;
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    ::execv(words[0], words.data());
    ::_exit(127);
  }
  Run result;
  int status = 0;
  rusage usage{};
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.maxrss_kib = usage.ru_maxrss;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

void report(const char* what, const Run& r) {
  std::printf("%-44s status %3d  peak RSS %7.2f MiB  %6.2f s\n", what, r.status, r.maxrss_kib / 1024.0, r.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = VARNETHIL_PATH;
  long megabytes = 100;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--megabytes") == 0) megabytes = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--program") == 0) program = argv[i + 1];
  }
  std::string pattern = (fs::temp_directory_path() / "varnethil-bench-set-from-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path dir = pattern;
  const std::string party = (dir / "party.sav").string();
  {
    const std::vector<std::uint8_t> bytes = varnethil::make_party_file({});
    std::ofstream(party, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string printed = (dir / "printed.txt").string();
  const Run print = run({program, "-p", party}, "/dev/null", printed);
  std::string lines;
  {
    std::ifstream in(printed);
    lines.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (print.status != 0 || lines.empty()) {
    std::fprintf(stderr, "bench_set_from: %s -p failed\n", program.c_str());
    return 1;
  }
  const std::string big = (dir / "lines.txt").string();
  std::size_t written = 0;
  {
    std::ofstream out(big, std::ios::binary);
    for (; written < static_cast<std::size_t>(megabytes) * 1000 * 1000; written += lines.size()) out << lines;
  }
  std::printf("%s; %zu bytes of lines (%zu lines of the party's own print)\n", program.c_str(), written,
              written / lines.size() * static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')));
  report("-p (for comparison)", print);
  report("--set-from FILE", run({program, "--set-from", big, party}, "/dev/null", "/dev/null"));
  report("--set-from - (the same lines)", run({program, "--set-from", "-", party}, big, "/dev/null"));
  report("--set-from /dev/zero (usage error, 2)",
         run({program, "--set-from", "/dev/zero", party}, "/dev/null", "/dev/null"));
  fs::remove_all(dir);
  return 0;
}
