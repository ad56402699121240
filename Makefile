# make play: set up, build, open the game in a window.  make test: set up, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build play test bench clean format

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

# Speed and memory figures (README, "Benchmark"); BASELINE=path/to/gostop runs an older build beside.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchrun alloccount
	tools/bench/bench.sh $(BUILD) $(BASELINE)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
