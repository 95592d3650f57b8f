#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for SECONDS seconds
# (default 20) from its seed corpus in fuzz/corpus/. New inputs go to a scratch
# folder, so the repository's seeds stay as they are. A finding stops the run and
# leaves the crashing input (crash-*) in the current folder.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-20}
BUILD=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build "$BUILD" --target talvo_fuzzers -j"$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in fuzz_oracle_sql fuzz_value_parsers fuzz_soap_response; do
  mkdir -p "$scratch/$target"
  echo "== $target, ${SECONDS_EACH}s"
  log="$scratch/$target.log"
  status=0
  "$BUILD/bin/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "$scratch/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    exit "$status"
  fi
done
