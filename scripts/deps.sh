#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the renderer need. Run as root (or
# with sudo available); does nothing when everything is already installed.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libncurses-dev
  libgtest-dev googletest libbenchmark-dev
  tmux clang-format-14
  libcairo2-dev fonts-dejavu-core poppler-utils ghostscript
  dpkg-dev groff-base
  libicu-dev libcsv-dev
  python3 clang
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
