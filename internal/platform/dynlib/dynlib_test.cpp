#include "internal/platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>

namespace korvane::dynlib {
namespace {

using testing::HasSubstr;

constexpr char kMissingLibrary[] = "libkorvane-no-such-library.so.0";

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
  auto zlib = Library::Open(KORVANE_TEST_ZLIB_SONAME);
  ASSERT_TRUE(zlib);
  auto address = zlib->Address("zlibVersion");
  ASSERT_TRUE(address);
  Dl_info info{};
  ASSERT_NE(dladdr(*address, &info), 0);
  std::ifstream file(info.dli_fname, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();

  auto image = Library::OpenImage("korvane-test-zlib.so", bytes.str());
  ASSERT_TRUE(image) << image.error().message();
  EXPECT_EQ(image->soname(), "korvane-test-zlib.so");
  auto version = image->Address("zlibVersion");
  ASSERT_TRUE(version) << version.error().message();
  EXPECT_STREQ(reinterpret_cast<decltype(&::zlibVersion)>(*version)(), ZLIB_VERSION);

  auto garbage = Library::OpenImage("korvane-test-garbage.so", std::string(4096, 'x'));
  ASSERT_FALSE(garbage);
  EXPECT_THAT(garbage.error().message(), HasSubstr("cannot load korvane-test-garbage.so: "));
  EXPECT_THAT(garbage.error().message(), HasSubstr("invalid ELF header"));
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
