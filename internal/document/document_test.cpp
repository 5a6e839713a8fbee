/*
 * Tests Load, first through LoadWith with a fake facility that answers from a queue and records
 * each call's path and settings, then through the real extractor on generated PDFs and
 * pandoc-converted files. The fake tests cover the exact error texts, the rule that path failures
 * never reach the facility, the settings sent, the log lines, umlaut composition and the OCR
 * fallback. The real tests cover marker placement at page starts, composition, repair by OCR, DOCX
 * formatting and cancellation.
 */
#include "internal/document/document.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "internal/document/internal.h"
#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/log_capture.h"
#include "internal/document/testing/pdf_writer.h"

namespace korvane::document {
namespace {

using extract::testing::MakePdf;
using extract::testing::PdfPage;
using extract::testing::ScopedLogCapture;
using extract::testing::ScratchDir;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// A facility that answers from a queue and records what it was asked.
class FakeFacility {
 public:
  void Answer(StatusOr<extract::ExtractionResult> r) { answers_.push_back(std::move(r)); }
  // The lambda captures this, so the FakeFacility must outlive every Extractor it hands out. Each
  // call is recorded before the queue is consulted, and an empty queue fails with "no answer
  // left", so an extra call shows up.
  Extractor AsExtractor() {
    return [this](const Context&, const std::string& path,
                  const extract::Settings& s) -> StatusOr<extract::ExtractionResult> {
      calls_.push_back({path, s});
      if (answers_.empty()) return Fail("no answer left");
      // The answer is copied and then removed from the front, which gives first-in, first-out
      // order.
      auto r = answers_.front();
      answers_.erase(answers_.begin());
      return r;
    };
  }
  struct Call {
    std::string path;
    extract::Settings settings;
  };
  const std::vector<Call>& calls() const { return calls_; }

