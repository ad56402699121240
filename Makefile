# make play: set up, build, open the game in a window.  make test: set up, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
ROUNDS ?= 100000

.PHONY: setup build play test bench bench-model install clean format web serve fuzz soak

setup:
	@scripts/setup.sh

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/gostop

# Under a virtual display when one can be started, so the window tests run for real too. Looked
# for when the recipe runs, after set-up may have installed it, not when make reads this file.
# The browser test needs its toolchain; without it that one test is skipped, the rest run.
# The browser's site is built beside the native test programs, so its test only plays.
test: setup $(BUILD)/Makefile
	@BUILD=$(BUILD) scripts/setup-web.sh || echo "browser toolchain not installed: the browser test will be skipped"
	cmake --build $(BUILD) -j $(JOBS) --target test_suite all
	cd $(BUILD) && $$(command -v xvfb-run >/dev/null 2>&1 && echo "xvfb-run -a") ctest --output-on-failure -j $(JOBS) --timeout 900

# Speed and memory figures (README, "Benchmark"); BASELINE=path/to/gostop runs an older build beside.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchrun alloccount
	tools/bench/bench.sh $(BUILD) $(BASELINE)

# DESTDIR (from the environment or the command line) stages the files for a package.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Each fuzz program for FUZZ_SECONDS (clang's libFuzzer, address and undefined-behaviour sanitizers).
fuzz:
	@scripts/setup.sh fuzz
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# ROUNDS seeded rounds over JOBS processes, every rule variant and computer level.
soak: build
	scripts/soak.sh $(BUILD)/gostop $(ROUNDS) $(JOBS)

# The round model's speed: random rounds played out on one core (plays per second).
bench-model: build
	$(BUILD)/tools/model_bench 3

# The browser build: the same game as a static site in build-web/ (see README).
web: build
	@BUILD=$(BUILD) scripts/setup-web.sh
	BUILD=$(BUILD) WEB_SITE=build-web scripts/build-web.sh

PORT ?= 8000
serve: web
	@echo "Serving build-web/ at http://127.0.0.1:$(PORT)/ (Ctrl+C stops)"
	@python3 -m http.server $(PORT) --bind 127.0.0.1 --directory build-web

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-web $(FUZZ_BUILD)
