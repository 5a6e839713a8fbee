#include "internal/analysis/analyzer.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <queue>
#include <system_error>
#include <thread>
#include <tuple>

#include "internal/analysis/structure.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/workers/cpus.h"
#include "internal/platform/workers/workers.h"
#include "internal/scanner/textutil/scan_text.h"

namespace korvane::analysis {
namespace {

struct ScanResult {
  std::string scannerID;
  std::vector<scanner::Finding> findings;
  std::optional<Error> err;
};

void LocateAll(const Structure& structure, std::vector<scanner::Finding>& findings) {
  for (scanner::Finding& f : findings) {
    Location loc = structure.Locate(f.Offset);
    f.Page = loc.Page;
    f.Heading = std::move(loc.Heading);
    f.HeadingLevel = loc.HeadingLevel;
    f.SectionText = std::move(loc.SectionText);
  }
}

// The findings in order of their offsets; equal offsets in the sort's own
// order, which depends only on the offsets.
void SortByOffset(std::vector<scanner::Finding>& findings) {
  std::ranges::sort(findings, {}, &scanner::Finding::Offset);
}

// Merges lists that are each sorted by offset into one sorted list. A
// list is freed as soon as its last finding has moved.
std::vector<scanner::Finding> MergeByOffset(std::vector<std::vector<scanner::Finding>*> lists) {
  std::size_t total = 0;
  for (const auto* l : lists) total += l->size();
  std::vector<scanner::Finding> out;
  out.reserve(total);
  // (offset, list, position) of each list's next finding, smallest first.
  using Next = std::tuple<std::int64_t, std::size_t, std::size_t>;
  std::priority_queue<Next, std::vector<Next>, std::greater<>> heap;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (!lists[i]->empty()) heap.emplace(lists[i]->front().Offset, i, 0);
  }
  while (!heap.empty()) {
    auto [offset, list, pos] = heap.top();
    heap.pop();
    std::vector<scanner::Finding>& l = *lists[list];
    out.push_back(std::move(l[pos]));
    if (pos + 1 < l.size()) {
      heap.emplace(l[pos + 1].Offset, list, pos + 1);
    } else {
      std::vector<scanner::Finding>().swap(l);
    }
  }
  return out;
}

// One scanner's task body: the cancellation test, then the scan. A scanner
// that throws fails with the exception's message instead of ending the
// process. Each task locates and sorts its own findings, so the calling
// task only has to merge them; the structure they are located in may still
// be in the making while the scan runs.
ScanResult RunOne(const Context& ctx, const scanner::Scanner& s, const textutil::ScanText& text,
                  const std::shared_future<Structure>& structure) {
  ScanResult r{std::string(s.ID()), {}, std::nullopt};
  if (auto err = ctx.Err()) {
    r.err = *err;
    return r;
  }
  try {
    auto found = s.Scan(ctx, text);
    if (found) {
      r.findings = std::move(*found);
      LocateAll(structure.get(), r.findings);
      SortByOffset(r.findings);
    } else {
      r.err = found.error();
    }
  } catch (const std::exception& e) {
    r.err = Error(e.what());
  } catch (...) {
    r.err = Error("scanner ended with an unknown exception");
  }
  return r;
}

std::vector<ScanResult> RunScannersConcurrently(const Context& ctx, const std::vector<scanner::ScannerPtr>& scanners,
                                                const textutil::ScanText& text) {
  std::vector<ScanResult> results(scanners.size());
  std::promise<Structure> parsed;
  const std::shared_future<Structure> structure = parsed.get_future().share();
  std::mutex mu;
  std::condition_variable_any cv;
  bool done = false;
  // Every scanner is a task of its own. The tasks share as many threads as
  // the process may use CPUs: more threads would only wait for a core, and
  // starting one costs more than many a scan.
  auto run_all = [&] {
    workers::Share(std::min(workers::UsableCPUs(), scanners.size()), scanners.size(),
                   [&](std::size_t, workers::Items& tasks) {
                     while (const auto i = tasks.Next()) results[*i] = RunOne(ctx, *scanners[*i], text, structure);
                   });
    std::lock_guard lock(mu);
    done = true;
    cv.notify_all();
  };
  std::optional<std::jthread> runner;
  try {
    runner.emplace(run_all);
  } catch (const std::system_error&) {
    // No thread to be had: the tasks run on this one, below.
  }

  // Parsed here while the scanners run: only their findings need it.
  try {
    parsed.set_value(ParseStructure(text));
  } catch (...) {
    parsed.set_exception(std::current_exception());
  }
  if (!runner) run_all();

  std::unique_lock lock(mu);
  if (!cv.wait(lock, ctx.StopToken(), [&] { return done; })) {
    slog::Warn("analysis context cancelled, waiting for scanners to finish",
               {{"error", ctx.Err().value_or(kCanceled)}});
    cv.wait(lock, [&] { return done; });
  }
  lock.unlock();
  runner.reset();  // joins; every task has finished its slot by now
  return results;
}

}  // namespace

StatusOr<Result> Analyzer::Run(const Context& ctx, scanner::SharedString text) const {
  if (auto err = ctx.Err()) return Fail(Wrap("analysis cancelled", *err));

  Result result;
  result.TotalScanners = static_cast<std::int64_t>(scanners_.size());
  std::vector<ScanResult> results;
  {
    // What the structure and the scanners derive from the text alike is
    // made once for them all, and freed before the findings are merged.
    const textutil::ScanText scan_text(std::move(text));
    slog::Debug("parsing markdown structure");
    slog::Debug("running scanners concurrently", {{"count", scanners_.size()}});
    results = RunScannersConcurrently(ctx, scanners_, scan_text);
  }
  std::vector<std::vector<scanner::Finding>*> located;
  for (ScanResult& r : results) {
    if (r.err) {
      ++result.FailedScanners;
      slog::Warn("scanner failed", {{"scanner", r.scannerID}, {"error", *r.err}});
      result.ScannerErrors.insert_or_assign(r.scannerID, *r.err);
      continue;
    }
    slog::Debug("scanner completed", {{"scanner", r.scannerID}, {"findings", r.findings.size()}});
    located.push_back(&r.findings);
  }
  result.Findings = MergeByOffset(std::move(located));
  return result;
}

}  // namespace korvane::analysis