 private:
  std::vector<StatusOr<extract::ExtractionResult>> answers_;
  std::vector<Call> calls_;
};

// Aggregate order is content, mime type, pages, and the mime type defaults to "application/pdf".
extract::ExtractionResult Layer(std::string content, std::vector<extract::Page> pages = {},
                                std::string mime = "application/pdf") {
  return {std::move(content), std::move(mime), std::move(pages)};
}

class LoadTest : public ::testing::Test {
 protected:
  // Each call wraps the same fake_, so queued answers and recorded calls carry over between loads
  // within one test.
  StatusOr<Document> LoadFake(const std::string& path, const std::string& language, bool force) {
    return LoadWith(fake_.AsExtractor(), Context::Background(), path, language, force);
  }
  ScratchDir dir_;
  FakeFacility fake_;
};

TEST_F(LoadTest, MissingPathFailsBeforeTheFacility) {
  // nope.pdf is never written, so stat fails with ENOENT and the facility is never called.
  auto r = LoadFake(dir_.File("nope.pdf"), "deu", false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "cannot access document: stat " + dir_.File("nope.pdf") + ": No such file or directory");
  EXPECT_TRUE(fake_.calls().empty());
  // The three-argument constructor keeps the embedded NUL, which a C-string literal alone would
  // cut at "a", so the NUL guard in Stat is reached.
  r = LoadFake(std::string("a\0b", 3), "deu", false);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message(), StartsWith("cannot access document: "));
}

// As root every file is readable, so the check runs as "nobody" then.
TEST_F(LoadTest, UnreadableFileFailsWithTheSystemsReason) {
  const std::string path = dir_.Write("secret.md", "Hallo");
  // Mode 0 makes the file unreadable, and mode 0755 on the directory keeps it searchable, so stat
  // succeeds but open fails.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  const std::string expected = "cannot access document: open " + path + ": Permission denied";
  auto load = [&] {
    auto r = LoadFake(path, "deu", false);
    return !r && r.error().message() == expected && fake_.calls().empty();
  };
  // A non-root user meets the permission check directly.
  if (geteuid() != 0) {
    EXPECT_TRUE(load());
    return;
  }
  const pid_t pid = fork();
  // Groups and gid are dropped before uid, since once the uid is 65534 the other calls would be
  // refused. The child reports through its exit status, because its gtest expectations never reach
  // the parent. _exit skips the atexit handlers and stdio flushing inherited from the parent.
  if (pid == 0) _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 && load() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "expected: " << expected;
}

TEST_F(LoadTest, DirectoryFailsWithThePathUnchanged) {
  // A trailing "/./" shows that the message repeats the path as passed, without normalizing it.
  std::string path = dir_.path() + "/./";
  auto r = LoadFake(path, "deu", false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "path is a directory, not a file: " + path);
  EXPECT_TRUE(fake_.calls().empty());
}

TEST_F(LoadTest, SettingsSentToTheFacility) {
  std::string path = dir_.Write("a.pdf", "x");
  // An empty layer is enough, because only the settings of the single call are inspected.
  fake_.Answer(Layer(""));
  ASSERT_TRUE(LoadFake(path, "de", false));
  ASSERT_EQ(fake_.calls().size(), 1u);
  const extract::Settings& s = fake_.calls()[0].settings;
  EXPECT_EQ(s.output_format, "markdown");
  EXPECT_FALSE(s.use_cache);
  ASSERT_TRUE(s.pages);
  EXPECT_TRUE(s.pages->insert_page_markers);
  EXPECT_EQ(s.pages->marker_template, "<!-- page {page_num} -->");
  ASSERT_TRUE(s.ocr);
  EXPECT_EQ(s.ocr->language, "de");
  EXPECT_EQ(s.ocr->backend, "paddleocr");
  ASSERT_TRUE(s.ocr->tesseract && s.ocr->tesseract->preprocessing);
  EXPECT_TRUE(s.ocr->tesseract->preprocessing->auto_rotate);
  EXPECT_TRUE(s.ocr->tesseract->preprocessing->deskew);
  ASSERT_TRUE(s.post_processing);
  EXPECT_TRUE(s.post_processing->enabled);
  // When OCR is not forced the optional stays empty rather than holding false.
  EXPECT_FALSE(s.force_ocr.has_value());
}

TEST_F(LoadTest, IntactLayerGetsOurMarkers) {
  std::string path = dir_.Write("a.pdf", "x");
  // The same file is reached through "/../<dir>/a.pdf", and Path must come back in this form, not
  // resolved.
  std::string relative = dir_.path() + "/../" + std::filesystem::path(dir_.path()).filename().string() + "/a.pdf";
  fake_.Answer(
      Layer("<!-- page 1 -->\n\nEins\n\n<!-- page 2 -->\n\nZwei\n", {{1, "Eins"}, {2, "Zwei"}}, "application/x-test"));
  ScopedLogCapture log;
  auto r = LoadFake(relative, "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->Path, relative);
  EXPECT_EQ(r->MimeType, "application/x-test");
  // Worked offsets: "<!-- page 1 -->" is 15 bytes, and with "\n\n" after it "Eins" starts at 17.
  // Past "Eins\n\n" and the second marker, "Zwei" starts at 40, and the whole content is 45 bytes.
  // Each page gets its inserted marker right before its content.
  EXPECT_EQ(r->Text, "<!-- page 1 -->\n\n<!-- page 1 -->\nEins\n\n<!-- page 2 -->\n\n<!-- page 2 -->\nZwei\n");
  EXPECT_THAT(
      log.lines(),
      ElementsAre("DEBUG checking document path path=" + relative,
                  "DEBUG extracting document text path=" + relative + " size=1", "INFO trying embedded text extraction",
                  "INFO embedded text layer is intact, using it directly characters=45",
                  "DEBUG page boundary found page=1 offset=17", "DEBUG page boundary found page=2 offset=40",
                  "INFO injecting page markers into embedded text pages_total=2 pages_found=2"));
}

TEST_F(LoadTest, EmptyLayerIsIntact) {
  std::string path = dir_.Write("a.pdf", "x");
  // Empty content holds no mark, so it is kept after one call, with nothing composed and no OCR.
  fake_.Answer(Layer(""));
  auto r = LoadFake(path, "deu", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Text, "");
  EXPECT_EQ(fake_.calls().size(), 1u);
}

// Letters and their diaereses are composed in the text and in every page,
// so each page is still found; a diaeresis that is a symbol stays.
TEST_F(LoadTest, DecomposedUmlautsAreComposedWithoutOcr) {
  std::string path = dir_.Write("a.pdf", "x");
  // Page 1 has a combining mark after U and a lone symbol. Page 2 has a spacing mark before its
  // vowel. Each page record begins with its own marker line.
  const std::string page1 = "<!-- page 1 -->\n\nU\u0308ber das Zeichen \u00A8";
  const std::string page2 = "<!-- page 2 -->\n\nf\u00A8ur alle";
  fake_.Answer(Layer(page1 + "\n\n" + page2 + "\n", {{1, page1}, {2, page2}}));
  ScopedLogCapture log;
  auto r = LoadFake(path, "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  // Here the page content starts with the facility's marker, so the inserted marker lands just
  // before it. The 66 characters are bytes of the composed text: 39 for page 1 with its "\n\n" (Ü
  // and ¨ are 2 bytes each), plus 27 for page 2 and its final newline.
  EXPECT_EQ(r->Text,
            "<!-- page 1 -->\n<!-- page 1 -->\n\nÜber das Zeichen \u00A8\n\n"
            "<!-- page 2 -->\n<!-- page 2 -->\n\nfür alle\n");
  EXPECT_EQ(fake_.calls().size(), 1u);
  EXPECT_THAT(log.lines(), testing::IsSupersetOf({"INFO decomposed umlauts composed in the embedded text layer "
                                                  "combining_diaeresis_count=1 standalone_diaeresis_count=1",
                                                  "INFO embedded text layer is intact, using it directly characters=66",
                                                  "INFO injecting page markers into embedded text pages_total=2 "
                                                  "pages_found=2"}));
}

// A layer of symbols only was never damaged: nothing composed, nothing said.
TEST_F(LoadTest, DiaeresisSymbolsAreNoDamage) {
  std::string path = dir_.Write("a.pdf", "x");
  fake_.Answer(Layer("Das Zeichen \u00A8 heisst Trema."));
  ScopedLogCapture log;
  auto r = LoadFake(path, "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->Text, "Das Zeichen \u00A8 heisst Trema.");
  // With zero marks composed, no "composed" line may appear in the log.
  EXPECT_THAT(log.lines(), Not(testing::Contains(HasSubstr("composed"))));
}

TEST_F(LoadTest, UnrepairableDiaeresesLeadToOcrWhoseTextIsKept) {
  std::string path = dir_.Write("a.pdf", "x");
  for (const char* broken : {"M\u00A8tter", "scho\u0308n und u \u0308ber \u00A8"}) {
    FakeFacility fake;
    fake.Answer(Layer(broken, {{1, broken}}, "first/type"));
    fake.Answer(Layer("<!-- page 1 -->\n\nOCR mit u\u0308", {{1, "ignored"}}, "ocr/type"));
    ScopedLogCapture log;
    auto r = LoadWith(fake.AsExtractor(), Context::Background(), path, "eng", false);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->Text, "<!-- page 1 -->\n\nOCR mit u\u0308");
    EXPECT_EQ(r->MimeType, "ocr/type");
    ASSERT_EQ(fake.calls().size(), 2u);
    EXPECT_FALSE(fake.calls()[0].settings.force_ocr.has_value());
    EXPECT_EQ(fake.calls()[1].settings.force_ocr, true);
    EXPECT_EQ(fake.calls()[1].settings.ocr->language, "eng");
    std::vector<std::string> lines = log.lines();
    // Five lines: two DEBUG path lines, the embedded attempt, the broken-layer notice and the OCR
    // completion. characters=28 is 17 marker bytes, then 9 for "OCR mit u", then 2 for U+0308.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_THAT(lines[3], StartsWith("INFO broken text layer detected (decomposed umlauts), re-extracting with OCR "
                                     "combining_diaeresis_count="));
    EXPECT_THAT(lines[4], StartsWith("DEBUG OCR extraction complete characters=28 mime_type=ocr/type"));
  }
}

// The counts of the broken layer are those of the text as it came, the
// marks that could be composed included.
TEST_F(LoadTest, DiaeresisCounts) {
  std::string path = dir_.Write("a.pdf", "x");
  // No pages are given, and the second answer is the OCR reply. Only the first layer is counted.
  fake_.Answer(Layer("a\u0308 o\u0308 \u00A8 x\u00A8", {}));
  fake_.Answer(Layer("ok"));
  ScopedLogCapture log;
  ASSERT_TRUE(LoadFake(path, "deu", false));
  EXPECT_THAT(log.lines(),
              testing::Contains("INFO broken text layer detected (decomposed umlauts), re-extracting with OCR "
                                "combining_diaeresis_count=2 standalone_diaeresis_count=2"));
}

TEST_F(LoadTest, ForcedOcrRunsOnceAndInsertsNothing) {
  std::string path = dir_.Write("a.pdf", "x");
  // Forced OCR makes one call and returns the content as is, with no marker injected even though a
  // page record exists.
  fake_.Answer(Layer("Seite eins", {{1, "Seite eins"}}));
  ScopedLogCapture log;
  auto r = LoadFake(path, "deu", true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Text, "Seite eins");
  ASSERT_EQ(fake_.calls().size(), 1u);
  EXPECT_EQ(fake_.calls()[0].settings.force_ocr, true);
  // Index 2 follows the two DEBUG lines of the path check.
  EXPECT_EQ(log.lines()[2], "INFO force-OCR enabled, skipping embedded text layer");
}

TEST_F(LoadTest, FacilityFailuresAreWrappedWithoutFallback) {
  std::string path = dir_.Write("a.pdf", "x");
  // A failure of the embedded attempt ends the load, with no OCR retry.
  fake_.Answer(Fail("boom"));
  auto r = LoadFake(path, "deu", false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "extracting document text: boom");
  EXPECT_EQ(fake_.calls().size(), 1u);

  FakeFacility fake;
  // A broken layer leads to an OCR call whose failure is wrapped once, exactly like a first-call
  // failure.
  fake.Answer(Layer("x\u00A8"));
  fake.Answer(Fail("ocr down"));
  r = LoadWith(fake.AsExtractor(), Context::Background(), path, "deu", false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "extracting document text: ocr down");
}

// Through the real facility.
class LoadDocumentTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
};

