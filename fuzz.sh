#!/usr/bin/env bash
# Builds the fuzz targets of the readers of outside input with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for the given seconds
# (default 60), starting from seeds made of tests/fixtures and the corpus of earlier runs.
# Prints <target>_execs=N and <target>_corpus=N per target; fails when a target found a crash
# (its input is kept in build-fuzz/crashes/ and belongs, once fixed, in
# fuzz/regressions/<target>/).
#
#   ./fuzz.sh [seconds]   exploration, for people to run: a different search every time
#   ./fuzz.sh --gate      what CI runs: the seeds and the kept regressions under the
#                         sanitizers, then a fixed number of inputs from a fixed random seed
#                         and an empty corpus, so that the same tree always gives the same
#                         answer
set -euo pipefail
cd "$(dirname "$0")"
gate=false
seconds=60
if [ "${1:-}" = "--gate" ]; then
  gate=true
elif [ -n "${1:-}" ]; then
  seconds="$1"
fi
gate_runs=20000

./scripts/deps.sh --test

targets=(fuzz_operator_page fuzz_update_file fuzz_bet_line fuzz_config_file
         fuzz_password_codec fuzz_money_text fuzz_zip_extract
         fuzz_quick_game_text fuzz_bet_file fuzz_page_table fuzz_service_answer)
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DAPURADOR_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

rm -rf build-fuzz/seeds
python3 fuzz/make_seeds.py build-fuzz/seeds
mkdir -p build-fuzz/crashes build-fuzz/logs
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
  log="build-fuzz/logs/$target.log"
  status=0
  if $gate; then
    corpus="build-fuzz/gate/$target"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    inputs=("build-fuzz/seeds/$target")
    [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
    limits=(-seed=1 -runs="$gate_runs")
  else
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    inputs=("build-fuzz/seeds/$target")
    limits=(-max_total_time="$seconds")
  fi
  "build-fuzz/fuzz/$target" "${limits[@]}" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="build-fuzz/crashes/$target-" \
    "$corpus" "${inputs[@]}" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "${target}_execs=${execs:-0}"
  echo "${target}_corpus=$(find "$corpus" -type f | wc -l)"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    grep -m1 -E 'ERROR|runtime error|property broken|Test unit written' "$log" >&2 || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Falhas em: ${failed[*]} (entradas em build-fuzz/crashes/, registros em build-fuzz/logs/)" >&2
  exit 1
fi
