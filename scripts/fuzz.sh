#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour
# sanitizers) and runs each of them on a copy of its seed corpus.
#
#   scripts/fuzz.sh [--seconds N] [--target NAME]
#
# N: seconds per target (default 30). NAME: one target (evaluator, reply,
# amount, text_decode, profile_read, profile_roundtrip, sales_list); default all.
# Fails on any crash, sanitizer report, leak or timeout. The corpus copies and
# the findings live in a temporary folder; a finding is copied to
# $LARKPOST_FUZZ_ARTIFACTS (default build-fuzz/fuzz-artifacts) so that it can be
# replayed: build-fuzz/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
only=""
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --target) only="$2"; shift 2 ;;
        *) echo "usage: $0 [--seconds N] [--target NAME]" >&2; exit 2 ;;
    esac
done

LARKPOST_WITH_FUZZ=1 bash scripts/install-deps.sh

build_dir="${LARKPOST_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLARKPOST_BUILD_FUZZ=ON -DLARKPOST_BUILD_TESTS=OFF -DLARKPOST_BUILD_BENCH=OFF >/dev/null

targets=(evaluator reply amount text_decode profile_read profile_roundtrip sales_list)
if [ -n "$only" ]; then
    targets=("$only")
fi
cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="${LARKPOST_FUZZ_ARTIFACTS:-$PWD/$build_dir/fuzz-artifacts}"
# Reports leave out where a block was allocated, and freed blocks are reused
# sooner: recording a stack for every allocation was a fifth of the settings
# targets' time. A finding replayed with the default options has full stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:malloc_context_size=0:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# The longest input a target is given: enough for every rule its input
# reaches, and short enough that a run of an hour passes 10 million
# executions. Without one, libFuzzer grows its inputs to 4096 bytes.
max_len_of() {
    case "$1" in
        evaluator) echo 512 ;;     # 89 operations take some 180 characters
        reply) echo 1024 ;;        # a template and ten values
        amount) echo 128 ;;        # a typed amount and eight raw bytes
        text_decode) echo 1024 ;;
        sales_list) echo 1024 ;;   # a header and a few rows
        profile_read | profile_roundtrip) echo 2560 ;;   # every section, or one value past the 2,047 bytes read
        *) echo 0 ;;               # libFuzzer's own choice
    esac
}

failed=()
for target in "${targets[@]}"; do
    corpus="$work/$target/corpus"
    found="$work/$target/found"
    mkdir -p "$corpus" "$found"
    cp fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    echo "== fuzz_$target: $seconds s"
    if ! "$build_dir/fuzz/fuzz_$target" "$corpus" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len_of "$target")" \
            -artifact_prefix="$found/" -print_final_stats=1 \
            >"$work/$target/log" 2>&1; then
        failed+=("$target")
        tail -n 60 "$work/$target/log"
        mkdir -p "$artifacts"
        cp "$found"/* "$artifacts"/ 2>/dev/null || true
    else
        grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|cov:' "$work/$target/log" | tail -n 3
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (inputs in $artifacts)" >&2
    exit 1
fi
echo "fuzzing: no findings"
