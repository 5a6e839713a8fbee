#ifndef KORVANE_INTERNAL_PLATFORM_WORKERS_CPUS_H_
#define KORVANE_INTERNAL_PLATFORM_WORKERS_CPUS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::workers {

// How many CPUs this process may use, the number every count of workers
// starts from: the CPUs of its affinity mask (taskset, a container's
// cpuset), fewer when the CPU quota of its cgroup, or of one above it,
// allows less time. At least 1.
std::size_t UsableCPUs();

// The parts of UsableCPUs, open to tests.

// The CPUs that the quota of the cgroup v2 named in `proc_self_cgroup` (the
// text of /proc/self/cgroup) and of its ancestors allows, whose files lie
// under `root` (where cgroup2 is mounted); none when none sets a quota or
// the files cannot be read.
std::optional<std::size_t> CgroupCPUs(const std::string& root, std::string_view proc_self_cgroup);

// The path of the cgroup v2 line ("0::/path") of /proc/self/cgroup's text;
// none without one, or when the path leaves the visible hierarchy.
std::optional<std::string> UnifiedCgroup(std::string_view proc_self_cgroup);

// The CPUs that the text of a cpu.max file ("QUOTA PERIOD" in µs, or "max
// PERIOD") allows, rounded up; none for "max" or text of another form.
std::optional<std::size_t> QuotaCPUs(std::string_view cpu_max);

}  // namespace korvane::workers

#endif  // KORVANE_INTERNAL_PLATFORM_WORKERS_CPUS_H_
