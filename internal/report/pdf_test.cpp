#include "internal/report/pdf.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poppler-document.h>
#include <poppler-page.h>
#include <poppler-toc.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "internal/locale/locale.h"
#include "internal/platform/process/process.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/report/html.h"

namespace korvane::report {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Stands in for the PDF writer: echoes its input as the "PDF".
const PDFWriter kEcho{"echo", {"cat"}, milliseconds(10000)};

// Runs each test with a temporary directory of its own (TMPDIR), to see
// what the PDF writer leaves there.
class GeneratePDFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvane-pdf-test-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    tmp_ = dir_ / "tmp";
    fs::create_directories(tmp_);
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir_) {
      setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    fs::remove_all(dir_);
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Everything in the directory but `keep` and the temporary directory,
  // to catch left-over temp files.
  std::vector<std::string> Others(const std::string& keep = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path() != tmp_ && e.path().filename() != keep) names.push_back(e.path().filename());
    }
    return names;
  }
  // What is left in the temporary directory.
  std::vector<std::string> LeftInTmp() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path dir_;
  fs::path tmp_;
  std::optional<std::string> old_tmpdir_;
};

TEST_F(GeneratePDFTest, WritesExactlyThePathAndReplacesAFile) {
  const fs::path out = dir_ / "report";  // no extension added
  {
    std::ofstream old(out);
    old << "an older and longer report file";
  }
  ASSERT_TRUE(GeneratePDF("new", out, kEcho));
  EXPECT_EQ(Read(out), "new");
  EXPECT_THAT(Others("report"), ::testing::IsEmpty());
}

TEST_F(GeneratePDFTest, SavingFailures) {
  fs::create_directories(dir_ / "sub");
  const Status missing = GeneratePDF("x", dir_ / "missing" / "r.pdf", kEcho);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "saving PDF: creating temp file: createtemp " +
                                           (dir_ / "missing" / ".tmp-*").string() + ": no such file or directory");

  const Status directory = GeneratePDF("x", dir_ / "sub", kEcho);
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error().message(), "saving PDF: " + (dir_ / "sub").string() + ": not a regular file (directory)");
  EXPECT_THAT(Others("sub"), ::testing::IsEmpty());
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
}

TEST_F(GeneratePDFTest, ReadOnlyDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  fs::create_directories(dir_ / "ro");
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const Status s = GeneratePDF("x", dir_ / "ro" / "r.pdf", kEcho);
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message(),
            "saving PDF: creating temp file: createtemp " + (dir_ / "ro" / ".tmp-*").string() + ": permission denied");
}

TEST_F(GeneratePDFTest, WriterFailuresLeaveTheOldFile) {
  const fs::path out = dir_ / "r.pdf";
  {
    std::ofstream old(out);
    old << "old";
  }
  struct Case {
    PDFWriter writer;
    std::string message;
  };
  const Case cases[] = {
      {{"w", {"sh", "-c", "cat >/dev/null; echo ' ValueError: bad ' >&2; exit 1"}, milliseconds(10000)},
       "converting HTML to PDF: w exited with status 1: ValueError: bad"},
      {{"w", {"true"}, milliseconds(10000)}, "converting HTML to PDF: w exited with status 0"},
      {{"w", {"korvane-no-such-writer"}, milliseconds(10000)},
       "converting HTML to PDF: w: starting korvane-no-such-writer: No such file or directory"},
      {{"w", {"sleep", "30"}, milliseconds(100)},
       "converting HTML to PDF: report too large to convert: w: sleep did not finish within 100ms"},
      // -S leaves out the site packages, where WeasyPrint lives.
      {{"weasyprint", {"/usr/bin/python3", "-I", "-S", "-c", std::string(WeasyprintDriver())}, milliseconds(60000)},
       "converting HTML to PDF: weasyprint exited with status 1: not installed (No module named "
       "'weasyprint')"},
  };
  for (const Case& c : cases) {
    const Status s = GeneratePDF("<html></html>", out, c.writer);
    ASSERT_FALSE(s) << c.message;
    EXPECT_EQ(s.error().message(), c.message);
    EXPECT_EQ(Read(out), "old");
  }
  EXPECT_THAT(Others("r.pdf"), ::testing::IsEmpty());
}

