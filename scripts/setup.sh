# SPDX-License-Identifier: MIT
# Shared by scripts/run and scripts/test: installs what the build needs when
# it is missing (as root, with apt-get), then configures and builds.
# Sourced, not run: the caller sets -euo pipefail and $root.

# Packages the build and the tests need, installed only when missing.
ensure_packages() {
  # Without dpkg there is nothing to ask: the build itself says what is missing.
  command -v dpkg >/dev/null 2>&1 || return 0
  local missing=()
  local p
  # With a second architecture (multiarch) a plain name that both have
  # installed is ambiguous to dpkg: then it stands for the machine's own.
  local native
  native=$(dpkg --print-architecture)
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || dpkg -s "$p:$native" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "brindlex: missing packages: ${missing[*]} (install them with your package manager)" >&2
    exit 1
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "brindlex: missing packages; install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "brindlex: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev
  libbenchmark-dev)
# The fuzz targets: clang and its libFuzzer runtime (scripts/fuzz).
fuzz_packages=(clang libclang-rt-14-dev)

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$root/$dir" -j"$(nproc)"
}
