#!/usr/bin/env bash
# The installed system: `cmake --install` into a temporary prefix, the prefix moved, a short
# headless chain (main menu, Option 11, back, Option 14 to the end of the system) from the moved tree with a data
# directory it has never seen, the launcher through a symbolic link, a missing program, and
# the Debian package built with CPack (its contents and dependencies).
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?build directory}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # description command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }
# A relocated prefix must work as well as the one it was installed to.
mv "$work/prefix" "$work/moved"
P=$work/moved

check "the launcher is the one command in bin/" test "$(ls "$P/bin")" = quillary
check "the programs are in libexec/quillary" test -x "$P/libexec/quillary/MENU" -a -x "$P/libexec/quillary/ENTRYED"
check "the installation files are in share/quillary" \
  test -f "$P/share/quillary/DEMO.1" -a -f "$P/share/quillary/LBLTEXTS.TXT" -a -f "$P/share/quillary/RGNCODES.TXT" -a -f "$P/share/quillary/FLDNAMES.DEF"
check "the sheet profiles are installed" test -f "$P/share/quillary/profiles/letter-3x10.profile"
check "the manual page is installed" test -f "$P/share/man/man1/quillary.1"
check "the manual page has no formatting warnings" \
  bash -c "! LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z '$P/share/man/man1/quillary.1' 2>&1 | grep -q ."

chain() {  # launcher data-dir -> status, screens in $work/screens.txt
  # Option 14's exit screens: E (exit), N (no save), N (no backup).
  printf '<dump>11<Enter>A<Enter><dump>R<Enter><dump><F1>14<Enter>ENN' >"$work/keys.txt"
  (cd "$work" && "$1" --data "$2" --data-set DEMO --headless --keys "$work/keys.txt" \
    --screens "$work/screens.txt" >"$work/out.txt" 2>&1)
}
chain "$P/bin/quillary" "$work/data1"
status=$?
check "the chain ends with Option 14 (status 0, got $status)" test "$status" -eq 0
check "a new data directory gets the demo data set from the installation" \
  cmp -s "$P/share/quillary/DEMO.1" "$work/data1/DEMO.1"
check "the main menu shows the demo data set" grep -q "Data-Set = \`DEMO'" "$work/screens.txt"
check "Option 11 lists entries by name" grep -q "Entry-No." "$work/screens.txt"
check "the installed profiles are found" \
  bash -c "'$P/bin/quillary' render --list-profiles 2>&1 | grep -q letter-3x10"

check "the launcher does not link the page libraries (the module is loaded when needed)" \
  bash -c "! readelf -d '$P/bin/quillary' | grep -q 'NEEDED.*cairo'"
check "the launcher links neither the conversion libraries nor a shared C++ runtime" \
  bash -c "! readelf -d '$P/bin/quillary' | grep -Eq 'NEEDED.*(icu|csv|stdc\+\+)'"
# Linked without the dynamic loader where the build could (the programs' MENU tells).
if ! readelf -l "$build/bin/MENU" | grep -q INTERP; then
  check "the launcher, like MENU, starts without the dynamic loader" \
    bash -c "! readelf -l '$P/bin/quillary' | grep -q INTERP"
fi
check "import and export are the helper in libexec/quillary" test -x "$P/libexec/quillary/quillary-exchange"
# The helper finds the installation files from libexec/quillary: a new data directory gets
# the demo data set, whose export is the same from the launcher as from the build tree.
"$P/bin/quillary" export --data "$work/data0" --data-set DEMO >"$work/demo.csv" 2>"$work/out.txt"
status=$?
check "the installed quillary export ends with status 0 (got $status)" test "$status" -eq 0
check "the installed export makes a data directory with the demo data set" \
  cmp -s "$P/share/quillary/DEMO.1" "$work/data0/DEMO.1"
"$build/bin/quillary" export --data "$work/data0" --data-set DEMO >"$work/demo-build.csv" 2>&1
check "the installed export writes what the build tree's does" cmp -s "$work/demo.csv" "$work/demo-build.csv"
mv "$P/libexec/quillary/quillary-exchange" "$work/exchange.away"
"$P/bin/quillary" import "$work/demo.csv" --data "$work/data0" --data-set DEMO >"$work/out.txt" 2>&1
status=$?
check "without the helper quillary import fails (status 1, got $status)" test "$status" -eq 1
check "without the helper quillary import names it" \
  grep -q "quillary import: $P/libexec/quillary/quillary-exchange is not installed" "$work/out.txt"
mv "$work/exchange.away" "$P/libexec/quillary/quillary-exchange"

mkdir -p "$work/links"
ln -s "$P/bin/quillary" "$work/links/quillary"
chain "$work/links/quillary" "$work/data2"
status=$?
check "through a symbolic link the launcher finds its programs (status 0, got $status)" test "$status" -eq 0
check "through a symbolic link the menu is shown" grep -q "MAIN-MENU" "$work/screens.txt"

# The rendering module missing: a pdf: printer is a printer that cannot be reached. Data
# entry with the additions listing on stores the entry, reports the printer and goes back
# to the menu (the key script used up there: status 3).
mv "$P/libexec/quillary/quillary-render.so" "$work/module.away"
printf '1<Enter>Y80<Enter>NYL<Enter>SMITH<Enter>JOHN<Enter>Q<Enter><Enter><Enter>12 OAK ST<Enter>SPRINGFIELD<Enter>il<Enter>62701<F10><dump>' >"$work/keys.txt"
(cd "$work" && QUILLARY_PRINTER=pdf:list.pdf "$P/bin/quillary" --data "$work/data3" --data-set LIST \
  --headless --keys "$work/keys.txt" --screens "$work/screens.txt" >"$work/out.txt" 2>&1)
