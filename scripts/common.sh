# Shared by the scripts, the sound tests, the fuzz runner and CI: install
# what is missing, then build. Sourced; expects ROOT to be the repository's
# top directory.

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# The packages of the named groups of scripts/packages.txt, one a line; every
# group's when none is named. Fails on a group the list does not have.
packages_in_groups() {
  local list="$ROOT/scripts/packages.txt" group
  for group in "$@"; do
    grep -Eq "^# $group:?( |\$)" "$list" || { echo "No package group '$group' in $list" >&2; return 1; }
  done
  awk -v wanted=" $* " '
    /^##/ || /^[[:space:]]*$/ { next }
    /^# [A-Za-z0-9-]+:/ { group = $2; sub(/:$/, "", group); next }
    /^#/ { next }  # a comment continuing the group'"'"'s header line
    wanted == "  " || index(wanted, " " group " ") { print $1 }
  ' "$list"
}

# Installs the packages of the named groups (all groups when none is named)
# that are not there yet. It only ever adds: with --no-remove apt stops
# rather than remove a package the machine has.
install_missing_packages() {
  local packages missing=() package
  packages="$(packages_in_groups "$@")" || return 1
  for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
    fi
  done
  ((${#missing[@]} == 0)) && return 0

  local sudo=()
  if [[ "$(id -u)" -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends --no-remove "${missing[@]}"
}

# Configures (once) and builds everything in BUILD_DIR.
build_project() {
  cmake -S "$ROOT" -B "$BUILD_DIR" "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
