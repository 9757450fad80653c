#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package (scripts/package) and checks it as a user gets it:
# its name, control fields, Depends and files; installs it with dpkg (or, when
# that cannot be done, unpacks it into a scratch root), validates the shipped
# desktop entry and metainfo, reads the icon back, runs the installed program
# from another directory so that it must find its help file where it is
# installed, and removes the package again. Ends with "package: N passed, M failed".
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here="$root/tests/package"
source "$root/scripts/setup.sh"
ensure_packages dpkg-dev desktop-file-utils appstream python3 binutils lintian devscripts

passed=0
failed=0
# Runs a check in a subshell, its output kept as the reason it failed.
check() {
  local name=$1
  shift
  local why
  if why=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok - $name"
  else
    failed=$((failed + 1))
    echo "FAIL - $name: $why"
  fi
}
summary() { echo "package: $passed passed, $failed failed"; }

scratch=$(mktemp -d)
installed_by_us=0
cleanup() {
  if [ $installed_by_us = 1 ]; then
    dpkg --purge brindlex > "$scratch/remove.log" 2>&1 || cat "$scratch/remove.log"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# An interrupted run still removes what it installed.
trap 'exit 130' INT TERM

arch=$(dpkg --print-architecture)
# The window's module is a private object of the package, in its multiarch folder.
module=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/brindlex/brindlex-window.so
if ! deb=$("$root/scripts/package"); then
  failed=$((failed + 1))
  echo "FAIL - build: scripts/package failed"
  summary
  exit 1
fi
passed=$((passed + 1))
echo "ok - build: $deb ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }

name_and_fields() {
  local version
  version=$(field Version)
  [ "$(basename "$deb")" = "brindlex_${version}_${arch}.deb" ] ||
    { echo "named $(basename "$deb"), not brindlex_${version}_${arch}.deb"; return 1; }
  local want got
  for want in "Package=brindlex" "Architecture=$arch" "Section=games" \
    "Maintainer=Brindlex authors <brindlex@users.noreply.github.com>"; do
    got=$(field "${want%%=*}")
    [ "$got" = "${want#*=}" ] || { echo "${want%%=*} is '$got', not '${want#*=}'"; return 1; }
  done
  [ "$(field Description | wc -l)" -ge 3 ] || { echo "a description of fewer than three lines"; return 1; }
}
check "name and control fields" name_and_fields

# Every file of the package, nothing more, each with its mode.
contents() {
  local want got
  want=$(sort <<LIST
-rwxr-xr-x ./usr/games/brindlex
-rw-r--r-- ./$module
-rw-r--r-- ./usr/share/applications/brindlex.desktop
-rw-r--r-- ./usr/share/brindlex/brindlex.hlp
-rw-r--r-- ./usr/share/brindlex/examples/beehive.rle
-rw-r--r-- ./usr/share/brindlex/examples/block.rle
-rw-r--r-- ./usr/share/brindlex/examples/boat.rle
-rw-r--r-- ./usr/share/brindlex/examples/eater.rle
-rw-r--r-- ./usr/share/brindlex/examples/eater.search
-rw-r--r-- ./usr/share/brindlex/examples/glider-beehive.search
-rw-r--r-- ./usr/share/brindlex/examples/glider-block-bench.search
-rw-r--r-- ./usr/share/brindlex/examples/glider-block.search
-rw-r--r-- ./usr/share/brindlex/examples/glider-boat.search
-rw-r--r-- ./usr/share/brindlex/examples/glider-nw.rle
-rw-r--r-- ./usr/share/brindlex/examples/glider.rle
-rw-r--r-- ./usr/share/brindlex/examples/two-gliders.search
-rwxr-xr-x ./usr/share/brindlex/search.sbatch
-rw-r--r-- ./usr/share/doc/brindlex/changelog.gz
-rw-r--r-- ./usr/share/doc/brindlex/copyright
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/brindlex.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/brindlex.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/brindlex.svg
-rw-r--r-- ./usr/share/man/man6/brindlex.6.gz
-rw-r--r-- ./usr/share/metainfo/io.github.brindlex.brindlex.metainfo.xml
LIST
  )
  got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort)
  [ "$got" = "$want" ] || { diff <(echo "$want") <(echo "$got"); return 1; }
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "owned by " $2 ": " $6; bad = 1 } END { exit bad }'
}
check "contents" contents

# Nothing runs at install or removal: the window module is a private object
# loaded by its path, which needs no ldconfig.
no_scripts() {
  local control="$scratch/control" extra
  dpkg-deb -e "$deb" "$control"
  extra=$(ls "$control" | grep -vx -e control -e md5sums || true)
  [ -z "$extra" ] || { echo "maintainer files: $extra"; return 1; }
}
check "no maintainer scripts" no_scripts

