#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The example searches and the Slurm job are installed with the program, and
# an installed example runs from wherever it was installed, its pattern files
# found beside it.
source "$(dirname "$0")/search.bash" "$1" "$2"
cmake --install "$(dirname "$bin")" --prefix "$dir/prefix" >install.log || fail "cmake --install: $(tail -3 install.log)"
share="$dir/prefix/share/brindlex"
for f in search.sbatch examples/glider-block.search examples/glider-beehive.search examples/glider-boat.search \
  examples/two-gliders.search examples/eater.search examples/glider-block-bench.search; do
  [ -f "$share/$f" ] || fail "$f was not installed"
done
[ -x "$share/search.sbatch" ] || fail "search.sbatch is not executable"
for s in "$share"/examples/*.search; do
  for f in $(sed -n 's/^\(universe\|pattern\) \([^ ]*\).*/\2/p' "$s"); do
    [ -f "$share/examples/$f" ] || fail "$(basename "$s") names $f, which was not installed"
  done
done
mkdir elsewhere && cd elsewhere
# A cross build's installed program runs through the emulator, as the build's own does.
# shellcheck disable=SC2086
${BRINDLEX_EMULATOR:-} "$dir/prefix/bin/brindlex" --search "$share/examples/eater.search" --out eater 2>err || fail "$(cat err)"
[ "$(($(wc -l <eater/trials.csv) - 1))" -eq 96 ] || fail "the installed eater search ran $(wc -l <eater/trials.csv) lines"
echo "search installed passed"
