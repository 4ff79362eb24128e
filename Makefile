# The README's two commands: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

.PHONY: all deps configure build play test bench clean fuzz test-asan install deb web-test serve-web bench-web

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

# The web edition (`make web` builds it into $(WEB_SITE)) in Debian's chromium: the page's
# tests against the desktop build's answers and screenshots, a local server for a player,
# and the page's benchmark. Chromium and npm's playwright-core come from
# scripts/install-web-test-deps.sh.
WEB_BUILD ?= build-web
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
