#include "cmd/korvane/output.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <utility>

#include "cmd/korvane/holding_spinner.h"
#include "internal/platform/format/format.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/term/box.h"
#include "internal/platform/term/output.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/term/style.h"
#include "internal/platform/term/visible.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/platform/workers/cpus.h"
#include "internal/platform/workers/workers.h"
#include "internal/report/report.h"
#include "internal/scanner/textutil/page_markers.h"

namespace korvane::cli {
namespace {

using scanner::Confidence;

constexpr std::size_t kContextLimit = 200;
constexpr std::size_t kSectionLimit = 300;

// The looks of the scan output, as SGR parameter lists.
struct Styles {
  term::Style bold{"1"};
  term::Style grey{"90"};
  term::Style cyan{"36"};
  term::Style badge_high{"37;41;1"};
  term::Style badge_medium{"30;43;1"};
  term::Style badge_low{"37;46"};
  term::Style count_high{"31;1"};
  term::Style count_medium{"33;1"};
  term::Style count_low{"36;1"};
  term::Style warning{"31"};
  term::Style banner_background{"100"};
  term::Style banner_text{"37;1"};
};

const Styles& Look() {
  static const Styles styles;
  return styles;
}

using format::Sprintf;

// How CleanContext sees a byte: ASCII white space (what the pattern "\s"
// matches), the first byte of a possible page marker, or any other.
enum class ByteClass : unsigned char { kOther, kSpace, kMarkerStart };

constexpr std::array<ByteClass, 256> kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  for (unsigned char c : {'\t', '\n', '\f', '\r', ' '}) classes[c] = ByteClass::kSpace;
  for (unsigned char c : {'<', '\\'}) classes[c] = ByteClass::kMarkerStart;
  return classes;
}();

ByteClass Classify(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

std::string Badge(Confidence c, const locale::Messages& m) {
  switch (c) {
    case Confidence::kHigh:
      return Look().badge_high.Sprint(m.BadgeHigh);
    case Confidence::kMedium:
      return Look().badge_medium.Sprint(m.BadgeMedium);
    default:
      return Look().badge_low.Sprint(m.BadgeLow);
  }
}

// A document's text as a finding shows it: cleaned, cut to `limit`
// characters, and with its control characters made visible, so that the
// document cannot steer the terminal.
std::string Shown(std::string_view text, std::size_t limit = std::string::npos) {
  return term::Visible(Truncate(CleanContext(text), limit));
}

// One finding's block as printed, with the empty line after it.
std::string FindingBlock(std::size_t index, const scanner::Finding& f, bool verbose, const locale::Messages& m) {
  const Styles& look = Look();
  std::string out;
  auto line = [&out](std::string_view tmpl, std::initializer_list<format::Arg> args) { out += Sprintf(tmpl, args); };
  line("%s  %s  %s\n", {look.bold.Sprint(Sprintf("#%d", {static_cast<std::int64_t>(index)})), Badge(f.Confidence, m),
                        look.grey.Sprint(f.RuleID)});
  line("   %s\n", {Shown(m.FormatFinding(f.DescriptionKey, f.Description, f.DescriptionArgs))});
  if (!f.Heading.empty()) {
    line("   %s %s\n", {look.grey.Sprint(m.LabelSection), look.cyan.Sprint(Shown(f.Heading))});
  }
  const std::string match = Shown(f.TextFragment);
  line("   %s %s\n", {look.grey.Sprint(m.LabelMatch), look.bold.Sprint(match)});
  if (const std::string context = Shown(f.Context, kContextLimit); !context.empty()) {
    line("   %s ...%s...\n", {look.grey.Sprint(m.LabelContext), HighlightMatch(context, match)});
  }
  const std::string page = f.Page < 1 ? look.grey.Sprint(m.LabelUnknown) : look.bold.Sprint(std::to_string(f.Page));
  line("   %s %s\n", {look.grey.Sprint(m.LabelPage), page});
  if (verbose && !f.SectionText.empty()) {
    line("   %s %s\n", {look.grey.Sprint(m.LabelFullSection), Shown(f.SectionText, kSectionLimit)});
  }
  out += '\n';
  return out;
}

// Low confidence first; equal confidences keep their order (by offset).
void SortByConfidence(std::vector<scanner::Finding>& findings) {
  std::ranges::stable_sort(findings, {}, &scanner::Finding::Confidence);
}

}  // namespace

void EndOnOutOfMemory(const locale::Messages& messages) {
  interrupt::EndOnOutOfMemory(term::PrefixLine(term::Prefix::kError, messages.OutOfMemory, term::Current().styled()));
}

void PrintBanner(const locale::Messages& messages) {
  term::PrintHeader(messages.BannerTitle, {.background = Look().banner_background, .text = Look().banner_text});
  term::Print("\n");
}

void PrintFindings(analysis::Result& result, bool verbose, const locale::Messages& messages) {
  term::PrintSection(messages.FindingsTitle);
  SortByConfidence(result.Findings);
  // Thousands of findings take far longer to format than to write.
  term::Batch batch;
  FormatBlocks(
      result.Findings.size(), [&](std::size_t i) { return FindingBlock(i + 1, result.Findings[i], verbose, messages); },
      workers::UsableCPUs(),
      [&](std::string_view block) {
        term::Print(block);
        batch.EndBlock();
      });
}

void PrintSummary(const analysis::Result& result, const locale::Messages& m) {
  std::int64_t high = 0, medium = 0, low = 0;
  for (const scanner::Finding& f : result.Findings) {
    switch (f.Confidence) {
      case Confidence::kHigh:
        ++high;
        break;
      case Confidence::kMedium:
        ++medium;
        break;
      case Confidence::kLow:
        ++low;
        break;
    }
  }
  const std::int64_t total = static_cast<std::int64_t>(result.Findings.size());
  const Styles& look = Look();
  std::string text = Sprintf("%s %s\n\n", {look.bold.Sprint(m.SummaryTotal), Sprintf(m.SummaryTotalCount, {total})});
  text += Sprintf("  %s  %s\n", {look.count_high.Sprint(std::to_string(high)), look.grey.Sprint(m.SummaryHigh)});
  text += Sprintf("  %s  %s\n", {look.count_medium.Sprint(std::to_string(medium)), look.grey.Sprint(m.SummaryMedium)});
  text += Sprintf("  %s  %s", {look.count_low.Sprint(std::to_string(low)), look.grey.Sprint(m.SummaryLow)});
  if (result.FailedScanners > 0) {
    text += Sprintf("\n\n%s %s",
                    {look.warning.Sprint(m.SummaryWarning), Sprintf(m.SummaryFailedScans, {result.FailedScanners})});
  }
  term::PrintBox(text, {.title = m.SummaryBoxTitle, .left_padding = 3, .right_padding = 3});
}

Status GenerateReport(DeferredHandler& handler, std::span<const scanner::Finding> findings,
                      const report::Warnings& warnings, std::string_view document_path, const std::string& report_path,
                      const locale::Messages& messages, std::span<const fileio::Untouchable> untouchable) {
  slog::Info("generating PDF report", {{"path", report_path}});
  const std::string shown_path = term::Visible(report_path);
  HoldingSpinner spinner(handler, Sprintf(messages.SpinnerGeneratingReport, {shown_path}));
  if (Status s = report::Generate(findings, warnings, document_path, report_path, messages, untouchable); !s) {
    spinner.Fail(messages.SpinnerReportFailed);
    return Fail(Wrap(messages.ErrWrapGeneratingReport, s.error()));
  }
  slog::Info("report saved", {{"path", report_path}});
  spinner.Success(Sprintf(messages.SpinnerReportSaved, {shown_path}));
  return {};
}

void FormatBlocks(std::size_t n, const std::function<std::string(std::size_t)>& block, std::size_t workers,
                  const std::function<void(std::string_view)>& print) {
  constexpr std::size_t kChunk = 64;  // blocks a thread makes at a time
  const std::size_t chunks = (n + kChunk - 1) / kChunk;
  workers = std::max<std::size_t>(1, std::min(workers, chunks));
  // Made chunks wait in the window until the chunks before them are
  // printed; a full window holds up the making, never the printing.
  const std::size_t window = kBlocksHeldPerThread / kChunk * workers;
  struct Slot {
    std::vector<std::string> blocks;
    bool made = false;
  };
  std::vector<Slot> slots(window);
  std::mutex mu;
  std::condition_variable changed;
  std::size_t claimed = 0;  // chunks taken for making
  std::size_t printed = 0;  // chunks printed, all before `claimed`
  bool printing = false;    // a thread prints the next chunk
  std::exception_ptr error;
  // Runs `step` with the lock released; what it throws becomes the error.
  auto unlocked = [&](std::unique_lock<std::mutex>& lock, const auto& step) {
    lock.unlock();
    std::exception_ptr thrown;
    try {
      step();
    } catch (...) {
      thrown = std::current_exception();
    }
    lock.lock();
    if (!error) error = thrown;
  };
  // Each thread prints the next chunk when it is made and nobody prints,
  // else makes a chunk while the window has room, else waits; it leaves
  // once nothing is left to take, since the thread that makes or prints
  // the chunk before the others' ones then prints them.
  auto work = [&] {
    std::unique_lock lock(mu);
    while (!error && printed < chunks) {
      if (Slot& next = slots[printed % window]; !printing && next.made) {
        printing = true;
        const std::vector<std::string> blocks = std::exchange(next, {}).blocks;
        unlocked(lock, [&] {
          for (const std::string& b : blocks) print(b);
        });
        printing = false;
        ++printed;
      } else if (claimed < chunks && claimed < printed + window) {
        const std::size_t chunk = claimed++;
        std::vector<std::string> made;
        unlocked(lock, [&] {
          for (std::size_t i = chunk * kChunk; i < std::min(n, (chunk + 1) * kChunk); ++i) made.push_back(block(i));
        });
        slots[chunk % window] = {std::move(made), true};
      } else if (claimed < chunks) {
        changed.wait(lock);
        continue;
      } else {
        break;
      }
      changed.notify_all();
    }
    changed.notify_all();  // an error wakes the waiting
  };
  workers::Share(workers, [&](std::size_t) { work(); });
  if (error) std::rethrow_exception(error);
}

std::string CleanContext(std::string_view text) {
  // One pass: markers and runs of white space fold into single blanks, the
  // other bytes go over in runs.
  std::string out;
  out.reserve(text.size());
  bool blank = false;  // a blank is due before the next kept byte
  for (std::size_t i = 0; i < text.size();) {
    const ByteClass c = Classify(text[i]);
    const std::size_t folded = c == ByteClass::kSpace         ? 1
                               : c == ByteClass::kMarkerStart ? textutil::PageMarkerLengthAt(text, i)
                                                              : 0;
    if (folded > 0) {
      blank = true;
      i += folded;
      continue;
    }
    // The run of kept bytes, taking in each lone blank between two of them:
    // it would come out as the blank it is.
    std::size_t end = i + 1;
    while (end < text.size()) {
      if (Classify(text[end]) == ByteClass::kOther) {
        ++end;
      } else if (text[end] == ' ' && end + 1 < text.size() && Classify(text[end + 1]) == ByteClass::kOther) {
        end += 2;
      } else {
        break;
      }
    }
    if (blank && !out.empty()) out += ' ';  // a blank at either end would be trimmed
    blank = false;
    out.append(text, i, end - i);
    i = end;
  }
  const std::string_view kept = unicode::TrimSpace(out);
  const auto front = static_cast<std::size_t>(kept.data() - out.data());
  out.erase(front + kept.size());
  out.erase(0, front);
  return out;
}

std::string HighlightMatch(std::string_view context, std::string_view match) {
  const std::size_t at = context.find(match);
  if (at == std::string_view::npos) return std::string(context);
  return std::string(context.substr(0, at)) + Look().bold.Sprint(match) +
         std::string(context.substr(at + match.size()));
}

std::string Truncate(std::string_view text, std::size_t limit) {
  // Where the first `limit` characters end; ASCII stretches count whole.
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size() && count < limit;) {
    const std::size_t ascii = std::min(unicode::SkipASCII(text, end) - end, limit - count);
    count += ascii;
    end += ascii;
    if (end < text.size() && count < limit) {
      end += static_cast<std::size_t>(unicode::DecodeRune(text, end).size);
      ++count;
    }
  }
  if (end == text.size()) return std::string(text);
  // Re-encoded as characters: a bad byte in the kept part reads U+FFFD.
  std::string cut = unicode::ToValidUTF8(text.substr(0, end));
  cut += "...";
  return cut;
}

}  // namespace korvane::cli
