# The two commands of the Quick start: `make run` builds and starts the game, `make test` builds
# the release and sanitizer builds and runs every test of both.
.PHONY: run test deps build bench clean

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

bench: build
	./scripts/run-benchmarks

clean:
	rm -rf build
