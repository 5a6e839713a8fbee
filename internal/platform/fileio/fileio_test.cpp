/*
 * Tests for the file helpers, each in a fresh scratch directory made by the fixture and removed
 * after it. They cover how ReplaceFile keeps modes, links and untouchable files, and that it
 * leaves no temporary file behind; how WriteTarget resolves links and refuses anything that is not
 * a regular file; and how ReadBounded stops at its bound. They also cover the Fd owner, the
 * standard-descriptor guard, error wording, DirectoryOf, CheckWritableDirectory and IdOf. Failures
 * are checked by their exact messages and by Is against the exported error kinds, so any change to
 * wording or causes shows up here.
 */
#include "internal/platform/fileio/fileio.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace korvane::fileio {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Reads the whole file as raw bytes; a file that cannot be opened reads as the empty string, which
// the tests compare like any other content.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary ofstream is closed at the end of its statement, before the permissions are set, so
// the mode comes from `perms` and not from the umask.
void WriteFile(const fs::path& path, std::string_view content, fs::perms perms = fs::perms(0644)) {
  std::ofstream(path, std::ios::binary) << content;
  fs::permissions(path, perms);
}

// Keeps the permission bits with setuid, setgid and sticky (07777) and drops the file-type bits,
// so a regular file of mode 0640 compares equal to 0640.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class FileioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is held in a
    // writable string and its data is passed.
    std::string pattern = (fs::temp_directory_path() / "fileio-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a cleanup failure from throwing out of TearDown.
    fs::remove_all(dir_, ignored);
  }

  // The names in the scratch directory: no temporary file may be left.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // directory_iterator never yields "." or "..", so a lone file gives exactly one name.
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  // The scratch directory of the current test, made unique by mkdtemp.
  fs::path dir_;
};

// ---------------------------------------------------------------------------
// Replacing and creating regular files.

class KeptModeTest : public FileioTest, public ::testing::WithParamInterface<mode_t> {};

// The old content is longer than the new, so a replacement that wrote over the file in place would
// leave a visible tail behind.
TEST_P(KeptModeTest, ExistingFileKeepsItsPermissionBits) {
  const fs::path target = dir_ / "report.pdf";
  WriteFile(target, "old content, longer than the new", fs::perms(GetParam()));
  ASSERT_TRUE(ReplaceFile(target.string(), "new", 0644));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(ModeOf(target), GetParam());
  EXPECT_THAT(Entries(), ElementsAre("report.pdf"));
}

// 0444 shows that a file without its own write bit is still replaced, and that it stays read-only
// afterwards.
INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, ::testing::Values(0600, 0640, 0755, 0444));

TEST_F(FileioTest, NewFileGetsTheGivenModeUnderTheUmask) {
  // 0666 under umask 027 gives 0666 & ~027 = 0640. The umask is restored before any assertion, so
  // a failed assertion cannot leave it changed for later tests.
  const mode_t previous = umask(027);
  Status created = ReplaceFile((dir_ / "new.json").string(), "{}", 0666);
  umask(previous);
  ASSERT_TRUE(created) << created.error().message();
  EXPECT_EQ(ReadFile(dir_ / "new.json"), "{}");
  EXPECT_EQ(ModeOf(dir_ / "new.json"), 0640u);
  EXPECT_THAT(Entries(), ElementsAre("new.json"));
}

TEST_F(FileioTest, NameAtTheLengthLimitGetsAShortTemporaryName) {
  // A name of 255 characters leaves no room for a suffix, so this passes only if the temporary
  // name does not grow out of the target's name.
  const std::string name(255, 'r');
  WriteFile(dir_ / name, "old");
  ASSERT_TRUE(ReplaceFile((dir_ / name).string(), "new", 0644));
  EXPECT_EQ(ReadFile(dir_ / name), "new");
  EXPECT_THAT(Entries(), ElementsAre(name));
}

