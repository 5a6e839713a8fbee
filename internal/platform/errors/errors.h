#ifndef KORVANE_INTERNAL_PLATFORM_ERRORS_ERRORS_H_
#define KORVANE_INTERNAL_PLATFORM_ERRORS_ERRORS_H_

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {

// An error value: a message, an optional cause and an optional identity.
// Copies are cheap and share the immutable representation. Errors made with
// `Sentinel` have an identity that `Is` finds anywhere in a cause chain.
class Error {
 public:
  // A plain error with this message and no cause.
  explicit Error(std::string message);
  // An error whose full message is `message` and whose cause is `cause`
  // (the message usually already contains the cause's text).
  Error(std::string message, const Error& cause);

  // A fixed error value with its own identity, meant for process-wide
  // constants that callers test with `Is`.
  static Error Sentinel(std::string message);

  const std::string& message() const { return rep_->message; }
  // The wrapped error, or nullptr.
  const Error* cause() const { return rep_->cause.get(); }

 private:
  friend bool Is(const Error& err, const Error& target);
  struct Rep {
    std::string message;
    std::shared_ptr<const Error> cause;
    const void* identity = nullptr;
  };
  std::shared_ptr<const Rep> rep_;
};

// "prefix: cause" with the cause kept for `Is`.
Error Wrap(std::string_view prefix, const Error& cause);

// True when `err` or any error in its cause chain has the identity of
// `target` (for sentinels) or is the very same error value.
bool Is(const Error& err, const Error& target);

// A value or the error that kept a function from giving one. (The name
// Result belongs to the analysis's outcome.)
template <typename T>
using StatusOr = std::expected<T, Error>;
using Status = std::expected<void, Error>;

inline std::unexpected<Error> Fail(std::string message) { return std::unexpected<Error>(Error(std::move(message))); }
inline std::unexpected<Error> Fail(const Error& err) { return std::unexpected<Error>(err); }

}  // namespace korvane

#endif  // KORVANE_INTERNAL_PLATFORM_ERRORS_ERRORS_H_
