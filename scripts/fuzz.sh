#!/usr/bin/env bash
# Builds the readers' libFuzzer target with clang (build/fuzz), replays every kept regression
# input, then fuzzes each reader for a while, seeded with the shipped files.
#
#   scripts/fuzz.sh [SECONDS]      # per reader; default 10. ./test runs it with a short time.
#   scripts/fuzz.sh 600 level      # one reader, longer (names: DESTINY_FUZZ_READER=list build/fuzz/tests/destiny_fuzz)
#
# A crash, hang, leak or a reader fault stops the script; the input is written to
# build/fuzz/crashes/<reader>/. Fix it, then keep the input as a regression case in
# tests/fuzz/regressions/<reader>/ (the unit tests replay that folder too).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi

build=build/fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESTINY_FUZZ=ON \
  -DDESTINY_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target destiny_fuzz
fuzzer="$build/tests/destiny_fuzz"

readers=("$@")
[ ${#readers[@]} -eq 0 ] && mapfile -t readers < <(DESTINY_FUZZ_READER=list "$fuzzer")
shipped=content/Resources/ConfigFolder

# What each reader starts from: shipped files, and its own tests/fuzz/seeds/<reader>/.
seed_files() {
  case "$1" in
    level) ls "$shipped"/"Scene Data "*.json ;;
    role_table) echo "$shipped/Character Data.json" ;;
    end_wings) echo "$shipped/EndData.json" ;;
    build_data) echo "$shipped/Build Scene Data.json" ;;
    build_copy_sealed) ls tests/fuzz/seeds/build_copy/* ;;
    prefs_sealed) ls tests/fuzz/seeds/prefs/* ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for reader in "${readers[@]}"; do
  export DESTINY_FUZZ_READER=$reader
  corpus=$build/corpus/$reader
  crashes=$build/crashes/$reader
  mkdir -p "$corpus" "$crashes"
  while IFS= read -r f; do [ -n "$f" ] && cp "$f" "$corpus/"; done < <(seed_files "$reader")
  [ -d "tests/fuzz/seeds/$reader" ] && cp tests/fuzz/seeds/"$reader"/* "$corpus/"

  regressions=tests/fuzz/regressions/$reader
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "fuzz: $reader: replaying $(ls "$regressions" | wc -l) regression input(s)"
    "$fuzzer" -runs=0 "$regressions"/* >"$crashes/replay.log" 2>&1 || { cat "$crashes/replay.log"; exit 1; }
  fi
  echo "fuzz: $reader: ${seconds}s"
  # -max_len: past the largest seed, so that deep nesting and long keys are reachable.
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=200000 \
      -dict=tests/fuzz/json.dict -artifact_prefix="$crashes/" -print_final_stats=0 "$corpus" \
      >"$crashes/run.log" 2>&1; then
    tail -n 60 "$crashes/run.log"
    echo "fuzz: $reader: FAILED; the input is in $crashes/"
    exit 1
  fi
  grep -E "^Done [0-9]+ runs" "$crashes/run.log" | tail -n 1 || true
done
echo "fuzz: no fault found"
