/*
 * Loads leptonica, Tesseract with its OpenMP runtime, and libtiff at run time by shared-object
 * name, binding each C function the extractor calls into a table of function pointers. Each loader
 * opens the library, binds every symbol through a Binder, and turns any failure into an error that
 * names the library for the user. Leptonica(), Tesseract() and Tiff() each load once, on first
 * call, and hand back that same result on every later call.
 */
#include "internal/platform/extract/ocr_libraries.h"

#include "internal/platform/dynlib/dynlib.h"
#include "internal/platform/extract/pix.h"

namespace korvane::extract {
namespace {

// Messages put in front of the loader's own error by Wrap, so the user learns which library failed
// before the technical detail.
constexpr char kOcrEngine[] = "the OCR engine could not be loaded";
constexpr char kImageLibrary[] = "the image library could not be loaded";
constexpr char kTiffLibrary[] = "the TIFF library could not be loaded";

}  // namespace

StatusOr<LeptonicaApi> LoadLeptonica(const std::string& soname) {
  auto library = dynlib::Library::Open(soname);
  // A library that cannot be opened fails here, before any symbol is bound.
  if (!library) return Fail(Wrap(kImageLibrary, library.error()));
  LeptonicaApi api{};
  dynlib::Binder bind(*library);
  KORVANE_DYNLIB_BIND(bind, api.set_msg_severity, setMsgSeverity);
  KORVANE_DYNLIB_BIND(bind, api.create, pixCreate);
  KORVANE_DYNLIB_BIND(bind, api.destroy, pixDestroy);
  KORVANE_DYNLIB_BIND(bind, api.get_data, pixGetData);
  KORVANE_DYNLIB_BIND(bind, api.get_wpl, pixGetWpl);
  KORVANE_DYNLIB_BIND(bind, api.get_x_res, pixGetXRes);
  KORVANE_DYNLIB_BIND(bind, api.set_resolution, pixSetResolution);
  KORVANE_DYNLIB_BIND(bind, api.endian_byte_swap, pixEndianByteSwap);
  KORVANE_DYNLIB_BIND(bind, api.deskew, pixDeskew);
  KORVANE_DYNLIB_BIND(bind, api.rotate_orth, pixRotateOrth);
  KORVANE_DYNLIB_BIND(bind, api.read, pixRead);
  KORVANE_DYNLIB_BIND(bind, api.read_from_multipage_tiff, pixReadFromMultipageTiff);
  KORVANE_DYNLIB_BIND(bind, api.read_header, pixReadHeader);
  // The status is checked only after every name has been bound, so this one check covers all of
  // them.
  if (auto bound = bind.status(); !bound) return Fail(Wrap(kImageLibrary, bound.error()));
  return api;
}

// The OpenMP runtime is opened only to reach omp_set_max_active_levels, which each OCR worker
// thread calls before starting its engine.
StatusOr<TesseractApi> LoadTesseract(const std::string& soname, const std::string& openmp_soname) {
  auto library = dynlib::Library::Open(soname);
  if (!library) return Fail(Wrap(kOcrEngine, library.error()));
  // Tesseract depends on this runtime itself; opening it again gives the
  // very same library, whose settings Tesseract then sees.
  auto openmp = dynlib::Library::Open(openmp_soname);
  // Without the OpenMP runtime Tesseract counts as not loaded, even when Tesseract itself opened.
  if (!openmp) return Fail(Wrap(kOcrEngine, openmp.error()));
  TesseractApi api{};
  dynlib::Binder bind(*library);
  KORVANE_DYNLIB_BIND(bind, api.create, TessBaseAPICreate);
  KORVANE_DYNLIB_BIND(bind, api.destroy, TessBaseAPIDelete);
  KORVANE_DYNLIB_BIND(bind, api.init4, TessBaseAPIInit4);
  KORVANE_DYNLIB_BIND(bind, api.end, TessBaseAPIEnd);
  KORVANE_DYNLIB_BIND(bind, api.set_page_seg_mode, TessBaseAPISetPageSegMode);
  KORVANE_DYNLIB_BIND(bind, api.set_image2, TessBaseAPISetImage2);
  KORVANE_DYNLIB_BIND(bind, api.set_source_resolution, TessBaseAPISetSourceResolution);
  KORVANE_DYNLIB_BIND(bind, api.get_utf8_text, TessBaseAPIGetUTF8Text);
  KORVANE_DYNLIB_BIND(bind, api.delete_text, TessDeleteText);
  KORVANE_DYNLIB_BIND(bind, api.clear, TessBaseAPIClear);
  KORVANE_DYNLIB_BIND(bind, api.detect_orientation_script, TessBaseAPIDetectOrientationScript);
  dynlib::Binder bind_openmp(*openmp);
  KORVANE_DYNLIB_BIND(bind_openmp, api.omp_set_max_active_levels, omp_set_max_active_levels);
  // Tesseract's binder is checked first, so when both fail, the error reported is Tesseract's.
  for (const dynlib::Binder* b : {&bind, &bind_openmp}) {
    if (auto bound = b->status(); !bound) return Fail(Wrap(kOcrEngine, bound.error()));
  }
  return api;
}

StatusOr<TiffApi> LoadTiff(const std::string& soname) {
  auto library = dynlib::Library::Open(soname);
  if (!library) return Fail(Wrap(kTiffLibrary, library.error()));
  TiffApi api{};
  dynlib::Binder bind(*library);
  KORVANE_DYNLIB_BIND(bind, api.open_options_alloc, TIFFOpenOptionsAlloc);
  KORVANE_DYNLIB_BIND(bind, api.open_options_set_error_handler, TIFFOpenOptionsSetErrorHandlerExtR);
  KORVANE_DYNLIB_BIND(bind, api.open_options_set_warning_handler, TIFFOpenOptionsSetWarningHandlerExtR);
  KORVANE_DYNLIB_BIND(bind, api.open_options_free, TIFFOpenOptionsFree);
  KORVANE_DYNLIB_BIND(bind, api.open, TIFFOpenExt);
  KORVANE_DYNLIB_BIND(bind, api.close, TIFFClose);
  KORVANE_DYNLIB_BIND(bind, api.get_field, TIFFGetField);
  KORVANE_DYNLIB_BIND(bind, api.current_dir_offset, TIFFCurrentDirOffset);
  KORVANE_DYNLIB_BIND(bind, api.read_directory, TIFFReadDirectory);
  if (auto bound = bind.status(); !bound) return Fail(Wrap(kTiffLibrary, bound.error()));
  return api;
}

// C++ runs this initialiser once, even when the first calls come from several threads at once; a
// failed load is kept as well and is never retried.
const StatusOr<LeptonicaApi>& Leptonica() {
  static const StatusOr<LeptonicaApi> api = LoadLeptonica(KORVANE_LEPTONICA_SONAME);
  return api;
}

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
