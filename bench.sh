#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them on the real result history in
# tests/fixtures/results; the output ends with one name=value line per figure.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build-bench" -j2 --target bench_frequency > /dev/null
"$root/build-bench/bench/bench_frequency"
cmake --build "$root/build-bench" -j2 --target bench_bets > /dev/null && "$root/build-bench/bench/bench_bets"
cmake --build "$root/build-bench" -j2 --target bench_import > /dev/null && "$root/build-bench/bench/bench_import"
cmake --build "$root/build-bench" -j2 --target bench_web_fetch > /dev/null && "$root/build-bench/bench/bench_web_fetch"
cmake --build "$root/build-bench" -j2 --target bench_results_table > /dev/null && "$root/build-bench/bench/bench_results_table"
cmake --build "$root/build-bench" -j2 --target bench_checking > /dev/null && "$root/build-bench/bench/bench_checking"
cmake --build "$root/build-bench" -j2 --target bench_generate > /dev/null && "$root/build-bench/bench/bench_generate"
cmake --build "$root/build-bench" -j2 --target bench_extras > /dev/null && "$root/build-bench/bench/bench_extras"
cmake --build "$root/build-bench" -j2 --target bench_charts > /dev/null && "$root/build-bench/bench/bench_charts"
cmake --build "$root/build-bench" -j2 --target bench_page_reader > /dev/null && "$root/build-bench/bench/bench_page_reader"
