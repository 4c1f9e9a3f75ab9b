# The README's two commands. Everything else is CMake presets.
.PHONY: all deps build run test asan bench fuzz clang format clean content rival-recordings

JOBS ?= $(shell nproc)
SECONDS_DEMO ?= 20
# `make run DEMO=modes` plays demo/play.txt (the first courses by hand, a race and back) instead;
# `make run DEMO=obstacles` the obstacle test courses (scripts/run-obstacles.sh).
SECONDS_MODES ?= 58
DEMO ?=
FUZZ_SECONDS ?= 60

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build
ifeq ($(DEMO),)
	@./scripts/run-game.sh build/dev/skyroll/skyroll $(SECONDS_DEMO) build/dev/tools/autopilot/autopilot
else ifeq ($(DEMO),modes)
	@./scripts/run-game.sh build/dev/skyroll/skyroll $(SECONDS_MODES)
else ifeq ($(DEMO),obstacles)
	@./scripts/run-obstacles.sh build/dev/skyroll/skyroll
else
	@echo "unknown DEMO '$(DEMO)' (known: modes, obstacles)" >&2; exit 2
endif

test: build
	@ctest --preset dev
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

bench: release
	@./scripts/course-bench.sh build/release 10000 5
	@./scripts/frame-bench.sh build/release
	@./scripts/with-display.sh ./build/release/bench/window_fps/window_fps --frames=800
	@./scripts/with-display.sh ./build/release/bench/window_fps/window_fps --frames=800 --portal

# Each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=300 FUZZ_TARGETS="xml template").
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	@./scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The whole project and its tests built with clang.
clang: deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)
	@ctest --preset clang

# The courses from their plans (tools/coursegen/plans), validated; commit what it writes.
content:
	@python3 tools/coursegen/coursegen.py

# The rival recordings: every race and banana map played in styles until five runs are kept;
# writes tools/rival_recorder/manifest.json (commit it), from which the build makes the recordings.
rival-recordings: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS) --target rival_recorder skyroll
	@./build/dev/tools/rival_recorder/rival_recorder search --skyroll build/dev/skyroll/skyroll --content content \
	    --routes tools/coursegen/routes \
	    --manifest tools/rival_recorder/manifest.json --out build/dev/content --work build/dev/rival-search
	@cmake --build --preset dev -j $(JOBS) --target rival_recordings

format:
	@find engine game frontend tests bench tools fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

clean:
	@rm -rf build
