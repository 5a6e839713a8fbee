/*
 * Holds built-in patterns that compile on first use, plus helpers that run an RE2 over a text and
 * report byte offsets. Each Pattern pushes itself onto a lock-free list when constructed, so
 * CompileAll can reach every one. Its compiled RE2 is published once through an atomic and never
 * freed. Compile failures go through Invalid, which aborts, except on a thread inside
 * CompileAhead, where it throws NotCompiled back to that call.
 */
#include "internal/platform/regex/regex.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "internal/platform/regex/invalid.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::regex {

std::string_view Match::Text(std::string_view text, std::size_t group) const {
  const Group& g = groups.at(group);
  if (!g.matched()) return {};
  return text.substr(static_cast<std::size_t>(g.start), static_cast<std::size_t>(g.end - g.start));
}

namespace {

// The program's patterns, newest first. Patterns join before main runs, but
// the list takes them from any thread.
constinit std::atomic<const Pattern*> all_patterns{nullptr};

// Set on a thread while it runs CompileAhead.
thread_local bool compiling_ahead = false;

// What Invalid throws under CompileAhead: it unwinds the compilation, which
// leaves the pattern, a set's function-local static included, unmade.
struct NotCompiled {};

}  // namespace

void Invalid(std::string_view what, std::string_view pattern, const std::string& why) {
  if (compiling_ahead) throw NotCompiled{};
  std::fprintf(stderr, "korvane: %.*s %.*s: %s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(pattern.size()), pattern.data(), why.c_str());
  std::abort();
}

std::unique_ptr<const RE2> MustCompile(std::string_view pattern) {
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_unique<const RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!re->ok()) Invalid("invalid built-in pattern", pattern, re->error());
  return re;
}

// Pushes onto the front of the list: a failed exchange reloads next_ with the current head, so the
// loop retries until this pattern is the head.
Pattern::Pattern(const char* source) : source_(source), next_(all_patterns.load()) {
  while (!all_patterns.compare_exchange_weak(next_, this)) {
  }
}

const RE2& Pattern::operator*() const {
  // Acquire pairs with the release store below, so a reader that sees the pointer also sees the
  // finished RE2.
  if (const RE2* re = compiled_.load(std::memory_order_acquire)) return *re;
  std::lock_guard lock(mu_);
  if (compiled_.load(std::memory_order_relaxed) == nullptr) {
    // A pattern whose constructor has not run (one used by another static
    // object's initialiser) must not pass for the empty pattern.
    if (source_.data() == nullptr) {
      std::fprintf(stderr, "korvane: built-in pattern used before its initialisation\n");
      std::abort();
    }
    // When MustCompile throws under CompileAhead, nothing is stored and the lock is released, so
    // the next use compiles again and stops the program there.
    compiled_.store(MustCompile(source_).release(), std::memory_order_release);
  }
  return *compiled_.load(std::memory_order_relaxed);
}

std::size_t Pattern::CompileAll() {
  std::size_t n = 0;
  for (const Pattern* p = all_patterns.load(); p != nullptr; p = p->next_, ++n) (void)**p;
  return n;
}

void Compile(std::initializer_list<const Pattern*> patterns) {
  for (const Pattern* p : patterns) (void)**p;
}

// compiling_ahead is per thread, so a compile failure on another thread at the same time still
// aborts.
bool CompileAhead(const std::function<void()>& compile) {
  compiling_ahead = true;
  bool compiled = true;
  try {
    compile();
  } catch (const NotCompiled&) {
    compiled = false;
  }
  compiling_ahead = false;
  return compiled;
}

std::optional<Match> Find(const RE2& re, std::string_view text, std::size_t from) {
  if (from > text.size()) return std::nullopt;
  const int n = re.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> pieces(static_cast<std::size_t>(n));
  re2::StringPiece whole(text.data(), text.size());
  // Searching the whole text from `from`, not a substring, lets ^ and \b see what precedes `from`.
  if (!re.Match(whole, from, text.size(), RE2::UNANCHORED, pieces.data(), n)) return std::nullopt;
  Match m;
  m.groups.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const re2::StringPiece& p = pieces[static_cast<std::size_t>(i)];
    // A group that took no part in the match has null data and keeps {-1, -1}.
    if (p.data() == nullptr) continue;
    auto start = static_cast<std::int64_t>(p.data() - text.data());
    m.groups[static_cast<std::size_t>(i)] = {start, start + static_cast<std::int64_t>(p.size())};
  }
  return m;
}

std::vector<Match> FindAll(const RE2& re, std::string_view text) {
  std::vector<Match> out;
  std::size_t pos = 0;
  std::int64_t prev_end = -1;
  while (pos <= text.size()) {
    std::optional<Match> m = Find(re, text, pos);
    if (!m) break;
    bool accept = true;
    // For x* in "äxxb": the empty match at 0 steps over the two-byte ä to 2, and "xx" ends at 4.
    // The empty match at 4 equals prev_end and is dropped, moving on to 5. The empty match at 5 is
    // kept, and stepping one byte past the end leaves the loop.
    if (m->end() == m->start()) {
      if (m->start() == prev_end) accept = false;
      // Step over the character at the empty match (or past the end).
      auto at = static_cast<std::size_t>(m->end());
      int width = unicode::DecodeRune(text, at).size;
      pos = at + static_cast<std::size_t>(width > 0 ? width : 1);
    } else {
      pos = static_cast<std::size_t>(m->end());
    }
    prev_end = m->end();
    if (accept) out.push_back(std::move(*m));
  }
  return out;
}

bool Contains(const RE2& re, std::string_view text) {
  // No submatch array is asked for, so RE2 only decides whether there is a match.
  return re.Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), RE2::UNANCHORED, nullptr, 0);
}

}  // namespace korvane::regex
