# dialogkit: the two commands people use, plus the developer targets.
#   make run    - dialogdemo in a window where there is a display, else headless
#   make test   - install what is missing, build, run every test
#   make bench  - the benchmarks (SIMD="portable avx2": once per processor level)
BUILD     ?= build
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
CLANG     ?= build-clang
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    ?= OFF
SIMD      ?=
CMAKEFLAGS ?=
# The browser build: its own CMake tree, the page in $(BUILD)/web.
WEBBUILD  ?= build-web
WEBDIR    ?= $(abspath $(BUILD))/web
# emcc runs node with acorn from Debian's node modules, whatever node is first
# on the PATH.
WEBENV    := NODE_PATH=/usr/share/nodejs

.PHONY: all setup setup-run setup-test configure configure-run build run placeprompt test test-asan bench fuzz clang format \
        clean web test-web

all: build

setup:
	@bash tools/setup.sh

# What building and running the programs alone needs (make run).
setup-run:
	@bash tools/setup.sh --run

# What only the tests and benchmarks run (Xvfb, xdotool, openbox, valgrind).
setup-test:
	@bash tools/setup.sh --test

# cmake runs again only when the build folder is new or its options differ
# from the last configure (a change of WERROR is never lost to a cache).
CONFIG    = -DCMAKE_BUILD_TYPE=Release -DDIALOGKIT_WERROR=$(WERROR) -DDIALOGKIT_BUILD_TESTS=ON \
            -DDIALOGKIT_BUILD_BENCHMARKS=ON -DDIALOGKIT_BUILD_FUZZERS=ON $(CMAKEFLAGS)
# make run and make placeprompt configure a new build folder for the
# programs alone (no tests, benchmarks or fuzz targets, whose packages
# running does not need); a folder configured for the tests serves as it is.
RUNCONFIG = -DCMAKE_BUILD_TYPE=Release -DDIALOGKIT_WERROR=$(WERROR) -DDIALOGKIT_BUILD_TESTS=OFF \
            -DDIALOGKIT_BUILD_BENCHMARKS=OFF -DDIALOGKIT_BUILD_FUZZERS=OFF $(CMAKEFLAGS)

configure: setup
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(BUILD)/.options 2>/dev/null)" != "$(CONFIG)" ]; then \
		cmake -S . -B $(BUILD) $(CONFIG) && echo "$(CONFIG)" > $(BUILD)/.options; fi

configure-run: setup-run
	@options="$$(cat $(BUILD)/.options 2>/dev/null)"; \
	if [ ! -f $(BUILD)/CMakeCache.txt ] || { [ "$$options" != "$(CONFIG)" ] && [ "$$options" != "$(RUNCONFIG)" ]; }; then \
		cmake -S . -B $(BUILD) $(RUNCONFIG) && echo "$(RUNCONFIG)" > $(BUILD)/.options; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program, after a build that prints nothing when nothing needs building;
# run.sh says how it ended (exit 255, a closed window, counts as success).
run: configure-run
	@JOBS=$(JOBS) bash tools/run.sh --build $(BUILD) dialogdemo

placeprompt: configure-run
	@JOBS=$(JOBS) bash tools/run.sh --build $(BUILD) placeprompt

test: setup-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: setup-test
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DDIALOGKIT_SANITIZE=ON -DDIALOGKIT_WERROR=$(WERROR) $(CMAKEFLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

web:
	@bash tools/setup-web.sh
	$(WEBENV) emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DDIALOGKIT_WERROR=$(WERROR) -DDIALOGKIT_WEB_DIR=$(WEBDIR) >/dev/null
	$(WEBENV) cmake --build $(WEBBUILD) -j $(JOBS)

# The browser build's tests: the node runner's ring, the program-level suite
# against the node build, then the page in headless chromium against the
# native headless run.
test-web: build
	@bash tools/setup-web.sh --with-browser
	$(MAKE) web
	node host/browser/test/ring_test.js
	node host/browser/test/stdin_test.js
	DIALOGKIT_TEST_PROGRAMS=$(WEBDIR)/node $(BUILD)/bin/test_programs
	python3 host/browser/test/page_test.py --web $(WEBDIR) --native $(BUILD)/bin

bench: setup-test build
	@bash tools/bench.sh $(BUILD) $(SIMD)

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIALOGKIT_FUZZ=ON \
	    -DDIALOGKIT_WERROR=$(WERROR) $(CMAKEFLAGS)
	cmake --build $(FUZZ) -j $(JOBS)
	@bash tools/fuzz.sh $(FUZZ)

# The libraries and programs built with clang++ as a user would build them
# (g++ builds everything else; the fuzz build is clang's too).
clang: setup
	CC=clang CXX=clang++ cmake -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Release -DDIALOGKIT_WERROR=$(WERROR) \
	    -DDIALOGKIT_BUILD_TESTS=OFF -DDIALOGKIT_BUILD_BENCHMARKS=OFF -DDIALOGKIT_BUILD_FUZZERS=OFF $(CMAKEFLAGS)
	cmake --build $(CLANG) -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(CLANG) $(WEBBUILD)
