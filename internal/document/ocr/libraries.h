#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_LIBRARIES_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_LIBRARIES_H_

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/capi.h>
#include <tiffio.h>

#include <string>

#include "internal/platform/errors/errors.h"

// The libraries that only OCR needs: Tesseract with its OpenMP runtime,
// leptonica for page images and libtiff for the frames of TIFF files. Each
// is opened on first use, once for the whole program; a run without OCR
// never maps them.
namespace korvane::extract {

struct LeptonicaApi {
  decltype(&::setMsgSeverity) set_msg_severity;
  decltype(&::pixCreate) create;
  decltype(&::pixDestroy) destroy;
  decltype(&::pixGetData) get_data;
  decltype(&::pixGetWpl) get_wpl;
  decltype(&::pixGetWidth) get_width;
  decltype(&::pixGetHeight) get_height;
  decltype(&::pixGetDepth) get_depth;
  decltype(&::pixGetColormap) get_colormap;
  decltype(&::pixConvertTo8) convert_to_8;
  decltype(&::pixCountPixels) count_pixels;
  decltype(&::pixClearInRect) clear_in_rect;
  decltype(&::boxCreate) box_create;
  decltype(&::boxDestroy) box_destroy;
  decltype(&::pixGetXRes) get_x_res;
  decltype(&::pixSetResolution) set_resolution;
  decltype(&::pixEndianByteSwap) endian_byte_swap;
  decltype(&::pixDeskew) deskew;
  decltype(&::pixRotateOrth) rotate_orth;
  decltype(&::pixRead) read;
  decltype(&::pixReadFromMultipageTiff) read_from_multipage_tiff;
  decltype(&::pixReadHeader) read_header;
};

struct TesseractApi {
  decltype(&::TessBaseAPICreate) create;
  decltype(&::TessBaseAPIDelete) destroy;
  decltype(&::TessBaseAPIInit4) init4;
  decltype(&::TessBaseAPIEnd) end;
  decltype(&::TessBaseAPISetPageSegMode) set_page_seg_mode;
  decltype(&::TessBaseAPISetVariable) set_variable;
  decltype(&::TessBaseAPISetImage2) set_image2;
  decltype(&::TessBaseAPISetSourceResolution) set_source_resolution;
  decltype(&::TessBaseAPIRecognize) recognize;
  decltype(&::TessBaseAPIGetIterator) get_iterator;
  decltype(&::TessResultIteratorDelete) iterator_delete;
  decltype(&::TessResultIteratorNext) iterator_next;
  decltype(&::TessResultIteratorCopy) iterator_copy;
  decltype(&::TessResultIteratorGetUTF8Text) iterator_text;
  decltype(&::TessResultIteratorConfidence) iterator_confidence;
  decltype(&::TessResultIteratorGetPageIteratorConst) iterator_page_iterator;
  decltype(&::TessResultIteratorWordFontAttributes) iterator_word_font_attributes;
  decltype(&::TessPageIteratorIsAtBeginningOf) iterator_is_at_beginning_of;
  decltype(&::TessPageIteratorIsAtFinalElement) iterator_is_at_final_element;
  decltype(&::TessPageIteratorBoundingBox) iterator_bounding_box;
  decltype(&::TessBaseAPIGetThresholdedImage) get_thresholded_image;
  decltype(&::TessDeleteText) delete_text;
  decltype(&::TessBaseAPIClear) clear;
  decltype(&::TessBaseAPIDetectOrientationScript) detect_orientation_script;
  // From the OpenMP runtime that Tesseract runs on.
  decltype(&::omp_set_max_active_levels) omp_set_max_active_levels;
};

struct TiffApi {
  decltype(&::TIFFOpenOptionsAlloc) open_options_alloc;
  decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) open_options_set_error_handler;
  decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) open_options_set_warning_handler;
  decltype(&::TIFFOpenOptionsFree) open_options_free;
  decltype(&::TIFFOpenExt) open;
  decltype(&::TIFFClose) close;
  decltype(&::TIFFGetField) get_field;
  decltype(&::TIFFCurrentDirOffset) current_dir_offset;
  decltype(&::TIFFReadDirectory) read_directory;
};

// The libraries as the program uses them, loaded on the first call. A
// library that cannot be loaded is an error that says what it serves, the
// library's name and the loader's reason.
const StatusOr<LeptonicaApi>& Leptonica();
const StatusOr<TesseractApi>& Tesseract();
const StatusOr<TiffApi>& Tiff();

// The loaders behind them, by SONAME.
StatusOr<LeptonicaApi> LoadLeptonica(const std::string& soname);
StatusOr<TesseractApi> LoadTesseract(const std::string& soname, const std::string& openmp_soname);
StatusOr<TiffApi> LoadTiff(const std::string& soname);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_LIBRARIES_H_