// A listening socket on the loopback address that records whether anybody
// connected.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(fd_, 8), 0);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }
  bool Connected() const {
    const int c = accept(fd_, nullptr, nullptr);
    if (c >= 0) close(c);
    return c >= 0;
  }

 private:
  int fd_;
  int port_;
};

TEST_F(GeneratePDFTest, WeasyprintMakesAPdfAndFetchesNothing) {
  Listener server;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
  const std::string html = "<html><head><link rel=\"stylesheet\" href=\"" + url +
                           "/a.css\"></head><body><p>Hallo</p><img src=\"" + url +
                           "/x.png\"><img src=\"file:///etc/hostname\"></body></html>";
  const fs::path out = dir_ / "r.pdf";
  const Status s = GeneratePDF(html, out);
  ASSERT_TRUE(s) << s.error().message();
  EXPECT_EQ(Read(out).substr(0, 5), "%PDF-");
  EXPECT_FALSE(server.Connected());
}

// The driver, laying out in parts from `part_weight` on.
PDFWriter WeasyprintInParts(int part_weight) {
  PDFWriter writer = Weasyprint();
  writer.argv.push_back(std::to_string(part_weight));
  return writer;
}

// Under a tight address-space limit the real driver runs out of memory on a
// long page, and the error says so, whether it lays out the page whole or in
// parts.
TEST_F(GeneratePDFTest, WeasyprintOutOfMemoryNamesTheLimit) {
  std::string html = "<html><body>";
  for (int i = 0; i < 3000; ++i) html += "<p>Absatz " + std::to_string(i) + " mit etwas Text</p>";
  html += "</body></html>";
  for (PDFWriter writer : {Weasyprint(), WeasyprintInParts(10000)}) {
    writer.address_space = 150 << 20;
    const fs::path out = dir_ / "r.pdf";
    const Status s = GeneratePDF(html, out, writer);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message(),
              "converting HTML to PDF: report too large to convert: weasyprint exceeded its memory limit of 150 MiB");
    EXPECT_THAT(Others(), ::testing::IsEmpty());
    EXPECT_THAT(LeftInTmp(), ::testing::IsEmpty());
  }
}

std::string Utf8(const poppler::ustring& s) {
  const poppler::byte_array bytes = s.to_utf8();
  return {bytes.begin(), bytes.end()};
}

// What a reader sees of a PDF: its pages' text, metadata and outline.
struct Seen {
  std::vector<std::string> pages;
  std::string title, author;
  std::vector<std::string> outline;  // labels, indented by depth

  static Seen Of(const std::string& pdf) {
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    Seen seen;
    if (!doc) return seen;
    for (int i = 0; i < doc->pages(); ++i) {
      std::unique_ptr<poppler::page> page(doc->create_page(i));
      seen.pages.push_back(Utf8(page->text()));
    }
    seen.title = Utf8(doc->info_key("Title"));
    seen.author = Utf8(doc->info_key("Author"));
    std::unique_ptr<poppler::toc> toc(doc->create_toc());
    if (toc) seen.AddOutline(*toc->root(), "");
    return seen;
  }
  void AddOutline(const poppler::toc_item& item, const std::string& indent) {
    for (const poppler::toc_item* child : item.children()) {
      outline.push_back(indent + Utf8(child->title()));
      AddOutline(*child, indent + "  ");
    }
  }
};

// The page boxes of the report: a running title set by the main heading and
// left off the first page, and the page number of the page count.
std::string LongDocument() {
  std::string html =
      "<html><head><title>Langer Bericht</title><meta name=\"author\" content=\"Vestrel\"><style>"
      "@page { size: A4; @top-right { content: string(doctitle) }"
      " @bottom-center { content: \"Seite \" counter(page) \" von \" counter(pages) } }"
      "@page :first { @top-right { content: none } }"
      "h1 { string-set: doctitle \"Laufender Titel\" }"
      "</style></head><body><h1>Bericht</h1><h2>Erster Teil</h2>";
  for (int i = 0; i < 600; ++i) {
    if (i == 300) html += "<h2>Zweiter Teil</h2>";
    html += "<p>Absatz " + std::to_string(i) + " mit etwas Text</p>";
  }
  return html + "</body></html>";
}

