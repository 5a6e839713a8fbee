/*
 * Keeps a process-wide registry of the derivations of live SharedText objects, keyed by the text's
 * address and size. LinesOf, BoldStrippedOf, StrippedWordCountOf, CodeSpansOf and PartOf look
 * their text up there: a hit returns the derivation made once and held by shared_ptr, and a miss
 * derives anew. The registry lock covers only lookup, insertion and removal; each derivation runs
 * in Lazy::Get after the lock is released. TextParts does the lookup once for many parts.
 */
#include "internal/scanner/textutil/shared_text.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace korvane::textutil {

namespace {

// A value made by its first caller, outside the registry's lock; the
// others wait for that one.
template <typename T>
class Lazy {
 public:
  template <typename Make>
  std::shared_ptr<const T> Get(Make make) {
    // Other callers block in call_once until value_ is set; if make throws, the flag stays unset
    // and the next caller tries again.
    std::call_once(once_, [&] { value_ = std::make_shared<const T>(make()); });
    // Each caller gets its own reference, so a derivation outlives the SharedText while callers
    // hold it.
    return value_;
  }

 private:
  std::once_flag once_;
  std::shared_ptr<const T> value_;
};

}  // namespace

// Each derivation waits for its first caller, so that making one runs in
// parallel with whatever else that caller's neighbours do.
struct SharedText::Derived {
  explicit Derived(scanner::SharedString t) : shared(std::move(t)), text(shared.view()) {}

  std::shared_ptr<const std::vector<Line>> Lines() {
    return lines.Get([this] { return SplitLines(text); });
  }
  std::shared_ptr<const BoldStripped> Stripped() {
    return stripped.Get([this] { return StripBold(text); });
  }
  std::int64_t StrippedWords() {
    // The count reads Stripped, so the text is stripped only once.
    return *stripped_words.Get([this] { return CountWords(Stripped()->Text); });
  }
  std::shared_ptr<const SpanSet> Code() {
    return code.Get([this] { return BuildCodeSpans(text); });
  }

  const scanner::SharedString shared;
  const std::string_view text;
  Lazy<std::vector<Line>> lines;
  Lazy<BoldStripped> stripped;
  Lazy<std::int64_t> stripped_words;
  Lazy<SpanSet> code;
};

namespace {

// The SharedTexts alive now; analyses running at the same time each have
// their own.
constinit std::mutex registry_mu;
// Entries are shared_ptr, so a Derived handed out by Registered stays alive even if its SharedText
// is destroyed meanwhile.
constinit std::vector<std::shared_ptr<SharedText::Derived>> registry;

std::shared_ptr<SharedText::Derived> Registered(std::string_view text) {
  std::lock_guard lock(registry_mu);
  for (const auto& d : registry) {
    // Identity is the address and size, not the bytes: a copy of the text, or a prefix at the same
    // address, misses and is derived anew.
    if (d->text.data() == text.data() && d->text.size() == text.size()) return d;
  }
  return nullptr;
}

}  // namespace

SharedText::SharedText(scanner::SharedString text) : derived_(std::make_shared<Derived>(std::move(text))) {
  std::lock_guard lock(registry_mu);
  registry.push_back(derived_);
}

SharedText::~SharedText() {
  std::lock_guard lock(registry_mu);
  std::erase(registry, derived_);
}

const std::vector<Line>& SharedText::lines() const { return *derived_->Lines(); }

const BoldStripped& SharedText::bold_stripped() const { return *derived_->Stripped(); }

std::shared_ptr<const std::vector<Line>> LinesOf(std::string_view text) {
  if (const auto d = Registered(text)) return d->Lines();
  return std::make_shared<const std::vector<Line>>(SplitLines(text));
}

std::shared_ptr<const BoldStripped> BoldStrippedOf(std::string_view text) {
  if (const auto d = Registered(text)) return d->Stripped();
  return std::make_shared<const BoldStripped>(StripBold(text));
}

std::int64_t StrippedWordCountOf(std::string_view text) {
  if (const auto d = Registered(text)) return d->StrippedWords();
  return CountWords(StripBold(text).Text);
}

std::shared_ptr<const SpanSet> CodeSpansOf(std::string_view text) {
  if (const auto d = Registered(text)) return d->Code();
  return std::make_shared<const SpanSet>(BuildCodeSpans(text));
}

scanner::SharedString PartOf(std::string_view text, std::string_view part) {
  const auto d = Registered(text);
  if (!d) return scanner::SharedString(std::string(part));
  return d->shared.Substr(static_cast<std::size_t>(part.data() - text.data()), part.size());
}

scanner::SharedString TextParts::Of(std::string_view part) {
  if (!shared_) {
    const auto d = Registered(text_);
    // The first part settles the source for all later ones: either the registered text's bytes or
    // one copy of text_, read at the same offsets.
    shared_ = d ? d->shared : scanner::SharedString(std::string(text_));
  }
  return shared_->Substr(static_cast<std::size_t>(part.data() - text_.data()), part.size());
}

}  // namespace korvane::textutil
