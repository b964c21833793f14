#!/usr/bin/env bash
# Checks the include rules of the layers (platform <- core <- run <- programs <- launcher;
# render uses platform and core): prints every offending include as FILE:LINE: text and a
# reason, and exits 1 when there is one.
#   - curses (and terminfo) only in src/platform/terminal/ (and the terminal tests' own
#     key-echo program, which stands in for a program on the terminal);
#   - a program never includes another program's headers;
#   - platform includes nothing above it; core nothing of run, programs, launcher, render,
#     nor the terminal back end; run nothing of programs or the launcher;
#   - the launcher and the renderer include no program; import and export (src/exchange)
#     no program and not the launcher.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2
fail=0
report() {  # file:line:text reason
  printf '%s\n    %s\n' "$1" "$2"
  fail=1
}
inc='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'

while IFS= read -r hit; do
  case "$hit" in
    src/platform/terminal/*|tests/terminal/key_echo.cpp:*) ;;
    *) report "$hit" "curses is included only by the terminal back end (src/platform/terminal/)" ;;
  esac
done < <(grep -rnE "${inc}(n?curses(w)?\.h|ncursesw/|term\.h|terminfo)" src tests bench tools 2>/dev/null)

while IFS= read -r hit; do
  file=${hit%%:*}
  own=$(echo "$file" | cut -d/ -f3)
  other=$(echo "$hit" | sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]programs\/([^/]+)\/.*/\1/')
  [ "$own" = "$other" ] || report "$hit" "program '$own' includes program '$other': move what both need into src/run or src/core"
done < <(grep -rnE "${inc}programs/" src/programs 2>/dev/null)

check_dir() {  # dir pattern reason
  while IFS= read -r hit; do report "$hit" "$3"; done < <(grep -rnE "${inc}$2" "$1" 2>/dev/null)
}
check_dir src/platform '(core|run|programs|launcher|render)/' "platform includes nothing above it"
check_dir src/core '(run|programs|launcher|render)/' "core includes nothing of run, the programs, the launcher or the renderer"
check_dir src/core 'platform/terminal/' "core does not include the terminal back end: the program mains choose the console"
[ -d src/run ] && check_dir src/run '(programs|launcher|render)/' "run includes no program, launcher or renderer"
check_dir src/launcher 'programs/' "the launcher includes no program: system-wide contracts live in src/core"
check_dir src/render '(programs|launcher|run)/' "the renderer includes no program"
[ -d src/exchange ] && check_dir src/exchange '(programs|launcher)/' "import and export include no program and not the launcher"

if [ "$fail" -ne 0 ]; then
  echo "layering check: FAILED (offending includes above)"
  exit 1
fi
echo "layering check: every include keeps to the layers"
