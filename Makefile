# make play: set up, build, open the game in a window.  make test: set up, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
ROUNDS ?= 100000

.PHONY: setup build play test clean format fuzz soak

setup:
	@scripts/setup.sh

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/gostop

# Under a virtual display when one can be started, so the window tests run for real too.
XVFB := $(shell command -v xvfb-run >/dev/null 2>&1 && echo "xvfb-run -a")

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 900

# Each fuzz program for FUZZ_SECONDS (clang's libFuzzer, address and undefined-behaviour sanitizers).
fuzz:
	@scripts/setup.sh fuzz
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# ROUNDS seeded rounds over JOBS processes, every rule variant and computer level.
soak: build
	scripts/soak.sh $(BUILD)/gostop $(ROUNDS) $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
