# One-command set-up on a fresh Debian machine: `make run` or `make test`.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test package package-test sanitize bench format clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/varenzo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

# The Debian package, build/varenzo_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# As root: lints the package, installs it into this machine, uses it, removes it.
package-test: package
	cmake --build $(BUILD) -j $(JOBS) --target installed_save_test
	tests/packaging/check_package.sh $(BUILD)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(MAKE) test BUILD=build-asan TYPE=Debug CMAKE_FLAGS=-DVARENZO_SANITIZE=ON

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS) --target varenzo_bench
	build-bench/bench/varenzo_bench

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-bench
