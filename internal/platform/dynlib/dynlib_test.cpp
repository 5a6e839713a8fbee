#include "internal/platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace korvane::dynlib {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

namespace fs = std::filesystem;

constexpr char kMissingLibrary[] = "libkorvane-no-such-library.so.0";
// memfd_create's MFD_NOEXEC_SEAL (Linux 6.3), which older headers lack.
constexpr unsigned int kNoExecSeal = 0x0008U;

// The bytes of the system's zlib, as an image that a program could carry.
std::string ZlibImage() {
  auto zlib = Library::Open(KORVANE_TEST_ZLIB_SONAME);
  EXPECT_TRUE(zlib);
  auto address = zlib->Address("zlibVersion");
  EXPECT_TRUE(address);
  Dl_info info{};
  EXPECT_NE(dladdr(*address, &info), 0);
  std::ifstream file(info.dli_fname, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The file that the loader opened `library` from, found through its
// zlibVersion, whose result must be zlib's.
std::string LoadedFrom(const Library& library) {
  auto version = library.Address("zlibVersion");
  if (!version) return version.error().message();
  if (std::string(reinterpret_cast<decltype(&::zlibVersion)>(*version)()) != ZLIB_VERSION) return "not zlib";
  Dl_info info{};
  if (dladdr(*version, &info) == 0) return "dladdr failed";
  return info.dli_fname;
}

// A fresh directory, removed with the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane-dynlib-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(LibraryTest, OpensBySonameAndCallsThroughTypedSymbol) {
  auto zlib = Library::Open(KORVANE_TEST_ZLIB_SONAME);
  ASSERT_TRUE(zlib) << zlib.error().message();
  EXPECT_EQ(zlib->soname(), KORVANE_TEST_ZLIB_SONAME);

  decltype(&::zlibVersion) version = nullptr;
  Binder bind(*zlib);
  KORVANE_DYNLIB_BIND(bind, version, zlibVersion);
  ASSERT_TRUE(bind.status()) << bind.status().error().message();
  EXPECT_STREQ(version(), ZLIB_VERSION);
}

TEST(LibraryTest, FailuresNameWhatIsMissing) {
  auto missing = Library::Open(kMissingLibrary);
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().message(), HasSubstr(std::string("cannot load ") + kMissingLibrary + ": "));
  // dlerror()'s reason follows.
  EXPECT_THAT(missing.error().message(), HasSubstr("No such file"));

  auto zlib = Library::Open(KORVANE_TEST_ZLIB_SONAME);
  ASSERT_TRUE(zlib);
  auto symbol = zlib->Address("korvane_no_such_symbol");
  ASSERT_FALSE(symbol);
  EXPECT_THAT(symbol.error().message(),
              HasSubstr(std::string("cannot find korvane_no_such_symbol in ") + KORVANE_TEST_ZLIB_SONAME + ": "));
}

// A library that the program carries is opened from its bytes, under the
// name given; bytes that are no library fail with the loader's reason.
TEST(LibraryTest, OpensAnImage) {
  auto image = Library::OpenImage("korvane-test-zlib.so", ZlibImage());
  ASSERT_TRUE(image) << image.error().message();
  EXPECT_EQ(image->soname(), "korvane-test-zlib.so");
  EXPECT_THAT(LoadedFrom(*image), StartsWith("/proc/self/fd/"));

  // Neither from a memory file nor from a temporary one.
  auto garbage = Library::OpenImage("korvane-test-garbage.so", std::string(4096, 'x'));
  ASSERT_FALSE(garbage);
  EXPECT_THAT(garbage.error().message(), StartsWith("cannot load korvane-test-garbage.so: /proc/self/fd/"));
  EXPECT_THAT(garbage.error().message(), MatchesRegex(".*invalid ELF header; from a temporary file: .*"
                                                      "/korvane-library-....../korvane-test-garbage.so: "
                                                      "invalid ELF header"));
}

// Runs `body` in a child process in which memfd_create fails with `errnum`
// whenever its flags hold a bit of `flags`, as a kernel or a sandbox may
// make it, and gives what `body` returned; "no seccomp" when the system
// cannot filter system calls.
std::string WithMemfdCreateRefused(int errnum, unsigned int flags, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The low half of the flags argument.
    constexpr std::size_t kFlags =
        offsetof(seccomp_data, args[1]) + (std::endian::native == std::endian::big ? sizeof(std::uint32_t) : 0);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_memfd_create, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flags, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned int>(errnum) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    std::string result = "no seccomp";
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0) {
      result = body();
    }
    const ssize_t written = write(out[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string result;
  char chunk[4096];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) result.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child failed: " + result;
}

