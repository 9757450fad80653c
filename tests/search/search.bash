# SPDX-License-Identifier: MIT
# Sourced by the search tests: the program under test as an absolute path,
# the source tree, a scratch directory removed afterwards, and helpers.
# Usage: source "$(dirname "$0")/search.bash" "$1" "$2"
set -euo pipefail
bin=$(realpath "$1")
src=$(realpath "$2")
examples="$src/share/examples"
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }
# The report's files of two folders, byte for byte (the journal too).
same_report() {
  diff -r "$1" "$2" >/dev/null || fail "$1 and $2 differ: $(diff -rq "$1" "$2" | head -3)"
}
# A column of trials.csv by its header's name, for one trial.
trial_field() {
  awk -F, -v t="$2" -v f="$3" 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
                                $1 == t { print $col[f] }' "$1/trials.csv"
}
