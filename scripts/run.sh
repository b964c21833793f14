#!/usr/bin/env bash
# Installs what is missing, builds the launcher and the programs (not the tests), and starts
# the system on the demo data set (in ./demo-data, created from data/ on first use).
# Further arguments go to the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
QUILLARY_BUILD_TARGET=quillary_system scripts/build.sh
exec build/bin/quillary --data "${QUILLARY_DEMO_DIR:-$PWD/demo-data}" "$@"
