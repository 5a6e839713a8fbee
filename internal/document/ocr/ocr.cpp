#include "internal/document/ocr/ocr.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "internal/document/ocr/dashes.h"
#include "internal/document/ocr/languages.h"
#include "internal/document/ocr/libraries.h"
#include "internal/document/ocr/pixel_budget.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/workers/cpus.h"
#include "internal/platform/workers/workers.h"

namespace korvane::extract {
namespace {

// Resolution assumed for images that do not state one.
constexpr int kDefaultDpi = 300;
// Orientation guesses below this confidence leave the page as it is: on a
// page with little text Tesseract's guess is often wrong.
constexpr float kMinOrientationConfidence = 2.0f;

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

// The settings that hold for the whole process, made once before the first
// OCR thread starts: made by each thread's engine, they raced.
void SetUpProcessWide(const LeptonicaApi& leptonica, const TesseractApi& tesseract) {
  static const bool done = [&] {
    leptonica.set_msg_severity(L_SEVERITY_NONE);
    // Tesseract's own chatter goes nowhere; failures come back as errors.
    // Its output file is a global parameter: any handle sets it for all.
    TessHandle handle(tesseract);
    tesseract.set_variable(handle.get(), "debug_file", "/dev/null");
    return true;
  }();
  (void)done;
}

// Text that Tesseract allocated, freed by Tesseract.
struct TessTextDeleter {
  const TesseractApi* api;
  void operator()(char* text) const { api->delete_text(text); }
};

struct IteratorDeleter {
  const TesseractApi* api;
  void operator()(TessResultIterator* it) const { api->iterator_delete(it); }
};

// The page in 8-bit grey, as the measure of dashes needs it, made on first
// use: most pages have no dash.
class GreyPage {
 public:
  GreyPage(const LeptonicaApi& leptonica, Pix* page) : leptonica_(leptonica), page_(page) {}

  GreyView view() {
    if (!made_) Make();
    if (!grey_) return {};
    return {.data = leptonica_.get_data(grey_),
            .wpl = leptonica_.get_wpl(grey_),
            .width = leptonica_.get_width(grey_),
            .height = leptonica_.get_height(grey_)};
  }

 private:
  void Make() {
    made_ = true;
    if (leptonica_.get_depth(page_) == 8 && !leptonica_.get_colormap(page_)) {
      grey_ = page_;
      return;
    }
    converted_.reset(leptonica_.convert_to_8(page_, 0));
    grey_ = converted_.get();
  }

  const LeptonicaApi& leptonica_;
  Pix* page_;
  bool made_ = false;
  Pix* grey_ = nullptr;
  PixPtr converted_;
};

// Tesseract's thresholding methods: one threshold for the page, and one
// that adapts to each part of it.
constexpr char kOtsu[] = "0";
constexpr char kSauvola[] = "2";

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

  StatusOr<PageReading> Recognise(PixPtr pix) {
    int dpi = leptonica_.get_x_res(pix.get()) > 0 ? leptonica_.get_x_res(pix.get()) : kDefaultDpi;
    if (options_.deskew) pix = Deskew(std::move(pix));
    if (osd_) pix = TurnUpright(std::move(pix), dpi);
    auto first = Read(pix.get(), dpi);
    if (first) Log("OCR reading", *first);
    if (!first || !PoorlyRead(*first)) return first;
    // One threshold for the whole page fails where the light is uneven (a
    // photo): Sauvola's adapts to each part of the page.
    SetThresholding(kSauvola);
    auto second = Read(pix.get(), dpi);
    SetThresholding(kOtsu);
    if (second) Log("OCR second reading, adaptive thresholding", *second);
    PageReading& better = second ? Better(*first, *second) : *first;
    better.poorly_read = StillPoor(better);
    return std::move(better);
  }

 private:
  Engine(const OcrOptions& options, const TesseractApi& tesseract, const LeptonicaApi& leptonica)
      : options_(options), tesseract_(tesseract), leptonica_(leptonica), text_(tesseract) {}

  Status Init(const TessHandle& handle, const std::string& language,
              const std::vector<std::pair<std::string, std::string>>& variables) const {
    // Tesseract's C interface takes char** but only reads the strings.
    std::vector<char*> names, values;
    for (const auto& [name, value] : variables) {
      names.push_back(const_cast<char*>(name.c_str()));
      values.push_back(const_cast<char*>(value.c_str()));
    }
    if (tesseract_.init4(handle.get(), TessdataDir().c_str(), language.c_str(), tesseract::OEM_DEFAULT, nullptr, 0,
                         names.data(), values.data(), names.size(), false) != 0) {
      return Fail("Tesseract cannot load language \"" + language + "\" from " + TessdataDir());
    }
    return {};
  }

