# The README's commands. Each target installs what it needs first.
JOBS ?= $(shell nproc)
SAMPLE ?= samples/aufsatz.pdf
REPORT ?= build/aufsatz-bericht.pdf

.PHONY: deps build test test-asan format-check demo bench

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

demo: build
	./build/default/cmd/korvane/korvane $(SAMPLE) --report $(REPORT)

bench: build
	./build/default/bench/korvane_bench

# The C++ sources stay in the form .clang-format gives them.
format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
