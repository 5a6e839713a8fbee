// End-to-end tests of the bounds on hostile and careless input: documents
// made to take gigabytes or hours, a process that may have hardly any
// memory or threads, and a report path that names the program itself, each
// stopped with an error line that names the cause, exit code 1 and nothing
// left in the temporary directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "internal/document/testing/pdf_writer.h"
#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "internal/platform/limits/limits.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const std::string kSentence = "Ein Satz — mit Strich.\n";

// The text of the run under a memory limit: 30 MiB, all findings.
std::string MemoryLimitedText() {
  std::string text;
  while (text.size() < 30 * limits::kMiB) text += kSentence;
  return text;
}

// Appends text to a file on a thread of its own until destroyed, at some
// 60 MB/s: the file is never done while korvane reads it.
class GrowingFile {
 public:
  explicit GrowingFile(const fs::path& path) : thread_([this, path] { Grow(path); }) {}
  ~GrowingFile() {
    stop_ = true;
    thread_.join();
  }

  // Waits until the file holds more than `bytes`.
  void WaitBeyond(std::uint64_t bytes) const {
    while (written_.load() <= bytes) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  void Grow(const fs::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    std::string block;
    while (block.size() < (1 << 16)) block += kSentence;
    while (!stop_) {
      out.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
      written_ += block.size();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> written_{0};
  std::thread thread_;
};

// A PDF of one page whose content stream inflates to `bytes` of text
// operators, 1.5 MB on disk for 200 MB. The same words drawn over each
// other would be merged: the block sets one on each of 900 places, and is
// short enough to repeat within deflate's window.
std::string PdfBomb(std::uint64_t bytes) {
  std::string block;
  for (int y = 10; y < 190; y += 6) {
    for (int x = 5; x < 185; x += 6)
      block += "1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (Wort) Tj\n";
  }
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  std::string stream;
  char out[1 << 16];
  const std::string start = "BT /F1 4 Tf\n", end = "ET\n";
  for (std::uint64_t done = 0; done < bytes; done += block.size()) {
    std::string in = (done == 0 ? start : "") + block + (done + block.size() >= bytes ? end : "");
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    const int flush = done + block.size() >= bytes ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      stream.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
      ">>",
      "<< /Length " + std::to_string(stream.size()) + " /Filter /FlateDecode >>\nstream\n" + stream + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  return extract::testing::PdfOfObjects(objects);
}

std::string Deflate(const std::string& in) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
            static_cast<uLong>(in.size()), Z_BEST_COMPRESSION);
  out.resize(size);
  return out;
}

// A zlib stream of `chunks` MiB of zero bytes, made without compressing
// them all: after a full flush every MiB compresses to the same bytes.
std::string DeflatedZeros(std::uint64_t chunks) {
  const std::string chunk(limits::kMiB, '\0');
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  auto put = [&](std::size_t bytes, int flush) {
    std::string out(2 * limits::kMiB, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = static_cast<uInt>(bytes);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  const std::string first = put(chunk.size(), Z_FULL_FLUSH);  // the header, then a chunk
  const std::string again = put(chunk.size(), Z_FULL_FLUSH);
  std::string end = put(0, Z_FINISH);
  deflateEnd(&z);
  std::string stream = first;
  for (std::uint64_t i = 1; i < chunks; ++i) stream += again;
  // The checksum, of all the zeros: Adler-32 of n zero bytes is n mod 65521
  // in its upper half and 1 in its lower.
  const std::uint32_t adler = static_cast<std::uint32_t>((chunks * limits::kMiB) % 65521) << 16 | 1;
  for (int i = 0; i < 4; ++i) end[end.size() - 4 + i] = static_cast<char>(adler >> (24 - 8 * i));
  return stream + end;
}

// One page that shows one black-and-white image of 2^19 by 2^19 pixels,
// twice deflated: some 80 KB that poppler decodes for minutes.
std::string PdfImageBomb() {
  constexpr std::uint64_t kSide = std::uint64_t{1} << 19;
  const std::string image = Deflate(DeflatedZeros(kSide / 8 * kSide / limits::kMiB));
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 "
      "0 R >>",
      "<< /Length 31 >>\nstream\nq 595 0 0 842 0 0 cm /Im1 Do Q\nendstream",
      "<< /Type /XObject /Subtype /Image /Width " + std::to_string(kSide) + " /Height " + std::to_string(kSide) +
          " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter [/FlateDecode /FlateDecode] /Length " +
          std::to_string(image.size()) + " >>\nstream\n" + image + "\nendstream",
  };
  return extract::testing::PdfOfObjects(objects);
}

// The output of a load that fails with `cause` for `document`.
std::function<std::string(const Messages&)> LoadFails(const std::string& document, const std::string& cause) {
  return [=](const Messages& m) {
    return Banner(m) + ErrorLine(m.SpinnerLoadFailed) +
           ErrorLine(m.ErrWrapLoadingDocument + ": extracting document text: " + document + ": " + cause);
  };
}

const std::string kTooManyOcrPages = "too many pages for OCR (" + std::to_string(limits::kMaxOcrPages + 1) +
                                     ", at most " + std::to_string(limits::kMaxOcrPages) + ")";

const std::string kTextTooLarge =
    "the text file is too large to analyse (more than " + limits::DescribeBytes(limits::kTextFileBytes) + ")";

// The output of a run whose report path names the program itself.
std::function<std::string(const Messages&)> ReportRefused(const std::string& report) {
  return [=](const Messages& m) { return ErrorLine(format::Sprintf(m.ReportOverwritesProgram, {report})); };
}

struct BoundCase {
  std::string name;
  // Prepares the work directory and runs korvane; none when the case
  // cannot run in this build.
  std::function<std::optional<Outcome>(const Sandbox&)> run;
  std::function<std::string(const Messages&)> out;  // the whole standard output
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

const BoundCase kCases[] = {
    // 2 GiB by its size, a few bytes on disk: text, then a hole.
    {"SparseTextFile",
     [](const Sandbox& s) -> std::optional<Outcome> {
       WriteText(s.work() / "sparse.md", "# Titel\n\n" + kSentence);
       fs::resize_file(s.work() / "sparse.md", std::uint64_t{2} << 30);
       return s.Korvane({"sparse.md"});
     },
     LoadFails("sparse.md", kTextTooLarge)},
    // Another process keeps appending while korvane reads.
    {"GrowingTextFile",
     [](const Sandbox& s) -> std::optional<Outcome> {
       GrowingFile growing(s.work() / "growing.md");
       growing.WaitBeyond(limits::kTextFileBytes);
       return s.Korvane({"growing.md"});
     },
     LoadFails("growing.md", kTextTooLarge)},
    // One page whose text operators inflate to 200 MB: poppler would hold
    // gigabytes of words.
    {"PdfDecompressionBomb",
     [](const Sandbox& s) -> std::optional<Outcome> {
       if (kSanitized) return std::nullopt;
       WriteText(s.work() / "bomb.pdf", PdfBomb(200 * limits::kMiB));
       return s.Korvane({"bomb.pdf"});
     },
     LoadFails("bomb.pdf",
               "the PDF needs more than " + limits::DescribeBytes(limits::kPdfReadMemory) + " of memory to read")},
    // A 16 KB DOCX whose table has 5000 rows and one cell of 20 KB: pandoc
    // pads every row to the widest cell, some 100 MB of Markdown. Made
    // with `pandoc -f html -t docx` from a table of 5000 rows "a | b", the
    // first with "wort " 4000 times in its second cell.
    {"DocxThatConvertsToTooMuchText",
     [](const Sandbox& s) -> std::optional<Outcome> {
       s.CopyFixture("wide-table.docx", "wide-table.docx");
       return s.Korvane({"wide-table.docx"});
     },
     LoadFails("wide-table.docx", "the document's text is too large to analyse (more than " +
                                      limits::DescribeBytes(limits::kTextFileBytes) + ")")},
    // A page without text whose image takes minutes to render for OCR.
    {"PdfImageBomb",
     [](const Sandbox& s) -> std::optional<Outcome> {
       WriteText(s.work() / "bomb.pdf", PdfImageBomb());
       return s.Korvane({"bomb.pdf"});
     },
     LoadFails("bomb.pdf",
               "page 1 takes longer than " + std::to_string(limits::kPdfRenderTime.count()) + " s to render for OCR")},
    // Blank pages have no text layer: OCR would read every one, so they
    // are refused before the first.
    {"ManyPagesForOcr",
     [](const Sandbox& s) -> std::optional<Outcome> {
       WriteText(s.work() / "scans.pdf", extract::testing::MakePdf(std::vector<extract::testing::PdfPage>(
                                             limits::kMaxOcrPages + 1, {.width = 72, .height = 72})));
       return s.Korvane({"scans.pdf"});
     },
     LoadFails("scans.pdf", kTooManyOcrPages)},
    // A school's server may bound each process's memory: 30 MiB of text
    // full of findings need more than 390 MiB to analyse.
    {"ProcessMemoryLimit",
     [](const Sandbox& s) -> std::optional<Outcome> {
       if (kSanitized) return std::nullopt;
       WriteText(s.work() / "big.md", MemoryLimitedText());
       return s.KorvaneUnderLimits(8192, 400000, {"big.md"});
     },
     [](const Messages& m) {
       return Banner(m) +
              SuccessLine(format::Sprintf(m.SpinnerLoadSuccess,
                                          {static_cast<std::int64_t>(MemoryLimitedText().size()), "text/markdown"})) +
              ErrorLine(m.OutOfMemory);
     }},
    // Stacks larger than all the memory allowed: not even the thread that
    // waits for Ctrl-C can start.
    {"NoRoomForAnyThread",
     [](const Sandbox& s) -> std::optional<Outcome> {
       if (kSanitized) return std::nullopt;
       WriteText(s.work() / "essay.md", kSentence);
       return s.KorvaneUnderLimits(7000000, 6000000, {"essay.md"});
     },
     [](const Messages&) {
       return ErrorLine("starting the thread that waits for signals: Resource temporarily unavailable");
     }},
    // The program that runs (a copy: were it not refused, the report would
    // replace the build's binary), by its path and through a link.
    {"ReportOverTheProgram",
     [](const Sandbox& s) -> std::optional<Outcome> {
       WriteText(s.work() / "essay.md", kSentence);
       return s.Tool({s.KorvaneCopy().string(), "essay.md", "-r", "../bin/korvane"});
     },
     ReportRefused("../bin/korvane")},
    {"ReportIsALinkToTheProgram",
     [](const Sandbox& s) -> std::optional<Outcome> {
       WriteText(s.work() / "essay.md", kSentence);
       fs::create_symlink(s.KorvaneCopy(), s.work() / "report.pdf");
       return s.Tool({s.KorvaneCopy().string(), "essay.md", "-r", "report.pdf"});
     },
     ReportRefused("report.pdf")},
};

class BoundTest : public KorvaneTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTest, StopsWithTheCauseAndLeavesNothing) {
  const BoundCase& c = GetParam();
  const std::optional<Outcome> ran = c.run(sandbox_);
  if (!ran) GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
  const Outcome& run = *ran;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, c.out(locale::Get("en")));
  EXPECT_EQ(run.err, "");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(sandbox_.tmp())) left.push_back(entry.path().filename());
  EXPECT_THAT(left, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(E2E, BoundTest, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// A school's server may set lower limits than ours for every process: the
// helpers get those (the smaller of both), and the scan and its report go
// on as without them.
TEST_F(KorvaneTest, LowerInheritedLimitsHoldForTheHelpers) {
  if (kSanitized) GTEST_SKIP() << "a memory limit cannot hold under a sanitizer";
  const struct {
    std::string ulimit;  // as `ulimit` takes it, in KiB
    std::vector<std::string> args;
  } cases[] = {
      // Below WeasyPrint's address space.
      {"-v 1953125", {"-r", "report.pdf", (SourceDir() / "samples/aufsatz.md").string()}},
      // Below the PDF reader's data.
      {"-d 390625", {(SourceDir() / "samples/aufsatz.pdf").string()}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {"sh", "-c", "ulimit " + c.ulimit + " && exec \"$0\" \"$@\"",
                                     KorvaneBinary().string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Outcome run = sandbox_.Tool(argv);
    EXPECT_EQ(run.exit_code, 0) << c.ulimit << ": " << run.out;
    EXPECT_THAT(run.out, HasSubstr("Match:")) << c.ulimit;
  }
  EXPECT_TRUE(ReadFile(sandbox_.work() / "report.pdf").starts_with("%PDF-"));
}

// Room for the signal thread and a scanner or two, not for one per
// scanner: the scanners share the threads there are, every one of them
// runs, and a text without findings is called clean as without the limits.
TEST_F(KorvaneTest, ScannersShortOfThreadsAllRun) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit cannot hold under a sanitizer";
  sandbox_.CopyFixture("clean.md", "clean.md");
  const Outcome limited = sandbox_.KorvaneUnderLimits(2000000, 5000000, {"clean.md"});
  EXPECT_EQ(limited.exit_code, 0);
  EXPECT_THAT(limited.err, Not(HasSubstr("msg=\"scanner failed\""))) << limited.err;
  const Outcome free = sandbox_.Korvane({"clean.md"});
  EXPECT_EQ(limited.out, free.out);
  EXPECT_THAT(free.out, HasSubstr(locale::Get("en").ResultClean));
}

}  // namespace
}  // namespace korvane::e2e