status=$?
check "without the rendering module a pdf: printing run ends at the menu (status 3, got $status)" \
  test "$status" -eq 3
check "without the rendering module the printer error names it" \
  grep -q "printers (pdf:, spool:) cannot be used:.*quillary-render.so" "$work/out.txt"
check "without the rendering module the launcher says the destination is not checked" \
  grep -q "QUILLARY_PRINTER 'pdf:list.pdf' is not checked:.*quillary-render.so" "$work/out.txt"
"$P/bin/quillary" render --list-profiles >"$work/out.txt" 2>&1
status=$?
check "without the rendering module quillary render fails (status 1, got $status)" \
  test "$status" -eq 1
check "without the rendering module quillary render names it" \
  grep -q "quillary render: .*quillary-render.so" "$work/out.txt"
check "without the rendering module the entry is still stored" \
  grep -q "Entries: 1 " "$work/screens.txt"
check "without the rendering module no PDF is written" test ! -e "$work/data3/list.pdf"
mv "$work/module.away" "$P/libexec/quillary/quillary-render.so"

# The render helper missing: quillary render names it, and a pdf: printer is not checked
# at the start (the system still starts).
mv "$P/libexec/quillary/quillary-render-helper" "$work/helper.away"
"$P/bin/quillary" render --list-profiles >"$work/out.txt" 2>&1
status=$?
check "without the render helper quillary render fails (status 1, got $status)" test "$status" -eq 1
check "without the render helper quillary render names it" \
  grep -q "quillary render: $P/libexec/quillary/quillary-render-helper is not installed" "$work/out.txt"
printf '14<Enter>ENN' >"$work/keys.txt"
(cd "$work" && QUILLARY_PRINTER=pdf:list.pdf "$P/bin/quillary" --data "$work/data3" --data-set LIST \
  --headless --keys "$work/keys.txt" >"$work/out.txt" 2>&1)
status=$?
check "without the render helper the system starts with a pdf: printer (status 0, got $status)" \
  test "$status" -eq 0
check "without the render helper the launcher says the destination is not checked" \
  grep -q "QUILLARY_PRINTER 'pdf:list.pdf' is not checked: .*quillary-render-helper is not installed" "$work/out.txt"
mv "$work/helper.away" "$P/libexec/quillary/quillary-render-helper"

mv "$P/libexec/quillary/ENTRYED" "$work/ENTRYED.away"
printf '1<Enter><dump>' >"$work/keys.txt"
(cd "$work" && "$P/bin/quillary" --data "$work/data1" --data-set DEMO --headless \
  --keys "$work/keys.txt" --screens "$work/screens.txt" >/dev/null 2>&1)
# The notice itself pauses without a key, so the dump after Option 1 is the menu's again
# (with ENTRYED installed it would be ENTRYED's first screen).
check "a program missing from libexec gets the not-installed notice and the menu" \
  bash -c "grep -q '^--- screen 1 MENU ---' '$work/screens.txt' && grep -q 'MAIN-MENU' '$work/screens.txt'"
mv "$P/libexec/quillary/MENU" "$work/MENU.away"
"$P/bin/quillary" --data "$work/data1" --data-set DEMO --headless --keys "$work/keys.txt" \
  >"$work/out.txt" 2>&1
status=$?
check "a missing MENU is a clear error (status 1, got $status)" test "$status" -eq 1
check "the error names the program and the folder" \
  grep -q "program MENU is not installed in $P/libexec/quillary" "$work/out.txt"

# The Debian package, built into a folder of this test's own.
if command -v dpkg-deb >/dev/null 2>&1; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1)
  deb=$(ls "$work"/pkg/quillary_*.deb 2>/dev/null | head -n 1)
  check "cpack -G DEB builds quillary_*.deb" test -n "$deb"
  if [ -n "$deb" ]; then
    dpkg-deb -c "$deb" >"$work/contents.txt"
    dpkg-deb -f "$deb" Depends >"$work/depends.txt"
    echo "package $(basename "$deb"), depends: $(cat "$work/depends.txt")"
    for f in ./usr/bin/quillary ./usr/libexec/quillary/MENU ./usr/libexec/quillary/quillary-exchange \
      ./usr/libexec/quillary/quillary-render-helper \
      ./usr/libexec/quillary/quillary-render.so ./usr/share/quillary/DEMO.1 \
      ./usr/share/quillary/profiles/letter-3x10.profile ./usr/share/man/man1/quillary.1; do
      check "the package holds $f" grep -q " $f\$" "$work/contents.txt"
    done
    # Curses is linked into the executables where its static library is installed; the
    # terminal descriptions it reads are in ncurses-base, which every Debian system has.
    curses=libncursesw6
    readelf -d "$build/bin/MENU" 2>/dev/null | grep -q "NEEDED.*libncursesw" || curses=
    for d in $curses libcairo2 libicu libcsv fonts-dejavu-core; do
      check "the package depends on $d" grep -q "$d" "$work/depends.txt"
    done
  else
    cat "$work/cpack.log"
  fi
else
  echo "FAILED: dpkg-deb is not installed (scripts/deps.sh installs it)"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "every installation check passed"
