# The two commands a user needs: `make demo` and `make test`; `make check` is the developer's
# quick loop. Every target installs what a fresh machine lacks first.
JOBS ?= $(shell nproc)
# The builds that cmake runs are makes below this one: no line for each folder they enter.
MAKEFLAGS += --no-print-directory
BUILD_TYPE ?= RelWithDebInfo
CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -Wno-dev --log-level=WARNING

.PHONY: deps build check test demo screenshot bench fuzz package clean

deps:
	@scripts/install-deps

build: deps
	@$(CONFIGURE) -B build
	@cmake --build build -j $(JOBS)

# The normal build and its unit, gui and display tests, with the format check and clang-tidy
# over the sources changed since they passed it; `make test` is the whole suite.
check: deps
	@scripts/run-tests --check

test: deps
	@scripts/run-tests

# The build's progress by tenths, as make test shows it; what cmake and the compilers print is
# in build/build.log.
demo: deps
	@scripts/build-quietly build build
	@scripts/demo
	@scripts/screenshot
	@echo "saved docs/settings-dialog.png"

# The picture of the settings dialog in the README, as a person sees it on a display with a
# window manager (Xvfb and openbox), title bar included.
screenshot: build
	@scripts/screenshot
	@echo "saved docs/settings-dialog.png"

bench: deps
	@$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release -DGESNPX_BENCH=ON -DGESNPX_TESTS=OFF
	@cmake --build build-bench -j $(JOBS)
	@scripts/run-benchmarks build-bench

fuzz: deps
	@scripts/run-fuzzers

# The Debian packages, built from the checkout's files alone into build-package/, and what
# lintian says of them (an error fails the target).
package: deps
	@scripts/build-packages build-package
	@lintian --fail-on error build-package/*.changes

clean:
	rm -rf build build-*
