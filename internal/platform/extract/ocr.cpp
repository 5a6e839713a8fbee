#include "internal/platform/extract/ocr.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "internal/platform/extract/ocr_libraries.h"
#include "internal/platform/extract/pixel_budget.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// Resolution assumed for images that do not state one.
constexpr int kDefaultDpi = 300;
// Orientation guesses below this confidence leave the page as it is: on a
// page with little text Tesseract's guess is often wrong.
constexpr float kMinOrientationConfidence = 2.0f;

void SilenceLeptonica(const LeptonicaApi& leptonica) {
  static const bool silenced = [&] {
    leptonica.set_msg_severity(L_SEVERITY_NONE);
    return true;
  }();
  (void)silenced;
}

// A Tesseract instance that is shut down and freed with its owner.
class TessHandle {
 public:
  explicit TessHandle(const TesseractApi& api) : api_(&api), handle_(api.create()) {}
  TessHandle(const TessHandle&) = delete;
  TessHandle& operator=(const TessHandle&) = delete;
  ~TessHandle() {
    api_->end(handle_);
    api_->destroy(handle_);
  }

  TessBaseAPI* get() const { return handle_; }

 private:
  const TesseractApi* api_;
  TessBaseAPI* handle_;
};

// Text that Tesseract allocated, freed by Tesseract.
struct TessTextDeleter {
  const TesseractApi* api;
  void operator()(char* text) const { api->delete_text(text); }
};

// Tesseract set up for one thread: the recogniser and, when pages are to
// be turned upright, an orientation detector.
class Engine {
 public:
  static StatusOr<std::unique_ptr<Engine>> Start(const OcrOptions& options, const TesseractApi& tesseract,
                                                 const LeptonicaApi& leptonica) {
    auto engine = std::unique_ptr<Engine>(new Engine(options, tesseract, leptonica));
    if (auto s = engine->Init(engine->text_, options.language, {}); !s) return Fail(s.error());
    if (options.auto_rotate) {
      engine->osd_.emplace(tesseract);
      // Tesseract wants 50 characters before it guesses the orientation;
      // a short page is worth a guess too, and the confidence check below
      // keeps the doubtful ones upright.
      if (auto s = engine->Init(*engine->osd_, "osd", {{"min_characters_to_try", "10"}}); !s) {
        return Fail(s.error());
      }
      tesseract.set_page_seg_mode(engine->osd_->get(), tesseract::PSM_OSD_ONLY);
    }
    return engine;
  }

  StatusOr<std::string> Recognise(PixPtr pix) {
    int dpi = leptonica_.get_x_res(pix.get()) > 0 ? leptonica_.get_x_res(pix.get()) : kDefaultDpi;
    if (options_.deskew) pix = Deskew(std::move(pix));
    if (osd_) pix = TurnUpright(std::move(pix), dpi);
    tesseract_.set_image2(text_.get(), pix.get());
    tesseract_.set_source_resolution(text_.get(), dpi);
    std::unique_ptr<char, TessTextDeleter> text(tesseract_.get_utf8_text(text_.get()), {&tesseract_});
    tesseract_.clear(text_.get());
    if (!text) return Fail("Tesseract could not recognise the page");
    return std::string(text.get());
  }

 private:
  Engine(const OcrOptions& options, const TesseractApi& tesseract, const LeptonicaApi& leptonica)
      : options_(options), tesseract_(tesseract), leptonica_(leptonica), text_(tesseract) {}

  Status Init(const TessHandle& handle, const std::string& language,
              std::vector<std::pair<std::string, std::string>> variables) const {
    // Tesseract's own chatter goes nowhere; failures come back as errors.
    variables.emplace_back("debug_file", "/dev/null");
    std::vector<char*> names, values;
    for (auto& [name, value] : variables) {
      names.push_back(name.data());
      values.push_back(value.data());
    }
    if (tesseract_.init4(handle.get(), TessdataDir().c_str(), language.c_str(), tesseract::OEM_DEFAULT, nullptr, 0,
                         names.data(), values.data(), names.size(), false) != 0) {
      return Fail("Tesseract cannot load language \"" + language + "\" from " + TessdataDir());
    }
    return {};
  }

  PixPtr Deskew(PixPtr pix) const {
    PixPtr straight(leptonica_.deskew(pix.get(), 0));
    return straight ? std::move(straight) : std::move(pix);
  }

  PixPtr TurnUpright(PixPtr pix, int dpi) {
    tesseract_.set_image2(osd_->get(), pix.get());
    tesseract_.set_source_resolution(osd_->get(), dpi);
    int degrees = 0;
    float confidence = 0;
    bool found = tesseract_.detect_orientation_script(osd_->get(), &degrees, &confidence, nullptr, nullptr);
    tesseract_.clear(osd_->get());
    if (!found || confidence < kMinOrientationConfidence || degrees % 360 == 0) return pix;
    // `degrees` is how far the page is turned clockwise; turning it on by
    // the rest of a full circle sets it upright.
    PixPtr turned(leptonica_.rotate_orth(pix.get(), (4 - degrees / 90 % 4) % 4));
    return turned ? std::move(turned) : std::move(pix);
  }

  OcrOptions options_;
  const TesseractApi& tesseract_;
  const LeptonicaApi& leptonica_;
  TessHandle text_;
  std::optional<TessHandle> osd_;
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

// The Debian package that brings a Tesseract language: "chi_sim" comes
// with tesseract-ocr-chi-sim.
std::string DebianPackage(std::string_view language) {
  std::string package = "tesseract-ocr-";
  for (char c : language) package += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return package;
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
                  "; the Debian package " + DebianPackage(part) + " brings it)");
    }
    start = end + 1;
  }
  return {};
}

StatusOr<std::vector<std::string>> RecognisePages(const std::vector<int>& indices, const PageImagesFactory& images,
                                                  const OcrOptions& options) {
  const auto& leptonica = Leptonica();
  if (!leptonica) return Fail(leptonica.error());
  const auto& tesseract = Tesseract();
  if (!tesseract) return Fail(tesseract.error());
  SilenceLeptonica(*leptonica);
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
    tesseract->omp_set_max_active_levels(0);
    auto engine = Caught<std::unique_ptr<Engine>>([&] { return Engine::Start(options, *tesseract, *leptonica); });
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
