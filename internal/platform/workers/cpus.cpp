#include "internal/platform/workers/cpus.h"

#include <sched.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <thread>
#include <vector>

#include "internal/platform/fileio/fileio.h"

namespace korvane::workers {
namespace {

// The files read here are a few lines long.
constexpr std::uint64_t kMaxFileBytes = 64 << 10;
// A mask for this many CPUs is asked for first, then ever larger ones.
constexpr std::size_t kFirstMaskCPUs = 1024;
constexpr std::size_t kMaxMaskCPUs = 1 << 20;

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The CPUs of the affinity mask; none when the system does not tell.
std::optional<std::size_t> AffinityCPUs() {
  for (std::size_t cpus = kFirstMaskCPUs; cpus <= kMaxMaskCPUs; cpus *= 2) {
    std::vector<unsigned long> mask(cpus / (8 * sizeof(unsigned long)));
    if (sched_getaffinity(0, mask.size() * sizeof(unsigned long), reinterpret_cast<cpu_set_t*>(mask.data())) == 0) {
      std::size_t count = 0;
      for (unsigned long word : mask) count += static_cast<std::size_t>(std::popcount(word));
      return count;
    }
    if (errno != EINVAL) break;  // EINVAL: the mask is too small for the machine
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> QuotaCPUs(std::string_view cpu_max) {
  while (!cpu_max.empty() && cpu_max.back() == '\n') cpu_max.remove_suffix(1);
  const std::size_t blank = cpu_max.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> quota = Number(cpu_max.substr(0, blank));
  const std::optional<std::uint64_t> period = Number(cpu_max.substr(blank + 1));
  if (!quota || !period || *period == 0) return std::nullopt;  // "max" among them
  return std::max<std::uint64_t>(1, (*quota + *period - 1) / *period);
}

std::optional<std::string> UnifiedCgroup(std::string_view proc_self_cgroup) {
  constexpr std::string_view kUnified = "0::";
  for (std::size_t start = 0; start < proc_self_cgroup.size();) {
    std::size_t end = proc_self_cgroup.find('\n', start);
    if (end == std::string_view::npos) end = proc_self_cgroup.size();
    const std::string_view line = proc_self_cgroup.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(kUnified)) continue;
    const std::string_view path = line.substr(kUnified.size());
    // A cgroup outside this namespace's view reads "/../..".
    if (!path.starts_with('/') || path.find("/..") != std::string_view::npos) return std::nullopt;
    return std::string(path);
  }
  return std::nullopt;
}

std::optional<std::size_t> CgroupCPUs(const std::string& root, std::string_view proc_self_cgroup) {
  std::optional<std::string> path = UnifiedCgroup(proc_self_cgroup);
  if (!path) return std::nullopt;
  // A quota on any cgroup above this one holds too (a systemd slice's).
  std::optional<std::size_t> cpus;
  for (;;) {
    if (auto text = fileio::ReadBounded(root + *path + (path->ends_with('/') ? "" : "/") + "cpu.max", kMaxFileBytes)) {
      if (const std::optional<std::size_t> quota = QuotaCPUs(*text)) cpus = std::min(cpus.value_or(*quota), *quota);
    }
    if (*path == "/") return cpus;
    path->erase(std::max<std::size_t>(1, path->rfind('/')));
  }
}

std::size_t UsableCPUs() {
  std::size_t cpus = AffinityCPUs().value_or(std::thread::hardware_concurrency());
  if (auto cgroup = fileio::ReadBounded("/proc/self/cgroup", kMaxFileBytes)) {
    if (const std::optional<std::size_t> quota = CgroupCPUs("/sys/fs/cgroup", *cgroup)) cpus = std::min(cpus, *quota);
  }
  return std::max<std::size_t>(1, cpus);
}

}  // namespace korvane::workers