# The libraries the packaged program and its window module link, each with
# the package it needs: the window's and the pictures' always, GIF recording's
# when it is built in. SDL is the module's alone, so that a headless run
# never loads it.
unpacked="$scratch/unpacked"
dpkg-deb -x "$deb" "$unpacked"
needed_by() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' '; }
depends() {
  local needed deps pair lib pkg
  needed=" $(needed_by "$unpacked/usr/games/brindlex") "
  [[ "$needed" != *" libSDL2-2.0.so.0 "* ]] || { echo "the program itself links SDL"; return 1; }
  needed+="$(needed_by "$unpacked/$module") "
  deps=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "
  for pair in libSDL2-2.0.so.0=libsdl2-2.0-0 libpng16.so.16=libpng16-16 libgif.so.7=libgif7 \
    libc.so.6=libc6; do
    lib=${pair%%=*} pkg=${pair#*=}
    if [[ "$needed" != *" $lib "* ]]; then
      [ "$lib" = libgif.so.7 ] && continue
      echo "the program does not link $lib (it links:$needed)"
      return 1
    fi
    [[ "$deps" == *" $pkg "* ]] || { echo "links $lib but Depends lacks $pkg: $(field Depends)"; return 1; }
  done
}
check "Depends" depends

# Debian's own checks: lintian with no error (its warnings listed), and the
# hardening a Debian build gives (hardening-check of devscripts; this Debian
# asks for no control-flow protection).
lintian_clean() {
  lintian --fail-on error --display-level ">=warning" "$deb" > "$scratch/lintian.txt" 2>&1 ||
    { cat "$scratch/lintian.txt"; return 1; }
}
check "lintian" lintian_clean
sed 's/^/package: lintian says: /' "$scratch/lintian.txt"
hardened() {
  hardening-check --nocfprotection "$unpacked/usr/games/brindlex" "$unpacked/$module"
}
check "hardening-check" hardened

# Installed with dpkg where we may and the package is not there already
# (someone's own install is left alone); otherwise the unpacked tree stands in.
prefix=""
if [ "$(id -u)" -eq 0 ] && ! dpkg -s brindlex > /dev/null 2>&1; then
  installed_by_us=1
  install_it() { dpkg -i "$deb" > "$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; return 1; }; }
  check "dpkg -i" install_it
else
  prefix=$unpacked
  echo "package: dpkg -i not done (not root, or brindlex already installed): using dpkg-deb -x into $prefix"
fi

validators() {
  desktop-file-validate "$prefix/usr/share/applications/brindlex.desktop" || return 1
  appstreamcli validate --no-net "$prefix/usr/share/metainfo/io.github.brindlex.brindlex.metainfo.xml" ||
    return 1
  grep -qx 'Icon=brindlex' "$prefix/usr/share/applications/brindlex.desktop" ||
    { echo "the desktop entry names no Icon=brindlex"; return 1; }
}
check "desktop-file-validate and appstreamcli validate" validators

icons() {
  local hicolor="$prefix/usr/share/icons/hicolor"
  python3 "$here/icon_check.py" "$hicolor/48x48/apps/brindlex.png" \
    "$hicolor/256x256/apps/brindlex.png" "$hicolor/scalable/apps/brindlex.svg"
}
check "icon" icons

# From an empty directory, with a PATH that holds no help file: Help's first
# topic and a topic chosen from the menu come from share/brindlex/.
help_found() {
  local run="$scratch/elsewhere" hlp="$prefix/usr/share/brindlex/brindlex.hlp"
  mkdir -p "$run"
  cat > "$run/s" <<'SCRIPT'
frames 300
key h
text menu.txt
key k
text keys.txt
key Space
key H
text first.txt
key Space
SCRIPT
  (cd "$run" && PATH=/usr/bin:/bin "$prefix/usr/games/brindlex" --headless --script s) ||
    { echo "exit status $?"; return 1; }
  grep -q 'Help:' "$run/menu.txt" || { echo "no Help menu"; cat "$run/menu.txt"; return 1; }
  local topic file want
  for topic in Keys=keys.txt Brindlex=first.txt; do
    file="$run/${topic#*=}"
    want=$(sed -n "/^%${topic%%=*}\$/{n;p;q}" "$hlp")
    [ "$(sed -n 1p "$file" | sed 's/ *$//')" = "$want" ] ||
      { echo "${topic%%=*} row 0: '$(sed -n 1p "$file")', not '$want'"; return 1; }
    sed -n 25p "$file" | grep -qF '[ Press any key to continue... ]' ||
      { echo "${topic%%=*}: no closing line"; return 1; }
  done
  [ "$("$prefix/usr/games/brindlex" --version)" = "Brindlex 1.00" ] || { echo "--version"; return 1; }
}
check "the installed program finds its help file" help_found

# The installed program finds its window module in its folder of /usr/lib/ and
# loads it: on an X display that is not there (X alone, where SDL would
# otherwise fall back to a window drawn off the screen), it is SDL that cannot
# open a window (status 2), not the module that is missing.
module_found() {
  local out status=0
  out=$(cd "$scratch" && env -u WAYLAND_DISPLAY DISPLAY=:65000 SDL_VIDEODRIVER=x11 "$prefix/usr/games/brindlex" 2>&1) ||
    status=$?
  [ $status = 2 ] || { echo "exit status $status: $out"; return 1; }
  [[ "$out" == "brindlex: cannot open a window ("* ]] || { echo "$out"; return 1; }
}
check "the installed program loads its window module" module_found

if [ $installed_by_us = 1 ]; then
  remove_it() {
    dpkg --purge brindlex > "$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log"; return 1; }
    if dpkg -s brindlex > /dev/null 2>&1; then echo "still known to dpkg"; return 1; fi
    local f
    for f in /usr/games/brindlex "/$(dirname "$module")" /usr/share/brindlex /usr/share/metainfo/io.github.brindlex.brindlex.metainfo.xml \
      /usr/share/icons/hicolor/48x48/apps/brindlex.png /usr/share/doc/brindlex; do
      [ ! -e "$f" ] || { echo "$f is left behind"; return 1; }
    done
  }
  check "dpkg --purge" remove_it
  installed_by_us=0
fi

summary
[ $failed -eq 0 ]
