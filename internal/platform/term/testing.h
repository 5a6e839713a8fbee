#ifndef KORVANE_INTERNAL_PLATFORM_TERM_TESTING_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_TESTING_H_

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

#include "internal/platform/term/output.h"

namespace korvane::term {

// For tests: makes an in-memory output current while it lives. Its text
// may be read while a spinner's thread is writing.
class CapturedOutput {
 public:
  explicit CapturedOutput(bool styled = false) : stream_(&buffer_), output_(stream_, styled), scope_(output_) {}
  std::string text() const { return buffer_.text(); }

 private:
  // Keeps what is written, under a lock that the reader takes too. Without
  // a put area every write comes through xsputn or overflow.
  class Buffer : public std::streambuf {
   public:
    std::string text() const {
      std::lock_guard lock(mu_);
      return text_;
    }

   protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      std::lock_guard lock(mu_);
      text_.append(s, static_cast<std::size_t>(n));
      return n;
    }
    int_type overflow(int_type c) override {
      if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
      std::lock_guard lock(mu_);
      text_ += traits_type::to_char_type(c);
      return c;
    }

   private:
    mutable std::mutex mu_;
    std::string text_;
  };

  Buffer buffer_;
  std::ostream stream_;
  Output output_;
  ScopedOutput scope_;
};

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_TESTING_H_
