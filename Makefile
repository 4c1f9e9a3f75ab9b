# The README's two commands. Everything else is CMake presets.
.PHONY: all deps build run test asan bench format clean

JOBS ?= $(shell nproc)
SECONDS_DEMO ?= 20

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build
	@./scripts/run-game.sh build/dev/skyroll/skyroll $(SECONDS_DEMO)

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
	@./scripts/with-display.sh ./build/release/bench/window_fps/window_fps --frames=800

format:
	@find engine game frontend tests bench tools -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

clean:
	@rm -rf build
