# The README's two commands: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

.PHONY: all deps configure build play test test-shuffle bench clean fuzz test-asan install uninstall deb web web-check web-test serve-web bench-web

all: build

# The set of Debian packages to install (scripts/install-deps.sh): empty means everything.
# `make play` asks only for what building and playing need; the set passes on to the
# targets play depends on.
DEPS_SET ?=

deps:
	@bash scripts/install-deps.sh $(DEPS_SET)

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the two programs: the tests are not needed to play (nor built without their libraries).
play: DEPS_SET = play
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target pawlor pawlor-tools
	./$(BUILD)/pawlor

# --no-tests=error: a build configured without the test libraries fails here, not silently.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600 --no-tests=error

# Each GoogleTest program once more as one process, its tests shuffled and run three times
# over: a test that leans on what another left behind fails here, not only in a rare order.
# The seed is printed with a replay command; SHUFFLE_SEED=N replays a run
# (scripts/test-shuffle.sh).
test-shuffle: build
	@SHUFFLE_JOBS=$(JOBS) bash scripts/test-shuffle.sh $(BUILD)

bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages a system layout. The files installed
# (DESTDIR included) are listed in $(BUILD)/installed-files.txt for `make uninstall`; CMake's
# own install_manifest.txt is rewritten by every `cmake --install`, the tests' included.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt >$(BUILD)/installed-files.txt

# Removes what the last `make install` from this build folder put in place.
uninstall:
	@bash scripts/uninstall.sh $(BUILD)/installed-files.txt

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
# It compiles its files eight to a unit (a unity build, about a fifth less work from
# nothing); the plain build beside it still proves that every file includes what it uses.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja $(CMAKE_FLAGS) -DPAWLOR_SANITIZE=ON \
		-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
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

# The web edition (`make web` builds it into $(WEB_SITE)) in Debian's chromium: the page's
# tests against the desktop build's answers and screenshots, a local server for a player,
# and the page's benchmark. Chromium and npm's playwright-core come from
# scripts/install-web-test-deps.sh.
WEB_SITE ?= $(WEB_BUILD)/site
PORT ?= 8080
WEB_TEST_ENV = PAWLOR_WEB_SITE="$(CURDIR)/$(WEB_SITE)" PAWLOR_BIN="$(CURDIR)/$(BUILD)/pawlor" \
	PAWLOR_TOOLS="$(CURDIR)/$(BUILD)/pawlor-tools" PAWLOR_LAYOUT_COMPARE="$(CURDIR)/$(BUILD)/tests/layout_compare"
web-test: web build
	@bash scripts/install-web-test-deps.sh
	$(WEB_TEST_ENV) node --test --test-concurrency=1 --test-timeout=900000 tests/web/*.test.js

serve-web: web
	node tests/web/serve.js $(WEB_SITE) --port $(PORT)

bench-web: web build
	@bash scripts/install-web-test-deps.sh
	$(WEB_TEST_ENV) node bench/web/bench_page.js
