# The two commands of the README, and a few helpers around them.
BUILD      ?= build
TEST_BUILD ?= build-test
ASAN_BUILD ?= build-test-asan
TSAN_BUILD ?= build-test-tsan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
# The tests of code that runs threads, run again under the thread sanitizer.
THREAD_TESTS ?= sim_test keyboard_device_test keyboard_app_sync_test mouse_device_test mouse_app_test
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: deps test-deps build run run-mouse package test test-main test-fast sanitize tsan fuzz clean

# What building and running needs; the tests add an X server, input tools and an emulator.
deps:
	@tools/install-deps.sh run

test-deps:
	@tools/install-deps.sh test

# The programs and their command-line tools only: no tests, benchmarks or test tools.
build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts tessel; without a keyboard plugged in it runs against the simulated one.
run: build
	@tools/run-program.sh $(BUILD) tessel

run-mouse: build
	@tools/run-program.sh $(BUILD) caliper

# The Debian packages tessel_*.deb and caliper_*.deb, in $(BUILD).
# help2man comes first: the build writes the man pages only when it finds it.
package:
	@tools/install-deps.sh package
	$(MAKE) build
	cd $(BUILD) && cpack -G DEB

# Builds in its own folder and runs every test through ctest; then the code below the windows
# again under the address and undefined-behaviour sanitizers, and the threaded code under the
# thread sanitizer.
test: test-main sanitize tsan

test-main: test-deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	tools/run-tests.sh $(TEST_BUILD)

# The main build's tests without the slow kernel test, for quick local runs.
test-fast: test-deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	tools/run-tests.sh $(TEST_BUILD) -LE kernel

sanitize: test-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTC_SANITIZE=ON -DTC_GUI=OFF -DTC_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	tools/run-tests.sh $(ASAN_BUILD) -LE 'kernel|x11'

tsan: test-deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTC_TSAN=ON -DTC_GUI=OFF -DTC_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(THREAD_TESTS)
	tools/run-tests.sh $(TSAN_BUILD) -R '^($(shell echo $(THREAD_TESTS) | tr ' ' '|'))$$'

# Fuzzes each reader of outside data for FUZZ_SECONDS seconds, one after another, each on every
# processor (FUZZ_JOBS=N for N processes), and keeps the inputs that found new coverage in
# tests/fuzz/corpus. Not part of `make test`.
fuzz:
	@tools/install-deps.sh fuzz
	tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