// Where the system refuses memory files, the image is opened from a file
// in a temporary directory of its own, which is gone afterwards; a kernel
// that rejects the sealing flag as unknown gets a plain memory file.
TEST(LibraryTest, OpensAnImageWhereMemoryFilesAreRefused) {
  struct Case {
    std::string name;
    int errnum;
    unsigned int flags;
    std::string loaded_from;  // a regular expression
  } cases[] = {
      {"KernelBefore6.3", EINVAL, kNoExecSeal, "/proc/self/fd/[0-9]+"},
      {"RefusedByTheKernel", EACCES, ~0U, "/korvane-library-....../korvane-test-zlib.so"},
      {"NoMemoryFiles", ENOSYS, ~0U, "/korvane-library-....../korvane-test-zlib.so"},
  };
  const std::string image = ZlibImage();
  for (const Case& c : cases) {
    ScratchDir tmp;
    const std::string outcome = WithMemfdCreateRefused(c.errnum, c.flags, [&] {
      setenv("TMPDIR", tmp.path().c_str(), 1);
      auto library = Library::OpenImage("korvane-test-zlib.so", image);
      if (!library) return library.error().message();
      return LoadedFrom(*library) + (fs::is_empty(tmp.path()) ? "" : " (left in TMPDIR)");
    });
    if (outcome == "no seccomp") GTEST_SKIP() << "this system cannot filter system calls";
    const std::string in_tmp = c.loaded_from.starts_with("/proc") ? "" : tmp.path().string();
    EXPECT_THAT(outcome, MatchesRegex(in_tmp + c.loaded_from)) << c.name;
  }
}

// Without a usable temporary directory either, the error says why each
// way failed.
TEST(LibraryTest, AnImageWithNeitherWayGivesBothReasons) {
  ScratchDir tmp;
  const std::string not_a_directory = (tmp.path() / "file").string();
  std::ofstream(not_a_directory) << "x";
  const std::string image = ZlibImage();
  const std::string outcome = WithMemfdCreateRefused(EACCES, ~0U, [&] {
    setenv("TMPDIR", not_a_directory.c_str(), 1);
    auto library = Library::OpenImage("korvane-test-zlib.so", image);
    return library ? "opened" : library.error().message();
  });
  if (outcome == "no seccomp") GTEST_SKIP() << "this system cannot filter system calls";
  EXPECT_EQ(outcome,
            "cannot load korvane-test-zlib.so: memfd_create: Permission denied; from a temporary file: "
            "cannot create a temporary directory: Not a directory");
}

// A library beside the program is found from the program's own directory,
// and named by its full path.
TEST(LibraryTest, OpensBesideTheProgram) {
  ScratchDir dir;
  const fs::path library = dir.path() / "lib" / "korvane-test-zlib.so";
  fs::create_directories(library.parent_path());
  std::ofstream(library, std::ios::binary) << ZlibImage();
  const fs::path program_dir = fs::read_symlink("/proc/self/exe").parent_path();

  auto beside = Library::OpenBesideProgram(fs::relative(library, program_dir).string());
  ASSERT_TRUE(beside) << beside.error().message();
  EXPECT_EQ(beside->soname(), library.string());
  EXPECT_EQ(LoadedFrom(*beside), library.string());

  const fs::path missing = dir.path() / "lib" / "korvane-no-such-module.so";
  auto absent = Library::OpenBesideProgram(fs::relative(missing, program_dir).string());
  ASSERT_FALSE(absent);
  EXPECT_THAT(absent.error().message(), StartsWith("cannot load " + missing.string() + ": "));
  EXPECT_THAT(absent.error().message(), HasSubstr("No such file"));
}

// A table with a missing symbol fails with the first missing one, so the
// message names the symbol to look for.
TEST(BinderTest, KeepsTheFirstFailure) {
  auto zlib = Library::Open(KORVANE_TEST_ZLIB_SONAME);
  ASSERT_TRUE(zlib);
  void (*absent)() = nullptr;
  void (*also_absent)() = nullptr;
  decltype(&::zlibVersion) version = nullptr;
  Binder bind(*zlib);
  bind.Bind(absent, "korvane_first_absent");
  bind.Bind(also_absent, "korvane_second_absent");
  KORVANE_DYNLIB_BIND(bind, version, zlibVersion);
  ASSERT_FALSE(bind.status());
  EXPECT_THAT(bind.status().error().message(), HasSubstr("korvane_first_absent"));
  EXPECT_THAT(bind.status().error().message(), testing::Not(HasSubstr("korvane_second_absent")));
}

// Load gives the filled table, or the failure below what the library
// serves, for a missing library and a missing symbol alike.
TEST(LoadTest, FillsTheTableOrSaysWhatTheLibraryServes) {
  struct ZlibApi {
    decltype(&::zlibVersion) version;
  };
  auto zlib = Load<ZlibApi>(KORVANE_TEST_ZLIB_SONAME, "compression unavailable",
                            [](Binder& bind, ZlibApi& api) { KORVANE_DYNLIB_BIND(bind, api.version, zlibVersion); });
  ASSERT_TRUE(zlib) << zlib.error().message();
  EXPECT_STREQ(zlib->version(), ZLIB_VERSION);

  auto missing = Load<ZlibApi>(kMissingLibrary, "compression unavailable",
                               [](Binder& bind, ZlibApi& api) { KORVANE_DYNLIB_BIND(bind, api.version, zlibVersion); });
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().message(),
              testing::StartsWith(std::string("compression unavailable: cannot load ") + kMissingLibrary + ": "));

  auto absent = Load<ZlibApi>(KORVANE_TEST_ZLIB_SONAME, "compression unavailable", [](Binder& bind, ZlibApi&) {
    void (*absent_symbol)() = nullptr;
    bind.Bind(absent_symbol, "korvane_no_such_symbol");
  });
  ASSERT_FALSE(absent);
  EXPECT_THAT(absent.error().message(),
              testing::StartsWith("compression unavailable: cannot find korvane_no_such_symbol in "));
}

}  // namespace
}  // namespace korvane::dynlib
