#!/bin/sh
# Builds every libFuzzer target with clang in ./build-fuzz and runs each for
# SECONDS (default 60) on its kept inputs (tests/*/fuzz: findings, seeds,
# corpus), two at a time. A crash, a hang or a sanitizer report fails the run;
# its input is left in build-fuzz/crashes-TARGET/ to be fixed and then kept in
# the target's findings folder.
#   sh scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
sh scripts/setup.sh checks
mkdir -p build-fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVIX_BUILD_FUZZERS=ON -DTARVIX_BUILD_TESTS=OFF >/dev/null
# Each target and the test folder whose inputs it takes.
targets="dds:dds strip:dds info:engine list:request theme:theme update:update ini:settings option:cli"
names=""
for t in $targets; do names="$names tarvix_${t%%:*}_fuzzer"; done
# shellcheck disable=SC2086
if ! cmake --build build-fuzz -j "$(nproc)" --target $names >build-fuzz/build.log 2>&1; then
    tail -n 40 build-fuzz/build.log >&2
    exit 1
fi
run() {
    name=$1 folder=$2
    work=build-fuzz/run-$name
    rm -rf "$work" "build-fuzz/crashes-$name"
    mkdir -p "$work" "build-fuzz/crashes-$name"
    for kept in findings seeds corpus; do
        [ -d "tests/$folder/fuzz/$kept" ] && find "tests/$folder/fuzz/$kept" -type f ! -name '*.md' \
            -exec cp {} "$work/" \;
    done
    if build-fuzz/tarvix_${name}_fuzzer -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/crashes-$name/" "$work" >"build-fuzz/fuzz-$name.log" 2>&1; then
        echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "build-fuzz/fuzz-$name.log" || echo done), no finding"
    else
        echo "fuzz $name: FAILED, see build-fuzz/fuzz-$name.log and build-fuzz/crashes-$name/" >&2
        return 1
    fi
}
status=0
set -- $targets
while [ $# -gt 0 ]; do
    first=$1; shift
    run "${first%%:*}" "${first#*:}" & a=$!
    b=""
    if [ $# -gt 0 ]; then second=$1; shift; run "${second%%:*}" "${second#*:}" & b=$!; fi
    wait $a || status=1
    [ -z "$b" ] || wait $b || status=1
done
exit $status
