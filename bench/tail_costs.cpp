// What a long, sparse party file costs: for each size, the time and the
// bytes read of `varnethil --print`, of the load the editor makes at start,
// and of a `--set` save, and the blocks allocated before and after that
// save. Figures only, never a verdict.
//
//   tail_costs [--dir DIR] [--program PATH] [SIZE_GIB]...
//
// The file is the generated party, 64 KiB of data in the middle, and holes
// up to the size (1 and 4 GiB unless sizes are given). Bytes read come from
// strace (needed), counted on the party file's descriptors only.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "party/file_ops.h"
#include "party/party_file.h"
#include "tools/party_generator.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs argv with stdout and stderr to /dev/null; its exit status, or -1.
int run(const std::vector<std::string>& argv) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The bytes read from `file` by argv, as strace saw each read's result.
long long bytes_read_by(const std::vector<std::string>& argv, const std::string& file, const std::string& log) {
  std::vector<std::string> traced = {
      "strace", "-f", "-qq", "-y", "-e", "trace=read,pread64,readv,preadv,preadv2", "-e", "signal=none", "-o", log};
  traced.insert(traced.end(), argv.begin(), argv.end());
  if (run(traced) < 0) return -1;
  std::ifstream in(log);
  long long total = 0;
  const std::string tag = "<" + file + ">";
  for (std::string line; std::getline(in, line);) {
    if (line.find(tag) == std::string::npos) continue;
    const std::size_t equals = line.rfind("= ");
    if (equals == std::string::npos) continue;
    const long long got = std::atoll(line.c_str() + equals + 2);
    if (got > 0) total += got;
  }
  return total;
}

// The bytes this process has read so far (rchar).
long long own_bytes_read() {
  std::ifstream in("/proc/self/io");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("rchar:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}

long long allocated(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_blocks) * 512 : -1;
}

bool make_sparse(const std::string& path, long long size) {
  const std::vector<std::uint8_t> head = varnethil::make_party_file({});
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<std::uint8_t> middle(64 * 1024, 0x5A);
  const bool ok = ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                  ::pwrite(fd, middle.data(), middle.size(), size / 2) == static_cast<ssize_t>(middle.size()) &&
                  ::ftruncate(fd, size) == 0;
  ::close(fd);
  return ok;
}

bool knows_option(const std::string& program, const std::string& option) {
  const std::string command = program + " --help 2>/dev/null | grep -q -- '" + option + "'";
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
  std::string program = VARNETHIL_PATH;
  std::vector<long long> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else {
      sizes.push_back(std::atoll(arg.c_str()) << 30);
    }
  }
  if (sizes.empty()) sizes = {1LL << 30, 4LL << 30};
  if (std::system("command -v strace >/dev/null") != 0) {
    std::cerr << "tail_costs: strace is needed\n";
    return 1;
  }
  std::string work = dir + "/tail_costs.XXXXXX";
  if (::mkdtemp(work.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string file = work + "/party.sav";
  const std::string log = work + "/strace.log";
  std::vector<std::string> set = {program, "-s", "supplies.food=1"};
  if (knows_option(program, "--any-size")) set.push_back("--any-size");
  set.push_back(file);

  std::printf("%-6s %-9s %10s %14s\n", "size", "what", "seconds", "bytes read");
  for (const long long size : sizes) {
    char label[16];
    std::snprintf(label, sizeof label, "%lldG", size >> 30);
    if (!make_sparse(file, size)) {
      std::perror("the sparse file");
      return 1;
    }
    auto start = Clock::now();
    const int printed = run({program, "-p", file});
    const double print_seconds = seconds_since(start);
    std::printf("%-6s %-9s %10.3f %14lld%s\n", label, "--print", print_seconds,
                bytes_read_by({program, "-p", file}, file, log), printed == 0 ? "" : "  (failed)");

    varnethil::PosixFileOps files;
    varnethil::PartyImage image{};
    const long long before = own_bytes_read();
    start = Clock::now();
    const varnethil::LoadResult loaded = varnethil::load_party(files, file, image);
    const double load_seconds = seconds_since(start);
    std::printf("%-6s %-9s %10.3f %14lld%s\n", label, "open", load_seconds, own_bytes_read() - before,
                loaded.failure ? "  (failed)" : "");

    const long long blocks_before = allocated(file);
    start = Clock::now();
    const int saved = run(set);
    const double set_seconds = seconds_since(start);
    std::printf("%-6s %-9s %10.3f %14s%s\n", label, "--set", set_seconds, "", saved == 0 ? "" : "  (failed)");
    std::printf("%-6s allocated before the save %lld bytes, after %lld bytes\n", label, blocks_before, allocated(file));
    ::unlink(file.c_str());
  }
  ::unlink(log.c_str());
  ::rmdir(work.c_str());
  return 0;
}
