#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted by the repository's
# .clang-format with clang-format 14 (Debian's clang-format-14 package, which
# scripts/deps.sh installs). Another version formats some constructs differently, so the
# check is skipped (exit 77) when version 14 is not installed, rather than run with another.
# `tools/check_format.sh --fix` formats the files in place.
set -uo pipefail
cd "${QUILLARY_SOURCE_DIR:-$(dirname "$0")/..}" || exit 2
want=14
cf=""
for c in clang-format-$want clang-format; do
  if command -v "$c" >/dev/null 2>&1 && "$c" --version | grep -qE "version $want\."; then
    cf=$c
    break
  fi
done
if [ -z "$cf" ]; then
  echo "format check: SKIPPED: clang-format $want is not installed (apt-get install clang-format-$want)"
  exit 77
fi
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' 2>/dev/null)
[ ${#files[@]} -gt 0 ] || mapfile -t files < <(find src tests tools bench -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = --fix ]; then
  "$cf" -i "${files[@]}"
  exit 0
fi
if ! out=$("$cf" --dry-run --Werror "${files[@]}" 2>&1); then
  printf '%s\n' "$out" | head -n 60
  echo "format check: FAILED: the files above differ from .clang-format; run tools/check_format.sh --fix"
  exit 1
fi
echo "format check: ${#files[@]} files formatted"
