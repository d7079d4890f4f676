#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) and runs every test
# through ctest. The tests start what they need themselves: embedded databases in temporary
# folders, a private Firebird server on 127.0.0.1, an FTP server on loopback.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh --test

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)" "$@"