  // The words of one reading of the page, post-processed.
  StatusOr<PageReading> Read(Pix* pix, int dpi) {
    tesseract_.set_image2(text_.get(), pix);
    tesseract_.set_source_resolution(text_.get(), dpi);
    if (tesseract_.recognize(text_.get(), nullptr) != 0) {
      tesseract_.clear(text_.get());
      return Fail("Tesseract could not recognise the page");
    }
    GreyPage grey(leptonica_, pix);
    const std::vector<OcrWord> words = Words(grey, dpi);
    PageReading reading = ReadPage(words);
    reading.unread_ink = UnreadInk(words, leptonica_.get_width(pix));
    tesseract_.clear(text_.get());
    return reading;
  }

  // The share of the thresholded page that is ink outside the words read
  // with confidence.
  double UnreadInk(const std::vector<OcrWord>& words, int width) const {
    PixPtr ink(tesseract_.get_thresholded_image(text_.get()));
    if (!ink || width <= 0) return 0;
    const int ink_width = leptonica_.get_width(ink.get());
    const double scale = static_cast<double>(ink_width) / width;
    for (const OcrWord& word : words) {
      if (!ReadWithConfidence(word)) continue;
      BOX* box = leptonica_.box_create(static_cast<int>(word.left * scale), static_cast<int>(word.top * scale),
                                       static_cast<int>((word.right - word.left) * scale) + 1,
                                       static_cast<int>((word.bottom - word.top) * scale) + 1);
      if (!box) continue;
      leptonica_.clear_in_rect(ink.get(), box);
      leptonica_.box_destroy(&box);
    }
    l_int32 black = 0;
    if (leptonica_.count_pixels(ink.get(), &black, nullptr) != 0) return 0;
    const double area = static_cast<double>(ink_width) * leptonica_.get_height(ink.get());
    return area > 0 ? black / area : 0;
  }

  std::vector<OcrWord> Words(GreyPage& grey, int dpi) const {
    std::unique_ptr<TessResultIterator, IteratorDeleter> it(tesseract_.get_iterator(text_.get()), {&tesseract_});
    std::vector<OcrWord> words;
    if (!it) return words;
    const TessPageIterator* layout = tesseract_.iterator_page_iterator(it.get());
    do {
      std::unique_ptr<char, TessTextDeleter> text(tesseract_.iterator_text(it.get(), tesseract::RIL_WORD),
                                                  {&tesseract_});
      if (!text) continue;
      int left = 0, top = 0, right = 0, bottom = 0;
      tesseract_.iterator_bounding_box(layout, tesseract::RIL_WORD, &left, &top, &right, &bottom);
      std::string word = text.get();
      if (HasWideDash(word)) {
        word = WithPrintedDashes(Symbols(it.get()), {left, top, right - 1, bottom - 1}, grey.view(),
                                 BodyHeight(it.get(), dpi));
      }
      words.push_back({.text = std::move(word),
                       .confidence = tesseract_.iterator_confidence(it.get(), tesseract::RIL_WORD),
                       .starts_line = tesseract_.iterator_is_at_beginning_of(layout, tesseract::RIL_TEXTLINE) != 0,
                       .starts_paragraph = tesseract_.iterator_is_at_beginning_of(layout, tesseract::RIL_PARA) != 0,
                       .left = left,
                       .top = top,
                       .right = right,
                       .bottom = bottom});
    } while (tesseract_.iterator_next(it.get(), tesseract::RIL_WORD));
    return words;
  }

  // The symbols of the word at `word`.
  std::vector<OcrSymbol> Symbols(const TessResultIterator* word) const {
    std::unique_ptr<TessResultIterator, IteratorDeleter> it(tesseract_.iterator_copy(word), {&tesseract_});
    std::vector<OcrSymbol> symbols;
    if (!it) return symbols;
    const TessPageIterator* layout = tesseract_.iterator_page_iterator(it.get());
    do {
      std::unique_ptr<char, TessTextDeleter> text(tesseract_.iterator_text(it.get(), tesseract::RIL_SYMBOL),
                                                  {&tesseract_});
      OcrSymbol& symbol = symbols.emplace_back(OcrSymbol{.text = text ? text.get() : "", .box = {}});
      PixelBox& b = symbol.box;
      tesseract_.iterator_bounding_box(layout, tesseract::RIL_SYMBOL, &b.left, &b.top, &b.right, &b.bottom);
      // Tesseract's right and bottom lie just past the symbol.
      b.right -= 1;
      b.bottom -= 1;
    } while (!tesseract_.iterator_is_at_final_element(layout, tesseract::RIL_WORD, tesseract::RIL_SYMBOL) &&
             tesseract_.iterator_next(it.get(), tesseract::RIL_SYMBOL));
    return symbols;
  }

