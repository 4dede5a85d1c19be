# Quick start on a fresh Debian 12 machine:
#   make demo   # installs what is missing, builds, runs the sample
#   make test   # installs what is missing, builds, runs every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test demo bench sanitize-build sanitize fuzz fuzz-smoke clean screenshots web-deps web serve web-test

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -G Ninja -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	$(BUILD)/halvorn demo

# The README's pictures, under docs/screens/ (committed).
screenshots: build
	scripts/make-screenshots.sh $(BUILD)

bench: deps
	cmake -G Ninja -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DHALVORN_BUILD_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/*_bench; do echo "== $$b"; $$b; done

# One clang build with AddressSanitizer (leak checking on) and
# UndefinedBehaviorSanitizer serves two runs: `make sanitize` runs every test
# in it, the first report failing the test; `make fuzz` runs the libFuzzer
# targets (fuzz/), the same code linked with libFuzzer, each for FUZZ_SECONDS
# on a copy of its seed corpus, then replays what they found with leak
# checking. `make fuzz-smoke` is CI's short fuzz run. No benchmarks.
SANITIZE_BUILD = $(BUILD)-asan
# Leak stacks come from the fast unwinder: the full one deadlocks in libgcc
# when Mesa's llvmpipe JIT registers unwind tables, which hung the pixel
# tests. The one library loss that would need a full stack (cairo's, while
# finishing a PDF) is hidden in layout2d::FinishDocument instead.
# Mesa's shader disk cache is off: once it holds the renderer's shaders, the
# leak checker's thread tracer crashed at exit of every program that drew.
SANITIZE_ENV = MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
FUZZ_SECONDS ?= 60

sanitize-build: deps
	CC=clang CXX=clang++ cmake -G Ninja -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DHALVORN_BUILD_BENCH=OFF -DHALVORN_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize: sanitize-build
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

fuzz: sanitize-build
	fuzz/run.sh $(SANITIZE_BUILD)/fuzz $(FUZZ_SECONDS) $(JOBS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=20

# The browser build (emscripten) into build-web/, its page server and its
# test in headless Chromium with an emulated AR phone.
WEB_BUILD ?= build-web
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

web-deps:
	@scripts/install-deps.sh web

$(WEB_BUILD)/build.ninja: | web-deps
	scripts/fetch-web-sources.sh $(WEB_BUILD)/third_party
	$(EMSDK_ENV) emcmake cmake -G Ninja -S web -B $(WEB_BUILD)

web: web-deps $(WEB_BUILD)/build.ninja
	$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	node web/compress.mjs $(WEB_BUILD)

serve: web
	node web/serve.mjs $(WEB_BUILD)

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json | web-deps
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

web-test: web build tests/web/node_modules/.package-lock.json
	cd tests/web && HALVORN_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) HALVORN_LINUX_BUILD=$(CURDIR)/$(BUILD)/halvorn node --test

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(SANITIZE_BUILD) $(WEB_BUILD)