TEST_F(FileioTest, EmptyContentIsWritten) {
  WriteFile(dir_ / "f", "old");
  ASSERT_TRUE(ReplaceFile((dir_ / "f").string(), "", 0644));
  EXPECT_EQ(ReadFile(dir_ / "f"), "");
}

// ---------------------------------------------------------------------------
// Symbolic links are followed and kept.

struct LinkCase {
  std::string name;
  std::function<void(const fs::path& dir)> make;  // makes "link" and what it points at
  std::string written;                            // the file that gets the content, relative to the scratch dir
  std::vector<std::string> links;                 // what must still be links
};
// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTest : public FileioTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, WritesTheFinalTargetAndKeepsTheLinks) {
  const LinkCase& c = GetParam();
  c.make(dir_);
  std::map<std::string, fs::path> pointed;
  // The link contents are recorded before the replacement so they can be compared with what the
  // links hold afterwards.
  for (const std::string& link : c.links) pointed[link] = fs::read_symlink(dir_ / link);

  auto target = WriteTarget((dir_ / "link").string());
  ASSERT_TRUE(target) << target.error().message();
  // The directories are compared with equivalent, not by string, because the resolved path may
  // spell the directory differently (absolute, or through a relative link) than the scratch path
  // does.
  EXPECT_TRUE(fs::equivalent(fs::path(*target).parent_path(), (dir_ / c.written).parent_path()));
  EXPECT_EQ(fs::path(*target).filename(), fs::path(c.written).filename());

  ASSERT_TRUE(ReplaceFile((dir_ / "link").string(), "new", 0644));
  EXPECT_EQ(ReadFile(dir_ / c.written), "new");
  for (const std::string& link : c.links) {
    EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link;
    EXPECT_EQ(fs::read_symlink(dir_ / link), pointed[link]) << link;
  }
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest,
                         ::testing::Values(LinkCase{"ToAnExistingFile",
                                                    [](const fs::path& d) {
                                                      WriteFile(d / "real", "old", fs::perms(0600));
                                                      fs::create_symlink("real", d / "link");
                                                    },
                                                    "real",
                                                    {"link"}},
                                           LinkCase{"ToAFileThatDoesNotExistYet",
                                                    [](const fs::path& d) { fs::create_symlink("later", d / "link"); },
                                                    "later",
                                                    {"link"}},
                                           LinkCase{"RelativeToTheLinksOwnDirectory",
                                                    [](const fs::path& d) {
                                                      // inner holds "b/real", which resolves against a/,
                                                      // the link's own directory, and not against the
                                                      // working directory or the first link's directory.
                                                      fs::create_directories(d / "a" / "b");
                                                      WriteFile(d / "a" / "b" / "real", "old");
                                                      fs::create_symlink("b/real", d / "a" / "inner");
                                                      fs::create_symlink("a/inner", d / "link");
                                                    },
                                                    "a/b/real",
                                                    {"link", "a/inner"}},
                                           LinkCase{"Absolute",
                                                    [](const fs::path& d) {
                                                      fs::create_directories(d / "sub");
                                                      // sub/real is never made, so this case also covers
                                                      // an absolute link whose target does not yet exist.
                                                      fs::create_symlink(d / "sub" / "real", d / "link");
                                                    },
                                                    "sub/real",
                                                    {"link"}}),
                         [](const auto& info) { return info.param.name; });

// The caller's 0644 applies only to new files; the linked file keeps its 0600.
TEST_F(FileioTest, LinkedFileKeepsItsMode) {
  WriteFile(dir_ / "real", "old", fs::perms(0600));
  fs::create_symlink("real", dir_ / "link");
  ASSERT_TRUE(ReplaceFile((dir_ / "link").string(), "new", 0644));
  EXPECT_EQ(ModeOf(dir_ / "real"), 0600u);
}

