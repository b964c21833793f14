#!/usr/bin/env bash
# Installs what is missing, builds, and starts the system on the demo data set (in
# ./demo-data, created from data/ on first use). Further arguments go to the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/bin/quillary --data "${QUILLARY_DEMO_DIR:-$PWD/demo-data}" "$@"
