/*
 * Maps a Tesseract language name to the Debian package that installs its data, answering only for
 * names found in a fixed, sorted table. The lookup is a binary search over that table. The package
 * name is built by prefixing the language and turning each underscore into a hyphen.
 */
#include "internal/document/ocr/languages.h"

#include <algorithm>
#include <array>

namespace korvane::extract {
namespace {

// The languages of Debian 12's tesseract-ocr-* packages (apt-cache search
// tesseract-ocr-), by the name of the data file each installs, sorted.
// Every package's name is its language's with "-" for "_".
constexpr std::array<std::string_view, 124> kDebianLanguages = {
    "afr",      "amh",     "ara", "asm",      "aze", "aze_cyrl", "bel",          "ben",      "bod",          "bos",
    "bre",      "bul",     "cat", "ceb",      "ces", "chi_sim",  "chi_sim_vert", "chi_tra",  "chi_tra_vert", "chr",
    "cos",      "cym",     "dan", "deu",      "div", "dzo",      "ell",          "eng",      "enm",          "epo",
    "est",      "eus",     "fao", "fas",      "fil", "fin",      "fra",          "frk",      "frm",          "fry",
    "gla",      "gle",     "glg", "grc",      "guj", "hat",      "heb",          "hin",      "hrv",          "hun",
    "hye",      "iku",     "ind", "isl",      "ita", "ita_old",  "jav",          "jpn",      "jpn_vert",     "kan",
    "kat",      "kat_old", "kaz", "khm",      "kir", "kmr",      "kor",          "kor_vert", "lao",          "lat",
    "lav",      "lit",     "ltz", "mal",      "mar", "mkd",      "mlt",          "mon",      "mri",          "msa",
    "mya",      "nep",     "nld", "nor",      "oci", "ori",      "osd",          "pan",      "pol",          "por",
    "pus",      "que",     "ron", "rus",      "san", "sin",      "slk",          "slv",      "snd",          "spa",
    "spa_old",  "sqi",     "srp", "srp_latn", "sun", "swa",      "swe",          "syr",      "tam",          "tat",
    "tel",      "tgk",     "tha", "tir",      "ton", "tur",      "uig",          "ukr",      "urd",          "uzb",
    "uzb_cyrl", "vie",     "yid", "yor",
};
// std::binary_search below is only correct on a sorted range, so a name added out of order stops
// the build here rather than making lookups miss.
static_assert(std::is_sorted(kDebianLanguages.begin(), kDebianLanguages.end()));

}  // namespace

std::optional<std::string> DebianPackage(std::string_view language) {
  // The match is exact and case-sensitive: "Deu", "de" and "" are not in the table and give none.
  if (!std::binary_search(kDebianLanguages.begin(), kDebianLanguages.end(), language)) return std::nullopt;
  std::string package = "tesseract-ocr-";
  // For example, "chi_sim_vert" becomes "tesseract-ocr-chi-sim-vert".
  for (char c : language) package += c == '_' ? '-' : c;
  return package;
}

}  // namespace korvane::extract
