/*
 * Builds errors and compares them. Each Error shares an immutable Rep, Wrap chains a cause under a
 * prefix, and Is walks that chain, matching either the shared representation or a sentinel's
 * identity.
 */
#include "internal/platform/errors/errors.h"

namespace korvane {

Error::Error(std::string message) : rep_(std::make_shared<const Rep>(Rep{std::move(message), nullptr, nullptr})) {}

Error::Error(std::string message, const Error& cause)
    : rep_(std::make_shared<const Rep>(Rep{std::move(message), std::make_shared<const Error>(cause), nullptr})) {}

Error Error::Sentinel(std::string message) {
  Error err(std::move(message));
  // The representation's own address is a unique, stable identity.
  auto rep = std::make_shared<Rep>(Rep{err.rep_->message, nullptr, nullptr});
  // Copies of the returned Error share this Rep, so all of them carry the same identity.
  rep->identity = rep.get();
  err.rep_ = std::move(rep);
  return err;
}

Error Wrap(std::string_view prefix, const Error& cause) {
  std::string message(prefix);
  message += ": ";
  message += cause.message();
  return Error(std::move(message), cause);
}

bool Is(const Error& err, const Error& target) {
  for (const Error* e = &err; e != nullptr; e = e->cause()) {
    if (e->rep_ == target.rep_) return true;
    // Only sentinels have an identity. A plain target matches only through the same Rep, so errors
    // with equal messages never match.
    if (target.rep_->identity != nullptr && e->rep_->identity == target.rep_->identity) {
      return true;
    }
  }
  return false;
}

}  // namespace korvane
