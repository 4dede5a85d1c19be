# Quick start on a fresh Debian 12 machine:
#   make demo   # installs what is missing, builds, runs the sample
#   make test   # installs what is missing, builds, runs every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test demo bench sanitize fuzz fuzz-smoke clean screenshots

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

# Every test under AddressSanitizer (with leak checking) and
# UndefinedBehaviorSanitizer; the first report fails the test. No benchmarks.
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
sanitize: deps
	cmake -G Ninja -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DHALVORN_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer"
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (fuzz/) built with Debian's clang, ASan and UBSan.
# `make fuzz` runs each for FUZZ_SECONDS on a copy of its seed corpus, then
# replays what it found with leak checking; `make fuzz-smoke` is CI's short run.
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -G Ninja -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHALVORN_BUILD_TESTS=OFF -DHALVORN_BUILD_BENCH=OFF -DHALVORN_BUILD_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(BUILD)-fuzz/fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=20

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan $(BUILD)-fuzz
