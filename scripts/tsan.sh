#!/bin/sh
# Builds the program and its tests with ThreadSanitizer in ./build-tsan and runs
# the tests whose code runs on several threads: the worker and its run order,
# the picture budget, the streamed JPEG, the banded rescale, the preview, the
# update fetch, and folder runs of the built program. A report fails the run.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_C_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j "$(nproc)" --target tarvix tarvix_unit_tests tarvix_e2e_tests
cd build-tsan
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/../scripts/tsan.supp" \
  ctest -j "$(nproc)" --output-on-failure --timeout 600 </dev/null \
  -R '^(RunOrder|PictureBudget|PipelineTest|WorkerTest|Transforms|Resize|PreviewDecode|UpdateCheck|FetchUrlText|FolderTest|Temporaries|TerminalTest|Thumbnail|HostileRunTest|DdsReader)\.'
