# make play: set up, build, open the game in a window.  make test: set up, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build play test clean format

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
test: build
	cd $(BUILD) && $$(command -v xvfb-run >/dev/null 2>&1 && echo "xvfb-run -a") ctest --output-on-failure -j $(JOBS) --timeout 900

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
