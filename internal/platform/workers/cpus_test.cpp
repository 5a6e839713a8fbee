/*
 * Tests for the CPU count: QuotaCPUs parses cpu.max text, UnifiedCgroup picks the v2 line from
 * cgroup text, CgroupCPUs walks a scratch directory laid out like a cgroup2 tree, and UsableCPUs
 * is run in a thread whose affinity is narrowed. The fixture builds a fresh tree for each test and
 * removes it afterwards; Quota writes a cpu.max, and CPUs always names the same cgroup under that
 * tree.
 */
#include "internal/platform/workers/cpus.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace korvane::workers {
namespace {

namespace fs = std::filesystem;

// Rounding is up: 50000 per 100000 gives 1 and 300000 per 50000 gives 6; a sign, an exponent, a
// third field or a zero period leave the text unparsed.
TEST(QuotaCPUsTest, Cases) {
  const struct {
    std::string_view text;
    std::optional<std::size_t> want;
  } cases[] = {
      {"max 100000\n", std::nullopt},
      {"50000 100000\n", 1},  // half a CPU still needs one worker
      {"100000 100000\n", 1},
      {"150000 100000\n", 2},
      {"400000 100000", 4},
      {"1000 100000\n", 1},
      {"300000 50000\n", 6},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"100000\n", std::nullopt},
      {"-100000 100000\n", std::nullopt},
      {"100000 0\n", std::nullopt},
      {"100000 100000 1\n", std::nullopt},
      {"1e5 100000\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotaCPUs(c.text), c.want) << '"' << c.text << '"';
}

// Only lines starting with "0::" count, so "10::/x" is no match, and only that prefix is cut, so a
// colon later in the path stays.
TEST(UnifiedCgroupTest, Cases) {
  const struct {
    std::string_view name;
    std::string_view text;
    std::optional<std::string> want;
  } cases[] = {
      {"unified only", "0::/user.slice/user-1000.slice/session-2.scope\n",
       "/user.slice/user-1000.slice/session-2.scope"},
      {"container root", "0::/\n", "/"},
      {"hybrid: after the v1 lines", "12:cpu,cpuacct:/school\n4:memory:/school\n0::/school.slice\n", "/school.slice"},
      {"no final newline", "0::/a/b", "/a/b"},
      {"colon in the path", "0::/a:b\n", "/a:b"},
      {"v1 only", "4:memory:/x\n1:cpu:/y\n", std::nullopt},
      {"a v1 hierarchy 10 is not v2", "10::/x\n", std::nullopt},
      {"outside the namespace's view", "0::/../../system.slice\n", std::nullopt},
      {"not a path", "0::cgroup\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UnifiedCgroup(c.text), c.want) << c.name;
}

// A cgroup2 tree in a scratch directory: cpu.max files where a case puts
// them.
class CgroupCPUsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cpus-test-XXXXXX").string();
    // mkdtemp fills in the X's in place; a failed ASSERT ends the test before root_ is used.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The directories of the cgroup named by CPUs, so cpu.max files can be written at each level.
    fs::create_directories(root_ / "school.slice" / "korvane.scope");
  }
  void TearDown() override {
    // The error_code overload keeps cleanup from throwing.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // The temporary stream writes and closes the file by the end of the statement; an empty dir
  // writes the root's cpu.max.
  void Quota(const fs::path& dir, std::string_view text) { std::ofstream(root_ / dir / "cpu.max") << text; }
  std::optional<std::size_t> CPUs() const { return CgroupCPUs(root_.string(), "0::/school.slice/korvane.scope\n"); }

  fs::path root_;
};

TEST_F(CgroupCPUsTest, NoFilesNoQuota) { EXPECT_EQ(CPUs(), std::nullopt); }

TEST_F(CgroupCPUsTest, OwnQuota) {
  Quota("school.slice/korvane.scope", "250000 100000\n");
  EXPECT_EQ(CPUs(), 3);
}

TEST_F(CgroupCPUsTest, QuotaOfAnAncestorHolds) {
  Quota("school.slice/korvane.scope", "max 100000\n");
  Quota("school.slice", "200000 100000\n");
  EXPECT_EQ(CPUs(), 2);
}

TEST_F(CgroupCPUsTest, TheSmallestQuotaOnTheWayUpHolds) {
  Quota("school.slice/korvane.scope", "400000 100000\n");
  Quota("school.slice", "200000 100000\n");
  // The walk reads the scope, the slice, then the root: the minimum of 4, 2 and 8 is 2, and a root
  // quota of 1 lowers it to 1.
  Quota("", "800000 100000\n");
  EXPECT_EQ(CPUs(), 2);
  Quota("", "100000 100000\n");
  EXPECT_EQ(CPUs(), 1);
}

TEST_F(CgroupCPUsTest, UnreadableFilesAreSkipped) {
  Quota("school.slice/korvane.scope", "garbage\n");
  // A directory in place of the slice's cpu.max gives no quota, as the garbage in the scope's file
  // gives none.
  fs::create_directory(root_ / "school.slice" / "cpu.max");  // not a file
  EXPECT_EQ(CPUs(), std::nullopt);
}

TEST_F(CgroupCPUsTest, NoUnifiedLineNoQuota) {
  Quota("", "100000 100000\n");
  // Without a "0::" line nothing is read, though the root has a quota; "0::/" reads only the
  // root's file.
  EXPECT_EQ(CgroupCPUs(root_.string(), "4:cpu:/school.slice\n"), std::nullopt);
  EXPECT_EQ(CgroupCPUs(root_.string(), "0::/\n"), 1);
}

// The count follows the affinity mask (taskset): a thread that may run on
// fewer CPUs counts those. A quota, where one is set, may lower it further.
TEST(UsableCPUsTest, FollowsANarrowedAffinity) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> allowed;
  // The CPUs this process may run on now; the narrowed sets below are taken from these.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) allowed.push_back(cpu);
  }
  const std::size_t usable = UsableCPUs();
  ASSERT_GE(usable, 1u);
  EXPECT_LE(usable, allowed.size());
  for (std::size_t narrowed = 1; narrowed <= std::min<std::size_t>(allowed.size(), 2); ++narrowed) {
    std::size_t seen = 0;
    // sched_setaffinity with pid 0 changes only the calling thread, so a fresh thread narrows its
    // own mask and leaves the test thread's alone.
    std::thread([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < narrowed; ++i) CPU_SET(allowed[allowed.size() - 1 - i], &some);
      // A failure here returns from the lambda only, and seen stays 0.
      ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);  // this thread only
      seen = UsableCPUs();
    }).join();
    // A cgroup quota can set the count below the mask, hence the minimum with the count taken
    // before narrowing.
    EXPECT_EQ(seen, std::min(narrowed, usable)) << narrowed << " CPUs allowed";
  }
}

}  // namespace
}  // namespace korvane::workers
