# The two commands a user needs: `make demo` and `make test`. Every target installs what a
# fresh machine lacks first.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -Wno-dev --log-level=WARNING

.PHONY: deps build test demo bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	@$(CONFIGURE) -B build
	@cmake --build build -j $(JOBS)

test: deps
	@scripts/run-tests

demo: build
	@scripts/demo

bench: deps
	@$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release -DGESNPX_BENCH=ON -DGESNPX_TESTS=OFF
	@cmake --build build-bench -j $(JOBS)
	@scripts/run-benchmarks build-bench

fuzz: deps
	@scripts/run-fuzzers

clean:
	rm -rf build build-*
