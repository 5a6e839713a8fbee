/*
 * Opens the image, OCR and TIFF shared libraries at run time and binds the functions the OCR code
 * calls into three tables of function pointers. Each Load function lists every symbol it binds. It
 * returns either the filled table or the error from dynlib::Load. Leptonica(), Tesseract() and
 * Tiff() each load their library once, on first call, and hand every later caller that same
 * result, whether it succeeded or failed. The Tesseract table also carries one function from the
 * separate OpenMP runtime, so it fails when either library cannot be opened.
 */
#include "internal/document/ocr/libraries.h"

#include "internal/document/ocr/pix.h"
#include "internal/platform/dynlib/dynlib.h"

namespace korvane::extract {
namespace {

// These are the words each dynlib::Load call is given for its library. The OpenMP load reuses the
// OCR engine's, so a missing OpenMP runtime reads as the engine failing.
constexpr char kOcrEngine[] = "the OCR engine could not be loaded";
constexpr char kImageLibrary[] = "the image library could not be loaded";
constexpr char kTiffLibrary[] = "the TIFF library could not be loaded";

}  // namespace

// Returns a LeptonicaApi whose fields hold the bound functions, or the error from dynlib::Load for
// `soname`.
StatusOr<LeptonicaApi> LoadLeptonica(const std::string& soname) {
  return dynlib::Load<LeptonicaApi>(soname, kImageLibrary, [](dynlib::Binder& bind, LeptonicaApi& api) {
    KORVANE_DYNLIB_BIND(bind, api.set_msg_severity, setMsgSeverity);
    KORVANE_DYNLIB_BIND(bind, api.create, pixCreate);
    KORVANE_DYNLIB_BIND(bind, api.destroy, pixDestroy);
    KORVANE_DYNLIB_BIND(bind, api.get_data, pixGetData);
    KORVANE_DYNLIB_BIND(bind, api.get_wpl, pixGetWpl);
    KORVANE_DYNLIB_BIND(bind, api.get_width, pixGetWidth);
    KORVANE_DYNLIB_BIND(bind, api.get_height, pixGetHeight);
    KORVANE_DYNLIB_BIND(bind, api.get_depth, pixGetDepth);
    KORVANE_DYNLIB_BIND(bind, api.get_colormap, pixGetColormap);
    KORVANE_DYNLIB_BIND(bind, api.convert_to_8, pixConvertTo8);
    KORVANE_DYNLIB_BIND(bind, api.count_pixels, pixCountPixels);
    KORVANE_DYNLIB_BIND(bind, api.clear_in_rect, pixClearInRect);
    KORVANE_DYNLIB_BIND(bind, api.box_create, boxCreate);
    KORVANE_DYNLIB_BIND(bind, api.box_destroy, boxDestroy);
    KORVANE_DYNLIB_BIND(bind, api.get_x_res, pixGetXRes);
    KORVANE_DYNLIB_BIND(bind, api.set_resolution, pixSetResolution);
    KORVANE_DYNLIB_BIND(bind, api.endian_byte_swap, pixEndianByteSwap);
    KORVANE_DYNLIB_BIND(bind, api.deskew, pixDeskew);
    KORVANE_DYNLIB_BIND(bind, api.rotate_orth, pixRotateOrth);
    KORVANE_DYNLIB_BIND(bind, api.read, pixRead);
    KORVANE_DYNLIB_BIND(bind, api.read_from_multipage_tiff, pixReadFromMultipageTiff);
    KORVANE_DYNLIB_BIND(bind, api.read_header, pixReadHeader);
  });
}

// Loads in two steps, Tesseract first and then the OpenMP runtime named by `openmp_soname`. The
// one function bound from OpenMP is copied into the Tesseract table.
StatusOr<TesseractApi> LoadTesseract(const std::string& soname, const std::string& openmp_soname) {
  auto api = dynlib::Load<TesseractApi>(soname, kOcrEngine, [](dynlib::Binder& bind, TesseractApi& api) {
    KORVANE_DYNLIB_BIND(bind, api.create, TessBaseAPICreate);
    KORVANE_DYNLIB_BIND(bind, api.destroy, TessBaseAPIDelete);
    KORVANE_DYNLIB_BIND(bind, api.init4, TessBaseAPIInit4);
    KORVANE_DYNLIB_BIND(bind, api.end, TessBaseAPIEnd);
    KORVANE_DYNLIB_BIND(bind, api.set_page_seg_mode, TessBaseAPISetPageSegMode);
    KORVANE_DYNLIB_BIND(bind, api.set_variable, TessBaseAPISetVariable);
    KORVANE_DYNLIB_BIND(bind, api.set_image2, TessBaseAPISetImage2);
    KORVANE_DYNLIB_BIND(bind, api.set_source_resolution, TessBaseAPISetSourceResolution);
    KORVANE_DYNLIB_BIND(bind, api.recognize, TessBaseAPIRecognize);
    KORVANE_DYNLIB_BIND(bind, api.get_iterator, TessBaseAPIGetIterator);
    KORVANE_DYNLIB_BIND(bind, api.iterator_delete, TessResultIteratorDelete);
    KORVANE_DYNLIB_BIND(bind, api.iterator_next, TessResultIteratorNext);
    KORVANE_DYNLIB_BIND(bind, api.iterator_copy, TessResultIteratorCopy);
    KORVANE_DYNLIB_BIND(bind, api.iterator_text, TessResultIteratorGetUTF8Text);
    KORVANE_DYNLIB_BIND(bind, api.iterator_confidence, TessResultIteratorConfidence);
    KORVANE_DYNLIB_BIND(bind, api.iterator_page_iterator, TessResultIteratorGetPageIteratorConst);
    KORVANE_DYNLIB_BIND(bind, api.iterator_word_font_attributes, TessResultIteratorWordFontAttributes);
    KORVANE_DYNLIB_BIND(bind, api.iterator_is_at_beginning_of, TessPageIteratorIsAtBeginningOf);
    KORVANE_DYNLIB_BIND(bind, api.iterator_is_at_final_element, TessPageIteratorIsAtFinalElement);
    KORVANE_DYNLIB_BIND(bind, api.iterator_bounding_box, TessPageIteratorBoundingBox);
    KORVANE_DYNLIB_BIND(bind, api.get_thresholded_image, TessBaseAPIGetThresholdedImage);
    KORVANE_DYNLIB_BIND(bind, api.delete_text, TessDeleteText);
    KORVANE_DYNLIB_BIND(bind, api.clear, TessBaseAPIClear);
    KORVANE_DYNLIB_BIND(bind, api.detect_orientation_script, TessBaseAPIDetectOrientationScript);
  });
  // A failed Tesseract load returns its own error, and OpenMP is then never opened.
  if (!api) return api;
  // Tesseract depends on this runtime itself; opening it again gives the
  // very same library, whose settings Tesseract then sees.
  struct OpenMPApi {
    // The field takes its type from the omp_set_max_active_levels declaration, so the bound
    // pointer has exactly that function's signature.
    decltype(&::omp_set_max_active_levels) set_max_active_levels;
  };
  auto openmp = dynlib::Load<OpenMPApi>(openmp_soname, kOcrEngine, [](dynlib::Binder& bind, OpenMPApi& omp) {
    KORVANE_DYNLIB_BIND(bind, omp.set_max_active_levels, omp_set_max_active_levels);
  });
  // An OpenMP failure fails the whole Tesseract load. The already bound Tesseract table is
  // dropped, and the OpenMP error is rewrapped as a StatusOr of TesseractApi.
  if (!openmp) return Fail(openmp.error());
  // This is the only OpenMP function the table carries.
  api->omp_set_max_active_levels = openmp->set_max_active_levels;
  return api;
}

// Binds TIFFOpenExt together with the calls that allocate open options, set their error and
// warning handlers and free them, plus the directory-reading calls.
StatusOr<TiffApi> LoadTiff(const std::string& soname) {
  return dynlib::Load<TiffApi>(soname, kTiffLibrary, [](dynlib::Binder& bind, TiffApi& api) {
    KORVANE_DYNLIB_BIND(bind, api.open_options_alloc, TIFFOpenOptionsAlloc);
    KORVANE_DYNLIB_BIND(bind, api.open_options_set_error_handler, TIFFOpenOptionsSetErrorHandlerExtR);
    KORVANE_DYNLIB_BIND(bind, api.open_options_set_warning_handler, TIFFOpenOptionsSetWarningHandlerExtR);
    KORVANE_DYNLIB_BIND(bind, api.open_options_free, TIFFOpenOptionsFree);
    KORVANE_DYNLIB_BIND(bind, api.open, TIFFOpenExt);
    KORVANE_DYNLIB_BIND(bind, api.close, TIFFClose);
    KORVANE_DYNLIB_BIND(bind, api.get_field, TIFFGetField);
    KORVANE_DYNLIB_BIND(bind, api.current_dir_offset, TIFFCurrentDirOffset);
    KORVANE_DYNLIB_BIND(bind, api.read_directory, TIFFReadDirectory);
  });
}

// The function-local static is initialized once, on the first call, and C++ makes that
// initialization thread-safe. A failure is kept as well, so a library missing at the first call
// stays missing for the rest of the process.
const StatusOr<LeptonicaApi>& Leptonica() {
  static const StatusOr<LeptonicaApi> api = LoadLeptonica(KORVANE_LEPTONICA_SONAME);
  return api;
}

// The sonames come from build-time macros. Every caller shares this one result, which covers
// Tesseract and OpenMP together.
const StatusOr<TesseractApi>& Tesseract() {
  static const StatusOr<TesseractApi> api = LoadTesseract(KORVANE_TESSERACT_SONAME, KORVANE_OPENMP_SONAME);
  return api;
}

const StatusOr<TiffApi>& Tiff() {
  static const StatusOr<TiffApi> api = LoadTiff(KORVANE_TIFF_SONAME);
  return api;
}

// A Pix exists only once leptonica is loaded.
void PixDeleter::operator()(Pix* pix) const { Leptonica()->destroy(&pix); }

}  // namespace korvane::extract
