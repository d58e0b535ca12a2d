# The two commands of the Quick start: `make run` builds and starts the game, `make test` builds
# the release and sanitizer builds and runs every test of both.
.PHONY: run test deps build bench fuzz clean

ARGS ?=

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

run: build
	./build/release/brovanta $(ARGS)

test: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	ctest --preset release
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

# Runs every fuzz target of the room protocol for FUZZ_SECONDS each (default 120).
FUZZ_SECONDS ?= 120
fuzz: build
	./fuzz/run build/release $(FUZZ_SECONDS)

bench: build
	./scripts/run-benchmarks

clean:
	rm -rf build
