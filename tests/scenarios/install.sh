#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and starts the installed program
# from another directory with an empty PATH: it finds its help file in
# share/brindlex/ and shows a topic. Without that file Help does nothing.
source "$(dirname "$0")/scenario.bash" "$1"
src=$2
build=$(dirname "$bin")
prefix="$dir/prefix"
# The installed program; a cross build's runs through the emulator that the build names.
read -ra installed <<< "${BRINDLEX_EMULATOR:-}"
installed+=("$prefix/bin/brindlex")

cmake --install "$build" --prefix "$prefix" > install.log 2>&1 || { cat install.log; fail "install"; }
for f in bin/brindlex share/brindlex/brindlex.hlp share/man/man6/brindlex.6 \
  share/applications/brindlex.desktop share/metainfo/io.github.brindlex.brindlex.metainfo.xml \
  share/doc/brindlex/copyright; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
# The icon is drawn by the build, which a cross build does not do.
if [ -d "$build/icons" ]; then
  for pair in 48x48/apps/brindlex.png=brindlex-48.png 256x256/apps/brindlex.png=brindlex-256.png \
    scalable/apps/brindlex.svg=brindlex.svg; do
    cmp -s "$build/icons/${pair#*=}" "$prefix/share/icons/hicolor/${pair%%=*}" ||
      fail "icon ${pair%%=*} not installed from ${pair#*=}"
  done
fi
[ -x "$prefix/bin/brindlex" ] || fail "bin/brindlex is not executable"
# A build with the window installs its module where the program finds it: on
# an X display that is not there it is SDL that cannot open a window.
if [ -f "$build/brindlex-window.so" ]; then
  modules=$(cd "$prefix" && find . -name brindlex-window.so)
  [[ "$modules" == ./lib/*/brindlex-window.so ]] || fail "the window module installed as: $modules"
  status=0
  # SDL keeps memory to the end; only ours is checked.
  env -u WAYLAND_DISPLAY DISPLAY=:65000 SDL_VIDEODRIVER=x11 \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "$prefix/bin/brindlex" 2> window.err ||
    status=$?
  [ $status = 2 ] && grep -q '^brindlex: cannot open a window (' window.err ||
    fail "the installed program did not load its window module: status $status, $(cat window.err)"
fi
cmp -s "$src/share/brindlex.hlp" "$prefix/share/brindlex/brindlex.hlp" || fail "help file differs"
grep -q '^Exec=brindlex$' "$prefix/share/applications/brindlex.desktop" || fail "desktop entry"
if command -v groff > /dev/null; then
  warnings=$(groff -man -ww -z "$prefix/share/man/man6/brindlex.6" 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
fi
for section in NAME SYNOPSIS OPTIONS KEYS FILES 'EXIT STATUS'; do
  grep -q "^\.SH $section\$" "$prefix/share/man/man6/brindlex.6" || fail "manual page has no $section"
done

mkdir elsewhere
cd elsewhere
cat > s.script <<'SCRIPT'
frames 300
key h
text menu.txt
key m
screen topic.png
text topic.txt
key Space
SCRIPT
env PATH= "${installed[@]}" --headless --script s.script || fail "exit status $?"
want=$(sed -n '/^%Mouse$/{n;p;q}' "$src/share/brindlex.hlp")
[ "$(sed -n 1p topic.txt | sed 's/ *$//')" = "$want" ] || fail "topic row 0: $(sed -n 1p topic.txt)"
sed -n 25p topic.txt | grep -qF '[ Press any key to continue... ]' || fail "no closing line"

# Without its help file the installed program offers no help: h does nothing,
# so the next line's key reaches the command level as a command.
rm "$prefix/share/brindlex/brindlex.hlp"
printf 'frames 300\nkey h\ntext nohelp.txt\nkey s\nstate nohelp.json\n' > n.script
env PATH= "${installed[@]}" --headless --script n.script || fail "exit status $? without help"
grep -q 'Help:' nohelp.txt && fail "a Help menu without a help file"
[ "$(field nohelp.json gen)" = 1 ] || fail "s after h did not step: gen $(field nohelp.json gen)"
echo "install scenario passed"
