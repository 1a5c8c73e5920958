# Shared by the sound tests. Sourced once the test has defined fail(); sets
# ROOT to the repository's top directory and brings in scripts/common.sh.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/common.sh
source "$ROOT/scripts/common.sh"

# Installs the sound-tests packages of scripts/packages.txt that are missing
# (as root, or through sudo), then fails unless the PulseAudio tools the tests
# drive are there.
install_sound_tools() {
  install_missing_packages sound-tests || fail "cannot install the sound-tests packages (run as root, or with sudo)"
  local tool
  for tool in pulseaudio parec pactl; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
  done
}
