# The README's commands. Each target installs what it needs first.
JOBS ?= $(shell nproc)
SAMPLE ?= samples/aufsatz.pdf
REPORT ?= build/aufsatz-bericht.pdf

.PHONY: deps build test test-asan test-tsan fuzz fuzz-check format-check package-check demo bench tidy

# ccache, once deps installed it, keeps what was compiled for the next
# build of the same sources (CI's too). Expanded when a recipe runs.
CCACHE = $(shell command -v ccache)
LAUNCHER = $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset default $(LAUNCHER)
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default

test-asan: deps
	cmake --preset asan $(LAUNCHER)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# ThreadSanitizer costs its time where threads run: the tsan presets build
# only the target thread_tests (the tests that start threads, found from
# what they link, and the program they run) and leave out the rest.
test-tsan: deps
	cmake --preset tsan $(LAUNCHER)
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

# The libFuzzer targets, built by clang 16 with its sanitizer and fuzzer
# runtimes (and OpenMP's header, which the OCR layer declares its call with),
# which only this build needs. fuzz-check runs each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	bash scripts/apt-install.sh clang-16 libclang-rt-16-dev libomp-16-dev llvm-16
	cmake --preset fuzz $(LAUNCHER)
	cmake --build --preset fuzz -j $(JOBS)

fuzz-check: fuzz
	bash tests/fuzz/run.sh $(FUZZ_SECONDS)

demo: build
	./build/default/cmd/korvane/korvane $(SAMPLE) --report $(REPORT)

bench: build
	./build/default/bench/korvane_bench

# What a packager builds: Release, the program alone (configuring fails if
# GoogleTest or Google Benchmark is asked for), warnings not fatal, and the
# poppler module as a file of its own; then `cmake --install --strip` into
# a staging directory, as a package build does, and one scan of the sample
# by the staged program (scripts/check-staged-install.sh).
PACKAGE_DIR ?= build/package
PACKAGE_STAGE ?= $(PACKAGE_DIR)/stage
package-check: deps
	cmake -S . -B $(PACKAGE_DIR) --no-warn-unused-cli $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
	  -DCMAKE_INSTALL_PREFIX=/usr -DKORVANE_EMBED_POPPLER=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	rm -rf $(PACKAGE_STAGE)
	DESTDIR=$(abspath $(PACKAGE_STAGE)) cmake --install $(PACKAGE_DIR) --strip
	bash scripts/check-staged-install.sh $(PACKAGE_STAGE)/usr $(SAMPLE)

# The C++ sources stay in the form .clang-format gives them.
format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# clang-tidy 16 with the checks of .clang-tidy over the project's sources,
# read through the default build's compile commands. clang 16 calls GCC's
# C++23 C++2b and reports an older concepts level than libstdc++ 12's
# <expected> asks for (as in the fuzz build). Not part of CI.
tidy: build
	bash scripts/apt-install.sh clang-tidy-16
	run-clang-tidy-16 -p build/default -quiet -j $(JOBS) \
	  -extra-arg=-std=c++2b -extra-arg=-U__cpp_concepts -extra-arg=-D__cpp_concepts=202002L \
	  '^$(CURDIR)/(cmd|internal|pkg|tests|tools|bench)/.*\.cpp$$'
