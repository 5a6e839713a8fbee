# The README's commands. Each target installs what it needs first.
JOBS ?= $(shell nproc)
SAMPLE ?= samples/aufsatz.pdf
REPORT ?= build/aufsatz-bericht.pdf

.PHONY: deps build test test-asan fuzz fuzz-check format-check package-check demo bench

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The libFuzzer targets, built by clang 16 with its sanitizer and fuzzer
# runtimes (and OpenMP's header, which the OCR layer declares its call with),
# which only this build needs. fuzz-check runs each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	bash scripts/apt-install.sh clang-16 libclang-rt-16-dev libomp-16-dev llvm-16
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz-check: fuzz
	bash tests/fuzz/run.sh $(FUZZ_SECONDS)

demo: build
	./build/default/cmd/korvane/korvane $(SAMPLE) --report $(REPORT)

bench: build
	./build/default/bench/korvane_bench

# What a packager builds: Release, the program alone (configuring fails if
# GoogleTest or Google Benchmark is asked for), warnings not fatal; then one
# scan of the sample.
PACKAGE_DIR ?= build/package
package-check: deps
	cmake -S . -B $(PACKAGE_DIR) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	./$(PACKAGE_DIR)/cmd/korvane/korvane $(SAMPLE)

# The C++ sources stay in the form .clang-format gives them.
format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
