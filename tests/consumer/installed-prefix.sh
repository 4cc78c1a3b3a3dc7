# shellcheck shell=bash
# Sourced by each consumer test: installs the build named by $1 into a new prefix of its own and
# points pkg-config there. Sets work (a scratch folder, removed on exit), prefix and failed,
# which fail sets and the sourcing script exits with.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
PKG_CONFIG_PATH=$(echo "$prefix"/lib*/pkgconfig | tr ' ' ':')
export PKG_CONFIG_PATH
failed=0

# Reports a failed check with the end of its log and goes on with the next.
# shellcheck disable=SC2034 # failed is the sourcing script's
fail() {
  echo "$1"
  [ $# -lt 2 ] || tail -n 30 "$2"
  failed=1
}

# Whether the build installed has the Qt backend.
has_qt() {
  compgen -G "$prefix/lib*/cmake/gesnpx/gesnpxQtTargets.cmake" >/dev/null
}
