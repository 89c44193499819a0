# The two commands of the README, and a few helpers around them.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: deps build run run-mouse test test-fast sanitize clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts tessel; without a keyboard plugged in it runs against the simulated one.
run: build
	@tools/run-program.sh $(BUILD) tessel

run-mouse: build
	@tools/run-program.sh $(BUILD) caliper

# Builds in its own folder and runs every test through ctest.
test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	tools/run-tests.sh $(TEST_BUILD)

# The same without the slow kernel test, for quick local runs.
test-fast: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	tools/run-tests.sh $(TEST_BUILD) -LE kernel

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTC_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	tools/run-tests.sh build-asan -LE kernel

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-asan
