#!/usr/bin/env bash
# Takes the pictures of the real windows kept in docs/ (README and user's guide) under Xvfb,
# on a temporary program folder holding the real result history. Re-run it after a window
# changes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build-test -j"$(nproc)" --target docs_screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" build-test/tests/gui/docs_screenshots docs/guia/imagens
