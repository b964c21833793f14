#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info). Arguments go to the CMake
# configure step; QUILLARY_BUILD_TARGET (default: all) chooses what is built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)" --target "${QUILLARY_BUILD_TARGET:-all}"
