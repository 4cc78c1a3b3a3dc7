# Sourced by each consumer test: installs the build named by $1 into a new prefix of its own and
# points pkg-config there. Sets work (a scratch folder, removed on exit) and prefix.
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
fail() {
  echo "$1"
  [ $# -lt 2 ] || tail -n 30 "$2"
  failed=1
}
