// What the save compares a file by: the digest of its tail, holes included.
#include "party/file_contents.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnethil {
namespace {

// A run of zeros taken without touching them digests as the bytes would.
TEST(TailDigest, ZerosTakenAtOnceDigestAsTheBytes) {
  for (const std::uint64_t count : {0ULL, 1ULL, 2ULL, 3ULL, 1000ULL, 65537ULL}) {
    SCOPED_TRACE(count);
    Digest64 bytes, zeros;
    const std::vector<std::uint8_t> before = {1, 2, 3};
    bytes.add(before.data(), before.size());
    zeros.add(before.data(), before.size());
    const std::vector<std::uint8_t> run(count, 0);
    bytes.add(run.data(), run.size());
    zeros.add_zeros(count);
    EXPECT_EQ(zeros.value(), bytes.value());
  }
}

}  // namespace
}  // namespace varnethil