  // The height in pixels of the body of the line that holds the word at
  // `word`, from Tesseract's estimate of its type size.
  double BodyHeight(const TessResultIterator* word, int dpi) const {
    BOOL flags[6];
    int points = 0, font = 0;
    tesseract_.iterator_word_font_attributes(word, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5],
                                             &points, &font);
    return points * dpi / 72.0;
  }

  static void Log(std::string_view message, const PageReading& r) {
    slog::Debug(message, {{"characters", r.characters},
                          {"confident_characters", r.confident_characters},
                          {"unread_ink_permille", static_cast<std::int64_t>(r.unread_ink * 1000)}});
  }

  void SetThresholding(const char* method) const {
    tesseract_.set_variable(text_.get(), "thresholding_method", method);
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
StatusOr<PageReading> RecognisePage(Engine& engine, const PageImages& source, int index, PixelBudget& budget) {
  return Caught<PageReading>([&]() -> StatusOr<PageReading> {
    auto pixels = source.pixels(index);
    if (!pixels) return Fail(pixels.error());
    PixelBudget::Lease lease = budget.Acquire(*pixels);
    auto pix = source.image(index);
    if (!pix) return Fail(pix.error());
    return engine.Recognise(std::move(*pix));
  });
}

// What brings a language that is not installed, if anything does.
std::string WhereToGet(const std::string& language) {
  if (auto package = DebianPackage(language)) return "the Debian package " + *package + " brings it";
  return "\"" + language + "\" is not a Tesseract language";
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
                  "; " + WhereToGet(part) + ")");
    }
    start = end + 1;
  }
  return {};
}

StatusOr<std::vector<PageReading>> RecognisePages(const std::vector<int>& indices, const PageImagesFactory& images,
                                                  const OcrOptions& options) {
  if (indices.size() > limits::kMaxOcrPages) {
    return Fail("too many pages for OCR (" + std::to_string(indices.size()) + ", at most " +
                std::to_string(limits::kMaxOcrPages) + ")");
  }
  const auto& leptonica = Leptonica();
  if (!leptonica) return Fail(leptonica.error());
  const auto& tesseract = Tesseract();
  if (!tesseract) return Fail(tesseract.error());
  SetUpProcessWide(*leptonica, *tesseract);
  if (auto s = CheckLanguage(options.language); !s) return Fail(s.error());
  std::size_t threads = options.threads > 0 ? static_cast<std::size_t>(options.threads) : workers::UsableCPUs();
  threads = std::min(threads, indices.size());

  std::vector<std::optional<StatusOr<PageReading>>> texts(indices.size());
  PixelBudget budget(limits::kMaxPixelsInFlight);
  // Every worker's images are made here, before any worker starts: their
  // source may fork, which costs least while no engine fills this process
  // and no other thread of ours may hold a lock.
  std::vector<StatusOr<PageImages>> sources;
  for (std::size_t t = 0; t < threads; ++t) sources.push_back(Caught<PageImages>(images));
  auto work = [&](std::size_t worker, workers::Items& pages) {
    // Tesseract also parallelises within a page through OpenMP. With a page
    // per core that only oversubscribes the machine, and the spinning
    // OpenMP threads made OCR many times slower on a busy machine: parallel
    // regions that this thread starts run on it alone.
    tesseract->omp_set_max_active_levels(0);
    const StatusOr<PageImages>& source = sources[worker];
    auto engine = source
                      ? Caught<std::unique_ptr<Engine>>([&] { return Engine::Start(options, *tesseract, *leptonica); })
                      : StatusOr<std::unique_ptr<Engine>>(std::unexpected(source.error()));
    while (const auto i = pages.Next()) {
      if (!source) {
        texts[*i] = Fail(source.error());
      } else if (!engine) {
        texts[*i] = Fail(engine.error());
      } else {
        texts[*i] = RecognisePage(**engine, *source, indices[*i], budget);
      }
      // A page that fails fails the document: the pages not yet begun are
      // not begun, and a hostile file costs one page's bound, not many.
      // Every page before it has been handed out and is finished.
      if (!*texts[*i]) pages.Stop();
    }
  };
  workers::Share(threads, indices.size(), work);

  std::vector<PageReading> out;
  for (auto& text : texts) {
    if (!*text) return Fail(text->error());
    out.push_back(std::move(**text));
  }
  return out;
}

}  // namespace korvane::extract
