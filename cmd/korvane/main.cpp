#include <cstdio>

#include "cmd/korvane/build_info.h"

int main() {
  std::printf("%s version %.*s\n", korvane::cli::kProgramName.data(),
              static_cast<int>(korvane::cli::BuildVersion().size()), korvane::cli::BuildVersion().data());
  return 0;
}
