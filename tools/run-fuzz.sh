#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer, one target at a time, for SECONDS seconds
# each, and merges what found new coverage into the target's corpus under tests/fuzz/corpus
# (only inputs that reach new edges are kept). A finding stops that target and is saved under
# BUILD/found/<target>/; the script then exits non-zero after the other targets have run.
#
# Usage: tools/run-fuzz.sh BUILD SECONDS [target...]
set -uo pipefail
build=$1
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_FUZZ=ON -DTC_GUI=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ${CMAKE_ARGS:-} >/dev/null || exit 1
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n 's/^tc_fuzz_target(\(fuzz_[a-z_]*\).*/\1/p' "$top/tests/fuzz/CMakeLists.txt")
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" || exit 1

# The section headers and "key=" beginnings of a target's text seeds, as a libFuzzer
# dictionary, so mutations write names the readers look up. Binary seeds give none.
dictionary() {
    local corpus=$1
    LC_ALL=C grep -ahoE '^\[[A-Za-z0-9_ ]+\]|^[A-Za-z][A-Za-z0-9_ ]*=' "$corpus"/* 2>/dev/null |
        sort -u | sed 's/.*/"&"/'
}

# The readers' scratch files live in memory where there is room: every input is written,
# saved atomically and read back, and the disk's cost (new inodes, fsync) would otherwise take
# most of each run without finding anything.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# A target runs on every processor: libFuzzer's fork mode keeps that many fuzzing processes
# going and gathers what they find. FUZZ_JOBS=1 runs a single process.
jobs=${FUZZ_JOBS:-$(nproc)}
fork_args=()
[ "$jobs" -gt 1 ] && fork_args=(-fork="$jobs")

failed=0
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    corpus=$top/tests/fuzz/corpus/$name
    scratch=$build/fuzz-scratch/$name
    found=$build/found/$name
    mkdir -p "$scratch" "$found"
    dict_args=()
    dictionary "$corpus" > "$build/$name.dict"
    [ -s "$build/$name.dict" ] && dict_args=(-dict="$build/$name.dict")
    echo "== $target: $seconds s, $jobs processes, $(wc -l < "$build/$name.dict") dictionary entries"
    "$build/tests/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$found/" "${fork_args[@]}" "${dict_args[@]}" \
        "$scratch" "$corpus" > "$build/$name.log" 2>&1
    status=$?
    # One process prints its totals; in fork mode the last status line counts every process's runs.
    if [ ${#fork_args[@]} -eq 0 ]; then
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$build/$name.log"
    else
        grep -oE '^#[0-9]+: cov: [0-9]+' "$build/$name.log" | tail -1 | sed 's/^#\([0-9]*\):/runs: \1,/'
    fi
    if [ $status -ne 0 ]; then
        echo "$target: finding saved in $found (log: $build/$name.log)"
        failed=1
        continue
    fi
    before=$(ls "$corpus" | wc -l)
    # Kept are the inputs that reach new edges, not every new hit count of an edge: a long run
    # finds hundreds of the latter, and every corpus file is a seed of the regression tests.
    "$build/tests/$target" -merge=1 -use_counters=0 "$corpus" "$scratch" > "$build/$name.merge.log" 2>&1
    echo "corpus: $before -> $(ls "$corpus" | wc -l) files"
done
exit $failed