// Each page's marker stands where the page begins, also when its first
// line (a page number at the top) occurs earlier in the text.
TEST_F(LoadDocumentTest, PdfHasMarkersAtPageStarts) {
  // The top-right run is each page's number. Page 2's first line "2" already occurs on page 1, in
  // "2011" and "2 Bäume", so finding that page's start relies on the page record beginning with
  // its own marker.
  std::string pdf = dir_.Write(
      "two.pdf", MakePdf({PdfPage{.runs = {{.x = 500, .y = 40, .text = "1"},
                                           {.y = 80, .size = 20, .bold = true, .text = "Kapitel eins"},
                                           {.y = 120, .text = "Im Jahr 2011 gab es 2 Bäume."}}},
                          PdfPage{.runs = {{.x = 500, .y = 40, .text = "2"}, {.y = 80, .text = "Zweite Seite."}}}}));
  auto r = Load(Context::Background(), pdf, "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->MimeType, "application/pdf");
  // The expected text shows the larger bold run as a "#" heading and each page marker twice.
  EXPECT_EQ(r->Text,
            "<!-- page 1 -->\n<!-- page 1 -->\n\n1\n\n# Kapitel eins\n\nIm Jahr 2011 gab es 2 Bäume.\n\n"
            "<!-- page 2 -->\n<!-- page 2 -->\n\n2\n\nZweite Seite.\n");
}

// A one-line PDF whose text layer gives its umlauts as `umlauts` says.
std::string GreetingPdf(const ScratchDir& dir, extract::testing::UmlautLayer umlauts) {
  // A single 360 by 100 page, whose layer spells the umlauts as the UmlautLayer value chooses.
  return dir.Write(
      "greeting.pdf",
      MakePdf({PdfPage{.runs = {{.x = 30, .y = 60, .size = 30, .text = "Schöne Grüße"}}, .width = 360, .height = 100}},
              {.umlauts = umlauts}));
}

TEST_F(LoadDocumentTest, DecomposedTextLayerIsComposed) {
  // A decomposed layer is expected to be composed without OCR, keeping the doubled marker of an
  // embedded layer.
  auto r = Load(Context::Background(), GreetingPdf(dir_, extract::testing::UmlautLayer::kDecomposed), "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->Text, "<!-- page 1 -->\n<!-- page 1 -->\n\nSchöne Grüße\n");
}

TEST_F(LoadDocumentTest, DamagedTextLayerIsReadAgainByOcr) {
  auto r = Load(Context::Background(), GreetingPdf(dir_, extract::testing::UmlautLayer::kDiaeresisOnly), "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  // OCR output is checked only loosely: the marker first, the words with their umlauts, and no
  // spacing diaeresis left.
  EXPECT_THAT(r->Text, AllOf(StartsWith("<!-- page 1 -->\n\n"), HasSubstr("Schöne Grüße"), Not(HasSubstr("\u00A8"))));
}

TEST_F(LoadDocumentTest, DocxKeepsHeadingsBoldAndEmDash) {
  std::string md = dir_.Write("in.md", "# Überblick\n\nDas ist **wichtig** — sehr.\n");
  // The DOCX is made by pandoc from Markdown, so the test depends on pandoc being present.
  ASSERT_TRUE(extract::testing::ConvertWithPandoc(md, dir_.File("a.docx")));
  auto r = Load(Context::Background(), dir_.File("a.docx"), "deu", false);
  ASSERT_TRUE(r) << r.error().message();
  // No page markers appear, since this reader's result has no page records to mark.
  EXPECT_EQ(r->Text, "# Überblick\n\nDas ist **wichtig** — sehr.\n");
  EXPECT_EQ(r->MimeType, "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
}

TEST_F(LoadDocumentTest, CancelledContext) {
  std::string md = dir_.Write("a.md", "x");
  // The context is cancelled before Load, so Extract refuses it before reading anything. The
  // kCanceled kind survives the "extracting document text" wrapping.
  auto [ctx, cancel] = Context::WithCancel(Context::Background());
  cancel();
  auto r = Load(ctx, md, "deu", false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "extracting document text: context canceled");
  EXPECT_TRUE(Is(r.error(), kCanceled));
}

}  // namespace
}  // namespace korvane::document
