#ifndef KORVANE_INTERNAL_PLATFORM_WORKERS_TESTING_NO_ROOM_FOR_THREADS_H_
#define KORVANE_INTERNAL_PLATFORM_WORKERS_TESTING_NO_ROOM_FOR_THREADS_H_

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace korvane::workers::testing {

// Limits this process's address space to what it uses now and a megabyte:
// no thread's stack fits any more, as under a tight `ulimit -v`. For a
// process of its own (a death test's child); under a sanitizer's shadow
// memory no such limit can hold.
inline bool LeaveNoRoomForThreads() {
  std::uint64_t pages = 0;
  if (!(std::ifstream("/proc/self/statm") >> pages)) return false;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 20);
  const rlimit bound{limit, limit};
  return setrlimit(RLIMIT_AS, &bound) == 0;
}

}  // namespace korvane::workers::testing

#endif  // KORVANE_INTERNAL_PLATFORM_WORKERS_TESTING_NO_ROOM_FOR_THREADS_H_
