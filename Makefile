# One-command set-up on a fresh Debian machine: `make run` or `make test`.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_SECONDS ?= 60
FUZZ_TARGETS = archive_files archive_round_trip section_editor rtf_reader text_numbers mail_message \
	dxf_writer calc_cli batch_reader points_reader calculation_sheet

.PHONY: all deps configure build run test docs package package-test sanitize fuzz bench format clean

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

# The marked lists of the manuals and manual pages (formulas, families, commands, options,
# ranges), written again from the program's own tables; the test documents_check fails while
# they are not, or while a document names no command or option the program has.
docs: configure
	cmake --build $(BUILD) -j $(JOBS) --target varenzo-doc-tables
	tools/make_docs.py $(BUILD)/bin/varenzo-doc-tables .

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

# The fuzz targets of fuzz/ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), each run
# for FUZZ_SECONDS; fails on any finding.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DVARENZO_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	tools/run-fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS) --target bench_programs
	build-bench/bench/varenzo_bench
	bench/ratios.py build-bench/bench build-bench/bin

format:
	# the peers in bench/peers are the reference programs as they were given
	find src tests bench fuzz -path bench/peers -prune -o \( -name '*.cpp' -o -name '*.h' \) -print \
		| xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz
