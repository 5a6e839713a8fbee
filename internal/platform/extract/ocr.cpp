#include "internal/platform/extract/ocr.h"

#include <omp.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "internal/platform/extract/pixel_budget.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// Resolution assumed for images that do not state one.
constexpr int kDefaultDpi = 300;
// Orientation guesses below this confidence leave the page as it is: on a
// page with little text Tesseract's guess is often wrong.
constexpr float kMinOrientationConfidence = 2.0f;

void SilenceLeptonica() {
  static const bool silenced = [] {
    setMsgSeverity(L_SEVERITY_NONE);
    return true;
  }();
  (void)silenced;
}

// Tesseract set up for one thread: the recogniser and, when pages are to
// be turned upright, an orientation detector.
class Engine {
 public:
  static StatusOr<std::unique_ptr<Engine>> Start(const OcrOptions& options) {
    auto engine = std::unique_ptr<Engine>(new Engine(options));
    if (auto s = Init(engine->text_, options.language, {}); !s) return Fail(s.error());
    if (options.auto_rotate) {
      engine->osd_.emplace();
      // Tesseract wants 50 characters before it guesses the orientation;
      // a short page is worth a guess too, and the confidence check below
      // keeps the doubtful ones upright.
      if (auto s = Init(*engine->osd_, "osd", {{"min_characters_to_try", "10"}}); !s) {
        return Fail(s.error());
      }
      engine->osd_->SetPageSegMode(tesseract::PSM_OSD_ONLY);
    }
    return engine;
  }

  ~Engine() {
    text_.End();
    if (osd_) osd_->End();
  }

  StatusOr<std::string> Recognise(PixPtr pix) {
    int dpi = pixGetXRes(pix.get()) > 0 ? pixGetXRes(pix.get()) : kDefaultDpi;
    if (options_.deskew) pix = Deskew(std::move(pix));
    if (osd_) pix = TurnUpright(std::move(pix), dpi);
    text_.SetImage(pix.get());
    text_.SetSourceResolution(dpi);
    std::unique_ptr<char[]> text(text_.GetUTF8Text());
    text_.Clear();
    if (!text) return Fail("Tesseract could not recognise the page");
    return std::string(text.get());
  }

 private:
  explicit Engine(const OcrOptions& options) : options_(options) {}

  static Status Init(tesseract::TessBaseAPI& api, const std::string& language,
                     std::vector<std::pair<std::string, std::string>> variables) {
    // Tesseract's own chatter goes nowhere; failures come back as errors.
    variables.emplace_back("debug_file", "/dev/null");
    std::vector<std::string> names, values;
    for (auto& [name, value] : variables) {
      names.push_back(name);
      values.push_back(value);
    }
    if (api.Init(TessdataDir().c_str(), language.c_str(), tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false) !=
        0) {
      return Fail("Tesseract cannot load language \"" + language + "\" from " + TessdataDir());
    }
    return {};
  }

  static PixPtr Deskew(PixPtr pix) {
    PixPtr straight(pixDeskew(pix.get(), 0));
    return straight ? std::move(straight) : std::move(pix);
  }

  PixPtr TurnUpright(PixPtr pix, int dpi) {
    osd_->SetImage(pix.get());
    osd_->SetSourceResolution(dpi);
    int degrees = 0;
    float confidence = 0;
    bool found = osd_->DetectOrientationScript(&degrees, &confidence, nullptr, nullptr);
    osd_->Clear();
    if (!found || confidence < kMinOrientationConfidence || degrees % 360 == 0) return pix;
    // `degrees` is how far the page is turned clockwise; turning it on by
    // the rest of a full circle sets it upright.
    PixPtr turned(pixRotateOrth(pix.get(), (4 - degrees / 90 % 4) % 4));
    return turned ? std::move(turned) : std::move(pix);
  }

  OcrOptions options_;
  tesseract::TessBaseAPI text_;
  std::optional<tesseract::TessBaseAPI> osd_;
};

// Runs `make`, turning an exception (Tesseract, leptonica and poppler
// throw when memory runs out) into a failure: it fails the page, not the
// program.
template <typename T, typename Make>
StatusOr<T> Caught(Make make) {
  try {
    return make();
  } catch (const std::exception& e) {
    return Fail(std::string("OCR failed: ") + e.what());
  }
}

// One page, its image made and recognised within the budget.
StatusOr<std::string> RecognisePage(Engine& engine, const PageImages& source, int index, PixelBudget& budget) {
  return Caught<std::string>([&]() -> StatusOr<std::string> {
    auto pixels = source.pixels(index);
    if (!pixels) return Fail(pixels.error());
    PixelBudget::Lease lease = budget.Acquire(*pixels);
    auto pix = source.image(index);
    if (!pix) return Fail(pix.error());
    return engine.Recognise(std::move(*pix));
  });
}

}  // namespace

const std::string& TessdataDir() {
  static const std::string dir = KORVANE_TESSDATA_DIR;
  return dir;
}

Status CheckLanguage(const std::string& language) {
  std::size_t start = 0;
  while (start <= language.size()) {
    std::size_t end = std::min(language.find('+', start), language.size());
    std::string part = language.substr(start, end - start);
    // Only plain names: the value becomes part of a file path.
    bool plain = !part.empty() &&
                 std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!plain) return Fail("invalid OCR language \"" + language + "\"");
    // A name too long for the file system is as absent as any other.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(TessdataDir() + "/" + part + ".traineddata", ec)) {
      return Fail("OCR language \"" + part + "\" is not installed (no " + part + ".traineddata in " + TessdataDir() +
                  ")");
    }
    start = end + 1;
  }
  return {};
}

StatusOr<std::vector<std::string>> RecognisePages(const std::vector<int>& indices, const PageImagesFactory& images,
                                                  const OcrOptions& options) {
  SilenceLeptonica();
  if (auto s = CheckLanguage(options.language); !s) return Fail(s.error());
  std::size_t threads = options.threads > 0 ? static_cast<std::size_t>(options.threads)
                                            : std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, indices.size());

  std::vector<std::optional<StatusOr<std::string>>> texts(indices.size());
  std::atomic<std::size_t> next{0};
  PixelBudget budget(limits::kMaxPixelsInFlight);
  auto work = [&] {
    // Tesseract also parallelises within a page through OpenMP. With a page
    // per core that only oversubscribes the machine, and the spinning
    // OpenMP threads made OCR many times slower on a busy machine: parallel
    // regions that this thread starts run on it alone.
    omp_set_max_active_levels(0);
    auto engine = Caught<std::unique_ptr<Engine>>([&] { return Engine::Start(options); });
    auto source = engine ? Caught<PageImages>(images) : StatusOr<PageImages>(std::unexpected(engine.error()));
    for (std::size_t i; (i = next.fetch_add(1)) < indices.size();) {
      if (!engine) {
        texts[i] = Fail(engine.error());
      } else if (!source) {
        texts[i] = Fail(source.error());
      } else {
        texts[i] = RecognisePage(**engine, *source, indices[i], budget);
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);
  }

  std::vector<std::string> out;
  for (auto& text : texts) {
    if (!*text) return Fail(text->error());
    out.push_back(std::move(**text));
  }
  return out;
}

}  // namespace korvane::extract
