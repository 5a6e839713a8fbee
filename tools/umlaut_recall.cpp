// Measures how many German umlaut words the `german` rule still reports when
// they are written with digraphs: a seeded random sample of the umlaut words
// of a word list, each spelt as an ASCII writer spells it (ä as ae, Ä as Ae,
// ß as ss) and scanned as a document of its own. Prints the share reported
// and the words missed. The same list and seed give the same sample.
//
// Usage: umlaut_recall [--seed N] [--count N] [LIST]
//   LIST defaults to /usr/share/dict/ngerman (package wngerman); the sample
//   to 2000 words drawn with seed 1. Words whose digraph form is longer than
//   the 30 bytes the rule looks at are left out of the sample.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/scanner/rules/german/german.h"

namespace {

constexpr std::size_t kMaxWordBytes = 30;

struct Options {
  std::uint64_t seed = 1;
  std::size_t count = 2000;
  std::string list = "/usr/share/dict/ngerman";
};

// The UTF-8 umlauts and Eszett with their ASCII spellings.
constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
    {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"},
};

// The word as an ASCII writer spells it, or empty when it has no umlaut.
std::string DigraphForm(std::string_view word) {
  std::string out;
  bool umlaut = false;
  for (std::size_t i = 0; i < word.size();) {
    bool replaced = false;
    for (const auto& [from, to] : kSpellings) {
      if (word.substr(i).starts_with(from)) {
        out += to;
        umlaut = umlaut || from != "ß";
        i += from.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += word[i++];
  }
  return umlaut ? out : std::string();
}

bool ParseNumber(std::string_view text, std::uint64_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t value = 0;
    if ((arg == "--seed" || arg == "--count") && i + 1 < argc) {
      if (!ParseNumber(argv[++i], value)) return false;
      if (arg == "--seed") {
        o.seed = value;
      } else {
        if (value == 0) return false;
        o.count = static_cast<std::size_t>(value);
      }
    } else if (!arg.starts_with("-")) {
      o.list = arg;
    } else {
      return false;
    }
  }
  return true;
}

// The first `count` words of a Fisher-Yates shuffle driven by the raw engine
// output, so the sample depends on the seed alone and not on the library's
// distributions.
std::vector<std::string> Sample(std::vector<std::string> words, std::size_t count, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  count = std::min(count, words.size());
  for (std::size_t i = 0; i < count; ++i) {
    std::swap(words[i], words[i + engine() % (words.size() - i)]);
  }
  words.resize(count);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvane;
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--seed N] [--count N] [LIST]\n", argv[0]);
    return 2;
  }
  std::ifstream in(o.list);
  if (!in) {
    std::fprintf(stderr, "umlaut_recall: cannot read %s (install wngerman)\n", o.list.c_str());
    return 1;
  }
  std::vector<std::string> words;
  std::size_t too_long = 0;
  for (std::string line; std::getline(in, line);) {
    std::string form = DigraphForm(line);
    if (form.empty()) continue;
    if (form.size() > kMaxWordBytes) {
      ++too_long;
    } else {
      words.push_back(std::move(form));
    }
  }
  const std::vector<std::string> sample = Sample(words, o.count, o.seed);
  const rules::german::German rule;
  const scanner::Scanner& german = rule;
  std::vector<std::string_view> missed;
  for (const std::string& w : sample) {
    auto findings = german.Scan(Context::Background(), w);
    if (!findings || findings->empty()) missed.push_back(w);
  }
  const std::size_t reported = sample.size() - missed.size();
  std::printf("%s: %zu umlaut words, %zu more longer than %zu bytes as digraphs (left out)\n", o.list.c_str(),
              words.size(), too_long, kMaxWordBytes);
  std::printf("sample of %zu (seed %llu): %zu reported (%.2f %%)\n", sample.size(),
              static_cast<unsigned long long>(o.seed), reported,
              sample.empty() ? 0.0 : 100.0 * static_cast<double>(reported) / static_cast<double>(sample.size()));
  std::printf("missed (%zu):", missed.size());
  for (std::string_view w : missed) std::printf(" %.*s", static_cast<int>(w.size()), w.data());
  std::printf("\n");
  return 0;
}
