# SPDX-License-Identifier: MIT
# Sourced by the scenario scripts: the program under test as an absolute path,
# a scratch directory that is removed afterwards, and the failure report.
# Usage: source "$(dirname "$0")/scenario.bash" "$1"
# With BRINDLEX_KEEP_DUMPS=DIR set, the scratch directory's files (regular
# ones under 16 MiB) are copied to DIR/<scenario> first, so that two builds' dumps can be compared.
set -euo pipefail
bin=$(realpath "$1")
scenarios=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$(mktemp -d)
keep_dumps() {
  [ -n "${BRINDLEX_KEEP_DUMPS:-}" ] || return 0
  local to="$BRINDLEX_KEEP_DUMPS/$(basename "$0" .sh)"
  rm -rf "$to" && mkdir -p "$to" || return 0
  # Regular files only, and no huge ones (a scenario may make a sparse 1 TiB file).
  (cd "$dir" && find . -type f -size -16M -exec cp --parents {} "$to/" \;) 2>/dev/null || true
}
trap 'keep_dumps; rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }
# The value of a top-level key in a state dump.
field() { grep -o "\"$2\": [^,}]*" "$1" | head -1 | sed 's/.*: //'; }
# A check of the picture in the dumps (picture_check.py says which).
check() { python3 "$scenarios/picture_check.py" "$@" || fail "$1 check of ${*:2}"; }
