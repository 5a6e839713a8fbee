#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_BOUNDED_COPY_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_BOUNDED_COPY_H_

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "internal/platform/errors/errors.h"
#include "internal/platform/process/process.h"

// poppler works through whatever a file asks of it: a content stream of a
// few hundred kilobytes can inflate to gigabytes of operators, an image of
// a few kilobytes to billions of pixels. So poppler works in a helper, the
// program started anew (process::HelperWork), bounded in time and memory,
// and only its result crosses back.
namespace korvane::extract {

// Work on a PDF that a bounded helper does: it makes the bytes for a
// request, or fails with the reason that the file cannot be worked on,
// which becomes the error. The helper has the PDF reader loaded. Define
// each at namespace scope, under a name of its own (process::HelperWork).
class CopyWork {
 public:
  CopyWork(std::string name, std::function<StatusOr<std::string>(std::string_view request)> work);

 private:
  friend StatusOr<std::string> InBoundedCopy(std::string_view, std::string_view, std::chrono::seconds, const CopyWork&,
                                             std::string_view);
  friend class BoundedCopy;
  process::HelperWork helper_;
};

// Does `work` for `request` in a helper bounded by `time` and
// limits::kPdfReadMemory (or the lower limit this process inherited), and
// gives the bytes it made. `subject` and `verb` name the work in the
// errors: "<subject> takes longer than 60 s to <verb>", "<subject> needs
// more than 512 MiB of memory to <verb>" (for example "the PDF", "read").
StatusOr<std::string> InBoundedCopy(std::string_view subject, std::string_view verb, std::chrono::seconds time,
                                    const CopyWork& work, std::string_view request);

// Work that repeats (page after page) in one helper, started once: each
// request is bounded by `time`, the helper by limits::kPdfReadMemory, and
// `work` makes the bytes for a request as for InBoundedCopy. After a
// failure the helper is gone, and so is every later answer.
class BoundedCopy {
 public:
  static StatusOr<BoundedCopy> Start(std::chrono::seconds time, const CopyWork& work);
  // `subject` and `verb` name the request in the errors, as above.
  StatusOr<std::string> Ask(std::string_view request, std::string_view subject, std::string_view verb);

 private:
  BoundedCopy(process::Server server, std::chrono::seconds time) : server_(std::move(server)), time_(time) {}
  process::Server server_;
  std::chrono::seconds time_;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_BOUNDED_COPY_H_
