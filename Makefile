# dialogkit: the two commands people use, plus the developer targets.
#   make run    - dialogdemo in a window where there is a display, else headless
#   make test   - install what is missing, build, run every test
#   make bench  - the benchmarks
BUILD     ?= build
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    ?= OFF
CMAKEFLAGS ?=

.PHONY: all setup configure build run placeprompt test test-asan bench fuzz format clean

all: build

setup:
	@bash tools/setup.sh

# cmake runs again only when the build folder is new or its options differ
# from the last configure (a change of WERROR is never lost to a cache).
CONFIG    = -DCMAKE_BUILD_TYPE=Release -DDIALOGKIT_WERROR=$(WERROR) $(CMAKEFLAGS)

configure: setup
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(BUILD)/.options 2>/dev/null)" != "$(CONFIG)" ]; then \
		cmake -S . -B $(BUILD) $(CONFIG) && echo "$(CONFIG)" > $(BUILD)/.options; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run.sh $(BUILD) dialogdemo

placeprompt: build
	@bash tools/run.sh $(BUILD) placeprompt

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DDIALOGKIT_SANITIZE=ON -DDIALOGKIT_WERROR=$(WERROR) $(CMAKEFLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash tools/bench.sh $(BUILD)

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIALOGKIT_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)
	@bash tools/fuzz.sh $(FUZZ)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
