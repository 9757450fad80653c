#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window is a module the program loads only when a window opens: a
# headless run, a conversion and a search load no SDL library at all, and a
# window whose module is missing or broken is refused with status 2 and the
# reason, found beside the program (the build tree) or in the install's lib/
# folder that the message of a missing module names.
# On Xvfb, where OpenGL would be drawn by the processor, the window opens
# without loading OpenGL at all.
source "$(dirname "$0")/scenario.bash" "$1"
module="$(dirname "$bin")/brindlex-window.so"
# SDL and the libraries under it keep memory to the end; only ours is checked.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
[ -f "$module" ] || fail "no module beside $bin"

# Every library the loader maps, dlopen'ed ones too, in the search's workers
# as well, is named in LD_DEBUG's trace.
printf 'key s\ncells c.txt\n' > s.script
printf 'x = 3, y = 3\nbo$2bo$3o!\n' > g.rle
cp "$2/share/examples/eater.search" "$2/share/examples/eater.rle" "$2/share/examples/glider.rle" .
for run in "--headless --script s.script" "--convert g.rle g.kv" \
  "--search eater.search --out report --jobs 2"; do
  LD_DEBUG=files "$bin" $run 2> trace.txt > /dev/null || fail "$run: exit status $?"
  ! grep -i 'file=[^ ]*sdl' trace.txt || fail "$run loaded SDL"
done
[ -s c.txt ] && [ -s g.kv ] && [ -s report/outcomes.csv ] || fail "the runs wrote nothing"

# Each case: where the module stands (none, beside the program, in the folder
# the first case's message names, or a file that is no module), then the start
# of the message.
cases=(
  "none|brindlex: cannot open a window: its module brindlex-window.so is neither beside the program nor in"
  "beside|brindlex: cannot open a window ("
  "lib|brindlex: cannot open a window ("
  "broken|brindlex: cannot open a window: the module "
)
for c in "${cases[@]}"; do
  where=${c%%|*} want=${c#*|}
  rm -rf prefix && mkdir -p prefix/bin
  cp "$bin" prefix/bin/brindlex
  case $where in
    beside) cp "$module" prefix/bin/ ;;
    lib) mkdir -p "$installed" && cp "$module" "$installed/" ;;
    broken) echo "no module" > prefix/bin/brindlex-window.so ;;
  esac
  # A display that is not there, and only X (SDL would otherwise fall back to a
  # window drawn off the screen): a module that loads gets as far as SDL.
  status=0
  env -u WAYLAND_DISPLAY DISPLAY=:65000 SDL_VIDEODRIVER=x11 prefix/bin/brindlex > out.txt 2> err.txt || status=$?
  [ $status = 2 ] || fail "$where: exit status $status: $(cat err.txt)"
  [[ "$(cat err.txt)" == "$want"* ]] || fail "$where: stderr \"$(cat err.txt)\""
  [ "$(wc -l < err.txt)" = 1 ] || fail "$where: more than one line: $(cat err.txt)"
  [ ! -s out.txt ] || fail "$where wrote to stdout"
  if [ "$where" = none ]; then
    installed=$(sed -n 's/.* nor in \([^ ]*\) (or use.*/\1/p' err.txt)
    [[ "$installed" == "$dir/prefix/bin/../lib/"*"brindlex/" ]] || fail "the install's folder: $installed"
  fi
done

# On an X server that offers no OpenGL on a graphics processor (Xvfb), the
# window draws into its surface without making a GL context first: no GL
# library is loaded, and the window still opens and shows its first frame.
if command -v Xvfb > /dev/null; then
  source "$scenarios/window.bash"
  xpid=
  trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; keep_dumps; rm -rf "$dir"' EXIT
  start_xvfb "$dir" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  printf 'end\n' > end.script
  env -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION SDL_AUDIODRIVER=dummy LD_DEBUG=files \
    "$bin" --script end.script 2> trace.txt > /dev/null || fail "the window run: exit status $?"
  grep -q 'file=[^ ]*brindlex-window.so' trace.txt || fail "the window run loaded no module"
  ! grep -E 'file=[^ ]*lib(GL|GLX|EGL)[._]' trace.txt || fail "the window on Xvfb loaded OpenGL"
else
  echo "no Xvfb: the window's start on it is not checked"
fi
echo "window module scenario passed"
