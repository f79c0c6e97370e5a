#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, writes their seed corpus with the
# program's own writers and runs each target for a bounded time
# (ZP_FUZZ_SECONDS, 30 by default). A crash leaves its input in
# build-fuzz/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh clang libclang-rt-dev
seconds=${ZP_FUZZ_SECONDS:-30}
build=${ZP_FUZZ_BUILD:-build-fuzz}
targets=(record lists gridlayout xls xlsx)
# The largest input each reader is given: past a whole template record, past
# the grid layouts' nesting refused as damage (the kept 1 MB stream), and
# workbooks large enough to reach their limits of runs and counts.
declare -A max_len=([record]=131072 [lists]=65536 [gridlayout]=1200000 [xls]=1200000 [xlsx]=1200000)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZP_SANITIZE=ON -DZP_TESTS=OFF \
  -DZP_FUZZ=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1" >/dev/null
cmake --build "$build" --target fuzz_seeds "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
rm -rf "$build/seeds"
"$build/tests/fuzz/fuzz_seeds" "$build/seeds"
# The shipped sample templates were written by our own generator too.
find assets/danju -name '*.dat' -exec cp {} "$build/seeds/record/" \;
# Inputs that once broke a reader stay in its seeds.
for t in "${targets[@]}"; do
  find tests/fuzz/regressions -name "$t-*" -exec cp {} "$build/seeds/$t/" \;
done
mkdir -p "$build/crashes"
passed=0 failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "fuzz_$t: ${seconds}s"
  if "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$build/crashes/$t-" "$corpus" "$build/seeds/$t" >"$build/fuzz_$t.log" 2>&1; then
    passed=$((passed + 1))
    grep -E 'stat::number_of_executed_units|stat::new_units_added' "$build/fuzz_$t.log" | tr '\n' ' '; echo
  else
    failed=$((failed + 1))
    echo "fuzz_$t FAILED; input kept in $build/crashes/"
    tail -60 "$build/fuzz_$t.log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
