# Sourced by the scripts; two helpers.
#
# require_packages PACKAGE... installs the Debian packages named, and nothing
# behind the user's back: as root it runs apt-get, otherwise apt-get through
# sudo, which asks first; without sudo it stops with the exact command to run
# as root.
require_packages() {
  [ $# -gt 0 ] || return 0
  if ! command -v apt-get >/dev/null; then
    echo "missing: $*; install them with the system's package manager" >&2
    exit 1
  fi
  local run_as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "missing: $*; as root, run:" >&2
      echo "  apt-get install $*" >&2
      exit 1
    fi
    run_as_root=(sudo)
  fi
  echo "installing: ${run_as_root[*]}${run_as_root:+ }apt-get install $*"
  "${run_as_root[@]}" apt-get update -qq
  "${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}

# prefer_ninja makes the builds from CMakePresets.json use Ninja when it is
# installed and the build directory is new (CMake keeps the generator of an
# existing one), unless CMAKE_GENERATOR already names another.
prefer_ninja() {
  if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
    export CMAKE_GENERATOR=Ninja
  fi
}
