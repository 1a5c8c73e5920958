# Shared by run.sh and test.sh: install what is missing, then build.
# Sourced; expects ROOT to be the repository's top directory.

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# Installs the Debian packages of scripts/packages.txt that are not there yet.
install_missing_packages() {
  local missing=() package
  while read -r package; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done <"$ROOT/scripts/packages.txt"
  ((${#missing[@]} == 0)) && return 0

  local sudo=()
  if [[ "$(id -u)" -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds everything in BUILD_DIR.
build_project() {
  cmake -S "$ROOT" -B "$BUILD_DIR" "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
