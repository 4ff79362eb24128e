#!/usr/bin/env bash
# Installs what the web edition's browser tests and benchmark need: Debian's chromium (unless
# PAWLOR_CHROMIUM names another browser), node and npm, Xvfb for the desktop window the
# phone-sized screenshots are held against, and npm's playwright-core at the
# version tests/web/package-lock.json pins, with `npm ci`. Playwright never downloads a
# browser here. Idempotent: when everything is present it does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
if [ -z "${PAWLOR_CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then missing+=(chromium); fi
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
command -v xvfb-run >/dev/null 2>&1 || missing+=(xvfb xauth)
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-test-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ci again only when the lock file changed since the last install.
stamp=tests/web/node_modules/.pawlor-installed
if [ ! -f tests/web/node_modules/playwright-core/package.json ] || [ tests/web/package-lock.json -nt "$stamp" ]; then
  echo "install-web-test-deps: npm ci in tests/web" >&2
  ( cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error )
  touch "$stamp"
fi