// Where the driver cuts `html` into parts from `part_weight` on: the first
// unit of each part after the first (a unit is a child of the body, or a
// row of a table there). Fails the test, with the driver's reason, when it
// would lay the document out whole.
std::vector<int> PartStarts(const std::string& html, int part_weight) {
  std::vector<std::string> argv = Weasyprint().argv;
  argv.insert(argv.end(), {"--plan", std::to_string(part_weight)});
  StatusOr<process::Outcome> plan = process::Run(argv, html, {.time = std::chrono::seconds(60)});
  if (!plan || plan->exit_code != 0) {
    ADD_FAILURE() << "the driver did not plan: " << (plan ? plan->err : plan.error().message());
    return {};
  }
  // "[(0, 120), (120, 245), ...]", or "whole: why".
  std::vector<int> starts;
  for (std::size_t at = plan->out.find('('); at != std::string::npos; at = plan->out.find('(', at + 1)) {
    if (const int lo = std::stoi(plan->out.substr(at + 1)); lo > 0) starts.push_back(lo);
  }
  if (starts.empty()) ADD_FAILURE() << "laid out whole, not in parts: " << plan->out;
  return starts;
}

// The driver run by the system's Python as WeasyPrint() runs it, after
// `prelude` (Python code run first, in the same interpreter).
std::vector<std::string> DriverWith(const std::string& prelude) {
  std::vector<std::string> argv = Weasyprint().argv;
  argv.back() = prelude + "\n" + argv.back();
  return argv;
}

// The layout in parts reaches into WeasyPrint, so the driver lays out in
// parts only on the version it was written for: the installed one (or long
// reports would take one core without a word), and no other.
TEST_F(GeneratePDFTest, LaysOutInPartsOnTheInstalledWeasyprintOnly) {
  EXPECT_THAT(PartStarts(LongDocument(), 10000), ::testing::SizeIs(::testing::Gt(1u)));
  struct Case {
    std::string version;
    bool in_parts;
  };
  StatusOr<process::Outcome> installed =
      process::Run({"/usr/bin/python3", "-I", "-c", "import weasyprint; print(weasyprint.__version__)"}, "",
                   {.time = std::chrono::seconds(60)});
  ASSERT_TRUE(installed && installed->exit_code == 0);
  const std::string version(unicode::TrimSpace(installed->out));
  const std::string major = version.substr(0, version.find('.'));
  const Case cases[] = {
      {version, true},
      {major + ".99", true},
      {std::to_string(std::stoi(major) + 1) + ".0", false},
      {std::to_string(std::stoi(major) - 1) + "." + major, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = DriverWith("import weasyprint; weasyprint.__version__ = '" + c.version + "'");
    argv.insert(argv.end(), {"--plan", "10000"});
    StatusOr<process::Outcome> plan = process::Run(argv, LongDocument(), {.time = std::chrono::seconds(60)});
    ASSERT_TRUE(plan && plan->exit_code == 0) << c.version << ": " << (plan ? plan->err : plan.error().message());
    if (c.in_parts) {
      EXPECT_THAT(plan->out, StartsWith("[(0, ")) << c.version;
    } else {
      EXPECT_EQ(plan->out, "whole: WeasyPrint " + c.version + " is not " + major + ".x\n") << c.version;
    }
  }
}

// A long document laid out in parts reads as one: every paragraph once and
// in order, the page boxes counting through the whole, the first part's
// metadata and one outline of all headings. Each part starts on a page of
// its own.
TEST_F(GeneratePDFTest, WeasyprintLaysOutALongDocumentInParts) {
  const std::string html = LongDocument();
  const fs::path whole_path = dir_ / "whole.pdf", parts_path = dir_ / "parts.pdf";
  const Status whole_made = GeneratePDF(html, whole_path);
  ASSERT_TRUE(whole_made) << whole_made.error().message();
  const Status parts_made = GeneratePDF(html, parts_path, WeasyprintInParts(10000));
  ASSERT_TRUE(parts_made) << parts_made.error().message();
  const Seen whole = Seen::Of(Read(whole_path)), parts = Seen::Of(Read(parts_path));

  // The units are the title, the first heading, paragraphs 0 to 299, the
  // second heading and paragraphs 300 to 599.
  const auto unit_text = [](int unit) {
    if (unit == 302) return std::string("Zweiter Teil");
    return "Absatz " + std::to_string(unit < 302 ? unit - 2 : unit - 3) + " mit";
  };
  const auto page_of = [&parts](const std::string& text) {
    for (std::size_t i = 0; i < parts.pages.size(); ++i) {
      if (parts.pages[i].find(text) != std::string::npos) return i;
    }
    return parts.pages.size();
  };
  for (const int start : PartStarts(html, 10000)) {
    EXPECT_LT(page_of(unit_text(start - 1)), page_of(unit_text(start))) << "part from unit " << start;
  }

  for (const Seen* seen : {&whole, &parts}) {
    const size_t count = seen->pages.size();
    ASSERT_GT(count, 2u);
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      const std::string& page = seen->pages[i];
      EXPECT_THAT(page, HasSubstr("Seite " + std::to_string(i + 1) + " von " + std::to_string(count)));
      EXPECT_EQ(page.find("Laufender Titel") != std::string::npos, i > 0) << "page " << i + 1;
      text += page;
    }
    size_t at = 0;
    for (int i = 0; i < 600; ++i) {
      const std::string paragraph = "Absatz " + std::to_string(i) + " mit";
      const size_t found = text.find(paragraph, at);
      ASSERT_NE(found, std::string::npos) << paragraph;
      EXPECT_EQ(text.find(paragraph, found + 1), std::string::npos) << paragraph;
      at = found;
    }
    EXPECT_EQ(seen->title, "Langer Bericht");
    EXPECT_EQ(seen->author, "Vestrel");
    EXPECT_THAT(seen->outline, ::testing::ElementsAre("Bericht", "  Erster Teil", "  Zweiter Teil"));
  }
}

