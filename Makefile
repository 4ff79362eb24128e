# The README's two commands: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

.PHONY: all deps configure build play test bench clean fuzz test-asan install deb web web-check

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/pawlor

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages a system layout.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package lands in $(BUILD)/.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)

# libFuzzer targets (clang) for a bounded time each; FUZZ_SECONDS sets it (scripts/fuzz.sh).
fuzz: deps
	@bash scripts/fuzz.sh

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer; any finding
# fails its test.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja $(CMAKE_FLAGS) -DPAWLOR_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 900

# The web edition into $(WEB_BUILD)/site/ (pawlor.js, .wasm, .data and the page). The
# libraries are built once from Debian's source packages into a cached prefix
# (scripts/build-web-deps.sh prints it); later runs build only the game.
WEB_BUILD ?= build-web
web:
	@bash scripts/install-deps.sh web
	@set -e; prefix=$$(JOBS=$(JOBS) bash scripts/build-web-deps.sh); \
	export NODE_PATH=/usr/share/nodejs; \
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWLOR_WEB_PREFIX="$$prefix" >/dev/null; \
	cmake --build $(WEB_BUILD) -j $(JOBS)

# The web edition's own tests under node (the tables both builds run).
web-check: web
	ctest --test-dir $(WEB_BUILD) --output-on-failure
