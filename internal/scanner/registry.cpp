/*
 * Keeps scanners by ID along with a set of disabled IDs, behind one shared mutex. Register and
 * Disable take it exclusively, while Get and EnabledForLanguage take it shared. RegisterAll calls
 * Register once per scanner, so it takes the lock separately each time rather than holding it for
 * the whole list.
 */
#include "internal/scanner/registry.h"

#include <algorithm>
#include <mutex>

namespace korvane::scanner {

Status Registry::Register(ScannerPtr s) {
  std::unique_lock lock(mu_);
  std::string id(s->ID());
  // The check comes before emplace, so a duplicate leaves the first scanner in place.
  if (scanners_.contains(id)) return Fail("scanner already registered: " + id);
  scanners_.emplace(std::move(id), std::move(s));
  return {};
}

Status Registry::RegisterAll(const std::vector<ScannerPtr>& scanners) {
  for (const ScannerPtr& s : scanners) {
    if (Status st = Register(s); !st) return st;
  }
  return {};
}

void Registry::Disable(std::string_view id) {
  std::unique_lock lock(mu_);
  disabled_[std::string(id)] = true;
}

ScannerPtr Registry::Get(std::string_view id) const {
  std::shared_lock lock(mu_);
  auto it = scanners_.find(std::string(id));
  return it == scanners_.end() ? nullptr : it->second;
}

std::vector<ScannerPtr> Registry::EnabledForLanguage(std::string_view language) const {
  std::shared_lock lock(mu_);
  std::vector<ScannerPtr> out;
  for (const auto& [id, s] : scanners_) {
    // Disabled IDs need not belong to a registered scanner. Only a true entry hides one.
    if (auto d = disabled_.find(id); d != disabled_.end() && d->second) continue;
    std::vector<std::string> langs = s->Languages();
    // Language matching is exact string equality: "de" and "DEU" do not match "deu".
    if (langs.empty() || std::ranges::find(langs, language) != langs.end()) out.push_back(s);
  }
  // Map iteration order is unspecified. Sorting by ID makes the result stable.
  std::ranges::sort(out, [](const ScannerPtr& a, const ScannerPtr& b) { return a->ID() < b->ID(); });
  return out;
}

}  // namespace korvane::scanner