// The first `n` of the CPUs in `allowed` (all of them when there are fewer).
cpu_set_t FirstCpus(const cpu_set_t& allowed, int n) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&set) < n; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &set);
  }
  return set;
}

// A report laid out in parts has the same pages on one core as on four:
// the parts depend on the findings alone. Nothing is left in the temporary
// directory.
TEST_F(GeneratePDFTest, ReportInPartsIsTheSameOnOneCoreAndOnFour) {
  std::vector<scanner::Finding> findings;
  for (int i = 0; i < 300; ++i) {
    scanner::Finding f;
    f.RuleID = f.ScannerID = scanner::SharedString(std::string(i % 2 ? "em-dash" : "chatbot-phrases"));
    f.DescriptionKey = scanner::SharedString("no-such-key");
    f.Confidence = static_cast<scanner::Confidence>(i * 3 / 300);
    // Cards and rows of different heights, so that pages hold more or
    // fewer of them.
    f.Description = "Befund " + std::to_string(i + 1);
    for (int w = 0; w < i % 37; ++w) f.Description += " weiter";
    f.TextFragment = "Stelle " + std::to_string(i + 1);
    f.Page = i / 20;
    f.Heading = scanner::SharedString(i % 5 ? "Kapitel " + std::to_string(i / 100) : "");
    findings.push_back(f);
  }
  // Built at one time, so that the first page is the same too.
  const ReportData data =
      BuildReportData(findings, {}, "essay.md", locale::Get("de"), std::chrono::system_clock::from_time_t(1797411959));
  const StatusOr<std::string> html = RenderHTML(data);
  ASSERT_TRUE(html) << html.error().message();
  constexpr int kPartWeight = 60000;
  ASSERT_THAT(PartStarts(*html, kPartWeight), ::testing::SizeIs(::testing::Gt(2u)));

  const fs::path out = dir_ / "r.pdf";
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<std::string> pages[2];
  for (int run = 0; run < 2; ++run) {
    const cpu_set_t cpus = FirstCpus(allowed, run == 0 ? 1 : 4);
    ASSERT_EQ(sched_setaffinity(0, sizeof cpus, &cpus), 0);
    const Status s = GeneratePDF(*html, out, WeasyprintInParts(kPartWeight));
    sched_setaffinity(0, sizeof allowed, &allowed);
    ASSERT_TRUE(s) << s.error().message();
    EXPECT_THAT(LeftInTmp(), ::testing::IsEmpty());
    pages[run] = Seen::Of(Read(out)).pages;
  }
  ASSERT_GT(pages[0].size(), 20u);
  EXPECT_EQ(pages[0].size(), pages[1].size());
  EXPECT_TRUE(pages[0] == pages[1]);
}

}  // namespace
}  // namespace korvane::report