TEST_F(FileioTest, LinkLoopIsAnError) {
  fs::create_symlink("b", dir_ / "a");
  fs::create_symlink("a", dir_ / "b");
  Status replaced = ReplaceFile((dir_ / "a").string(), "new", 0644);
  ASSERT_FALSE(replaced);
  // Following the loop fails with ELOOP when the path is opened, and the message names the path as
  // the caller gave it.
  EXPECT_EQ(replaced.error().message(), "open " + (dir_ / "a").string() + ": too many levels of symbolic links");
  EXPECT_THAT(Entries(), UnorderedElementsAreArray({"a", "b"}));
}

// ---------------------------------------------------------------------------
// Anything that exists and is not a regular file is refused untouched.

struct NodeCase {
  std::string name;
  std::function<bool(const fs::path& at)> make;  // false: cannot be made here
  std::string kind;
  fs::file_type type;
};
void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

class RefusedTest : public FileioTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(RefusedTest, IsNeverReplaced) {
  const NodeCase& c = GetParam();
  const fs::path node = dir_ / "node";
  if (!c.make(node)) GTEST_SKIP() << "cannot make a " << c.kind << " here";
  fs::create_symlink("node", dir_ / "link");
  // The message names the node itself, even when it was reached through the link.
  const std::string expected = node.string() + ": not a regular file (" + c.kind + ")";
  // Each node is tried both directly and through a link, and WriteTarget and ReplaceFile must
  // refuse it with the same words.
  for (const fs::path& path : {node, dir_ / "link"}) {
    auto target = WriteTarget(path.string());
    ASSERT_FALSE(target) << path;
    EXPECT_EQ(target.error().message(), expected);
    Status replaced = ReplaceFile(path.string(), "new", 0644);
    ASSERT_FALSE(replaced) << path;
    EXPECT_EQ(replaced.error().message(), expected);
  }
  // symlink_status looks at the node without following it, so a node replaced by some other kind
  // of file would fail here.
  EXPECT_EQ(fs::symlink_status(node).type(), c.type);
  EXPECT_THAT(Entries(), UnorderedElementsAreArray({"node", "link"}));
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, RefusedTest,
    ::testing::Values(NodeCase{"Directory", [](const fs::path& at) { return fs::create_directory(at); }, "directory",
                               fs::file_type::directory},
                      NodeCase{"Fifo", [](const fs::path& at) { return mkfifo(at.c_str(), 0644) == 0; }, "named pipe",
                               fs::file_type::fifo},
                      NodeCase{"Socket",
                               [](const fs::path& at) {
                                 sockaddr_un addr{};
                                 addr.sun_family = AF_UNIX;
                                 // A socket path must fit sun_path with its terminating NUL; a
                                 // longer scratch path skips the case rather than truncating it.
                                 if (at.string().size() >= sizeof addr.sun_path) return false;
                                 std::strcpy(addr.sun_path, at.c_str());
                                 const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                                 // Binding creates the socket node in the file system; the
                                 // descriptor is then closed, and the node stays as the file under
                                 // test.
                                 const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
                                 close(fd);
                                 return bound;
                               },
                               "socket", fs::file_type::socket},
                      // The null device's numbers; only root may make the node.
                      NodeCase{"CharacterDevice",
                               [](const fs::path& at) { return mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
                               "character device", fs::file_type::character}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Failures name their step and leave nothing behind.

TEST_F(FileioTest, MissingDirectoryFailsToCreateTheTemporaryFile) {
  const fs::path target = dir_ / "no" / "out.json";
  Status replaced = ReplaceFile(target.string(), "x", 0600);
  ASSERT_FALSE(replaced);
  EXPECT_EQ(replaced.error().message(),
            "creating temp file: createtemp " + (dir_ / "no" / ".tmp-*").string() + ": no such file or directory");
  EXPECT_THAT(Entries(), ::testing::IsEmpty());
}

TEST_F(FileioTest, ComponentThatIsNotADirectoryFailsBeforeWriting) {
  WriteFile(dir_ / "file", "keep");
  auto target = WriteTarget((dir_ / "file" / "out").string());
  ASSERT_FALSE(target);
  // A path that goes through a regular file fails in WriteTarget with ENOTDIR from lstat, before
  // any temporary file exists, so "file" keeps its content.
  EXPECT_EQ(target.error().message(), "lstat " + (dir_ / "file" / "out").string() + ": not a directory");
  EXPECT_EQ(ReadFile(dir_ / "file"), "keep");
}

// Whether `fd` is an open descriptor of this process.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Each descriptor is closed exactly once: by the Fd that holds it last, and
// never by one it was released or moved from.
TEST(FdTest, ClosesWhatItHoldsOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    Fd a(fds[0]);
    Fd b(std::move(a));
    EXPECT_FALSE(a.is_open());  // NOLINT(bugprone-use-after-move): the moved-from state is tested.
    EXPECT_EQ(b.get(), fds[0]);
    Fd c(fds[1]);
    c = std::move(b);  // closes fds[1], takes fds[0]
    // Move assignment first closes what the target held, so fds[1] is closed while fds[0] moves
    // into c.
    EXPECT_FALSE(IsOpen(fds[1]));
    EXPECT_TRUE(IsOpen(fds[0]));
  }
  // Only c, the last holder, closed fds[0] as the block ended; a and b had given it up.
  EXPECT_FALSE(IsOpen(fds[0]));

  ASSERT_EQ(pipe(fds), 0);
  {
    Fd kept(fds[0]);
    // Release hands the number back unclosed, so fds[0] outlives kept and must be closed by hand.
    EXPECT_EQ(kept.Release(), fds[0]);
    Fd closed(fds[1]);
    // Reset with no argument closes now and leaves -1.
    closed.Reset();
    EXPECT_FALSE(closed.is_open());
  }
  EXPECT_TRUE(IsOpen(fds[0]));
  EXPECT_FALSE(IsOpen(fds[1]));
  close(fds[0]);
}

// In a forked child, so that this process keeps its own descriptors: the
// closed ones become /dev/null, and the next file opened gets a number of
// its own.
TEST(OpenClosedStandardDescriptorsTest, ClosedOnesBecomeDevNull) {
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  // Single closed descriptors and the combinations {0, 2} and {0, 1, 2}; each runs in its own
  // child.
  for (const std::vector<int>& closed : std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 2}, {0, 1, 2}}) {
    // Closing descriptors 0 to 2 in this process would disturb the test runner's own output, so
    // each case runs in a forked child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int fd : closed) close(fd);
      // _exit skips the exit handlers and destructors copied from the parent; codes 2, 3 and 4
      // tell which step failed, and the parent prints the status.
      if (!OpenClosedStandardDescriptors()) _exit(2);
      for (int fd : closed) {
        struct stat st {};
        // Equal st_rdev values mean the descriptor is open on the same device node as /dev/null.
        if (fstat(fd, &st) != 0 || st.st_rdev != null.st_rdev) _exit(3);
      }
      // With descriptors 0 to 2 all open again, the next open must get a number above 2.
      _exit(open("/dev/zero", O_RDONLY) > 2 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "closed " << closed.size() << " first " << closed[0] << " status " << status;
  }
}

TEST(SystemErrorTest, WordsTheReasonAndMarksRefusals) {
  const Error denied = SystemError("open", "/x/.tmp-1", EACCES);
  // The reason starts with a lower-case letter, as the header promises.
  EXPECT_EQ(denied.message(), "open /x/.tmp-1: permission denied");
  EXPECT_TRUE(Is(denied, kPermissionDenied));
  // A cause survives Wrap: Is finds kPermissionDenied under the added step name, and EPERM counts
  // as a refusal just as EACCES does.
  EXPECT_TRUE(Is(Wrap("creating temp file", SystemError("rename", "/a /b", EPERM)), kPermissionDenied));
  const Error missing = SystemError("lstat", "/y", ENOENT);
  EXPECT_EQ(missing.message(), "lstat /y: no such file or directory");
  // Only refusals carry kPermissionDenied; ENOENT does not.
  EXPECT_FALSE(Is(missing, kPermissionDenied));
}

// ---------------------------------------------------------------------------
// The directory a new file goes in.

TEST(DirectoryOfTest, NamesTheParentAsThePathDoes) {
  EXPECT_EQ(DirectoryOf("report.pdf"), ".");
  EXPECT_EQ(DirectoryOf("reports/a.pdf"), "reports");
  // The parent is taken from the text without resolving "..", so the directory keeps the path's
  // own spelling.
  EXPECT_EQ(DirectoryOf("reports/../other/a.pdf"), "reports/../other");
  // The root's files get "/" rather than an empty string.
  EXPECT_EQ(DirectoryOf("/a.pdf"), "/");
}

TEST_F(FileioTest, WritableDirectoryTakesNewFiles) {
  EXPECT_TRUE(CheckWritableDirectory(dir_.string()));
  fs::create_symlink(dir_, dir_ / "link");
  // stat follows the link, so a link to a writable directory is accepted as that directory.
  EXPECT_TRUE(CheckWritableDirectory((dir_ / "link").string()));
}

TEST_F(FileioTest, MissingDirectoryIsNamed) {
  WriteFile(dir_ / "file", "keep");
  fs::create_symlink(dir_ / "gone", dir_ / "dangling");
  struct Case {
    fs::path dir;
    std::string reason;
  };
  // A missing parent, a dangling link, a regular file and a path through a file all fail at stat,
  // with ENOENT or ENOTDIR as the reason, and all count as kNoSuchDirectory, never as
  // kNotWritable.
  for (const Case& c :
       {Case{dir_ / "no", "no such file or directory"}, Case{dir_ / "no" / "deeper", "no such file or directory"},
        Case{dir_ / "dangling", "no such file or directory"}, Case{dir_ / "file", "not a directory"},
        Case{dir_ / "file" / "sub", "not a directory"}}) {
    const Status st = CheckWritableDirectory(c.dir.string());
    ASSERT_FALSE(st) << c.dir;
    EXPECT_EQ(st.error().message(), "stat " + c.dir.string() + ": " + c.reason);
    EXPECT_TRUE(Is(st.error(), kNoSuchDirectory)) << c.dir;
    EXPECT_FALSE(Is(st.error(), kNotWritable)) << c.dir;
  }
}

// Root passes the permission bits (a read-only mount stops it; the
// end-to-end tests show that), everybody else is refused.
TEST_F(FileioTest, DirectoryWithoutWritePermission) {
  fs::create_directory(dir_ / "ro");
  fs::permissions(dir_ / "ro", fs::perms(0555));
  const Status st = CheckWritableDirectory((dir_ / "ro").string());
  // Root is not stopped by the missing write bits, so for root the only check is that the call
  // succeeds.
  if (geteuid() == 0) {
    EXPECT_TRUE(st);
    return;
  }
  ASSERT_FALSE(st);
  // The refusal comes from the access check, after stat has found a directory.
  EXPECT_EQ(st.error().message(), "access " + (dir_ / "ro").string() + ": permission denied");
  EXPECT_TRUE(Is(st.error(), kNotWritable));
}

// ---------------------------------------------------------------------------
// IdOf, and files that a replacement never lands on.

TEST_F(FileioTest, IdOfFollowsLinks) {
  WriteFile(dir_ / "essay.pdf", "student's work");
  WriteFile(dir_ / "other.pdf", "student's work");
  fs::create_hard_link(dir_ / "essay.pdf", dir_ / "hard.pdf");
  fs::create_symlink("essay.pdf", dir_ / "soft.pdf");
  fs::create_directory(dir_ / "sub");
  const std::optional<FileId> essay = IdOf((dir_ / "essay.pdf").string());
  ASSERT_TRUE(essay);
  // A path through sub/.. names the same file, because IdOf compares identities and not spellings.
  EXPECT_EQ(IdOf((dir_ / "sub" / ".." / "essay.pdf").string()), essay);
  EXPECT_EQ(IdOf((dir_ / "hard.pdf").string()), essay);
  EXPECT_EQ(IdOf((dir_ / "soft.pdf").string()), essay);
  // Same content, different inode: identity does not depend on content.
  EXPECT_NE(IdOf((dir_ / "other.pdf").string()), essay);
  // A missing file gives no id rather than an error.
  EXPECT_FALSE(IdOf((dir_ / "missing.pdf").string()));
}

// The document, reached by the report's path however it came to lead
// there (a link made after the report path was checked): refused with the
// caller's error, and nothing changes.
TEST_F(FileioTest, UntouchableFileIsNeverReplaced) {
  const struct {
    std::string name;
    std::function<void(const fs::path& dir)> lead;  // makes "report.pdf" lead to the essay
  } cases[] = {
      {"the file itself", [](const fs::path& dir) { fs::rename(dir / "essay.pdf", dir / "report.pdf"); }},
      {"a link", [](const fs::path& dir) { fs::create_symlink("essay.pdf", dir / "report.pdf"); }},
      {"a link to a link",
       [](const fs::path& dir) {
         fs::create_symlink("essay.pdf", dir / "middle.pdf");
         fs::create_symlink("middle.pdf", dir / "report.pdf");
       }},
      {"a hard link", [](const fs::path& dir) { fs::create_hard_link(dir / "essay.pdf", dir / "report.pdf"); }},
  };
  for (const auto& c : cases) {
    // Each case rebuilds the scratch directory, so a case never sees the links or renames left by
    // the one before it.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    WriteFile(dir_ / "essay.pdf", "student's work");
    const Error refusal("that is the document");
    // The id is taken before the path is led to the essay, so the later rename or links decide
    // nothing; a rename keeps the inode, so the id still matches.
    const Untouchable untouchable[] = {{*IdOf((dir_ / "essay.pdf").string()), refusal}};
    c.lead(dir_);
    // In the rename case essay.pdf is gone, and the document now lives under report.pdf.
    const fs::path essay = fs::exists(dir_ / "essay.pdf") ? dir_ / "essay.pdf" : dir_ / "report.pdf";
    const Status s = ReplaceFile((dir_ / "report.pdf").string(), "the report", 0644, untouchable);
    ASSERT_FALSE(s) << c.name;
    // The refusal is the caller's own Error, found by Is, so the caller can tell it apart from any
    // system failure.
    EXPECT_TRUE(Is(s.error(), refusal)) << c.name << ": " << s.error().message();
    EXPECT_EQ(ReadFile(essay), "student's work") << c.name;
    // report.pdf must still exist, so the refusal did not remove the file or link that the caller
    // named.
    EXPECT_TRUE(fs::exists(dir_ / "report.pdf")) << c.name;
    // A refused replacement must also remove its temporary file.
    for (const std::string& name : Entries()) EXPECT_FALSE(name.starts_with(".tmp-")) << c.name;
  }
  // Any other file is replaced as before.
  WriteFile(dir_ / "other.pdf", "last week's report");
  // After the last case report.pdf is a hard link to the essay; other.pdf has its own inode, so it
  // is not refused.
  const Untouchable untouchable[] = {{*IdOf((dir_ / "report.pdf").string()), Error("that is the document")}};
  ASSERT_TRUE(ReplaceFile((dir_ / "other.pdf").string(), "the report", 0644, untouchable));
  EXPECT_EQ(ReadFile(dir_ / "other.pdf"), "the report");
}

// ---------------------------------------------------------------------------
// ReadBounded.

struct BoundedCase {
  std::string name;
  // Makes the file and gives its name in the scratch directory.
  std::function<std::string(const fs::path& dir)> make;
  // The bound passed to ReadBounded; the too-large message states it in whole MiB.
  std::uint64_t max_bytes;
  std::optional<std::string> content;  // none: fails
  // Checked only when content is none: whether the failure must be kTooLarge or some other error.
  bool too_large = false;
};
void PrintTo(const BoundedCase& c, std::ostream* os) { *os << c.name; }

class ReadBoundedTest : public FileioTest, public ::testing::WithParamInterface<BoundedCase> {};

TEST_P(ReadBoundedTest, ReadsWithinTheBoundOnly) {
  const BoundedCase& c = GetParam();
  // make returns the file's name, and it is joined to the scratch directory here.
  const std::string path = (dir_ / c.make(dir_)).string();
  auto read = ReadBounded(path, c.max_bytes);
  if (c.content) {
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, *c.content);
    return;
  }
  ASSERT_FALSE(read);
  // Fifo, Directory and Missing must fail with a cause other than kTooLarge, so the flag is
  // compared both ways.
  EXPECT_EQ(Is(read.error(), kTooLarge), c.too_large) << read.error().message();
  if (c.too_large) {
    // The bound is printed in MiB: 1 << 20 >> 20 is 1, so the message reads PATH + ": more than 1
    // MiB".
    EXPECT_EQ(read.error().message(), path + ": more than " + std::to_string(c.max_bytes >> 20) + " MiB");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadBoundedTest,
                         ::testing::Values(BoundedCase{"AtTheBound",
                                                       [](const fs::path& dir) {
                                                         // Exactly max_bytes bytes still fit: the bound is
                                                         // inclusive.
                                                         WriteFile(dir / "f", std::string(1 << 20, 'x'));
                                                         return "f";
                                                       },
                                                       1 << 20, std::string(1 << 20, 'x')},
                                           BoundedCase{"Empty",
                                                       [](const fs::path& dir) {
                                                         WriteFile(dir / "f", "");
                                                         return "f";
                                                       },
                                                       0, ""},
                                           BoundedCase{"OneByteBeyond",
                                                       [](const fs::path& dir) {
                                                         // One byte over fails, which matches reading at most
                                                         // one byte past the bound.
                                                         WriteFile(dir / "f", std::string((1 << 20) + 1, 'x'));
                                                         return "f";
                                                       },
                                                       1 << 20, std::nullopt, true},
                                           // Gigabytes by its size, nothing on disk.
                                           BoundedCase{"Sparse",
                                                       [](const fs::path& dir) {
                                                         WriteFile(dir / "f", "");
                                                         // An 8 GiB size with no data written; it fails like
                                                         // any larger file and is not read through to its
                                                         // end.
                                                         fs::resize_file(dir / "f", std::uint64_t{8} << 30);
                                                         return "f";
                                                       },
                                                       1 << 20, std::nullopt, true},
                                           BoundedCase{"ThroughALink",
                                                       [](const fs::path& dir) {
                                                         WriteFile(dir / "f", "text");
                                                         fs::create_symlink("f", dir / "link");
                                                         return "link";
                                                       },
                                                       1 << 20, "text"},
                                           BoundedCase{"Fifo",
                                                       [](const fs::path& dir) {
                                                         // A FIFO with no writer; the test returns only
                                                         // because opening does not wait, and it fails
                                                         // without the kTooLarge kind.
                                                         EXPECT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
                                                         return "fifo";
                                                       },
                                                       1 << 20, std::nullopt},
                                           BoundedCase{"Directory",
                                                       [](const fs::path& dir) {
                                                         fs::create_directory(dir / "d");
                                                         return "d";
                                                       },
                                                       1 << 20, std::nullopt},
                                           BoundedCase{"Missing", [](const fs::path&) { return "missing"; }, 1 << 20,
                                                       std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// A file whose size says less than it holds (as one that another process
// keeps writing) is stopped by what is read.
TEST_F(FileioTest, ReadBoundedCountsWhatItReads) {
  // Files under /proc report size 0 while holding more, so a bound checked by size alone would let
  // this one through.
  ASSERT_EQ(fs::file_size("/proc/self/maps"), 0u);
  // The maps of a running test process run past 100 bytes, so only counting while reading can stop
  // it.
  auto read = ReadBounded("/proc/self/maps", 100);
  ASSERT_FALSE(read);
  EXPECT_TRUE(Is(read.error(), kTooLarge)) << read.error().message();
}

}  // namespace
}  // namespace korvane::fileio
