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

# Waits up to 10 s for a line holding TEXT in FILE.
wait_for_line() {
  local _
  for _ in $(seq 200); do
    grep -qF -- "$1" "$2" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "\"$1\" never came in $2"
}

# Waits up to 10 s until FILE holds at least BYTES bytes.
wait_for_bytes() {
  local _
  for _ in $(seq 200); do
    (( $(stat -c %s "$1" 2>/dev/null || echo 0) >= $2 )) && return 0
    sleep 0.05
  done
  fail "$1 never came to hold $2 bytes"
}

# The recording of the sink's monitor (the null sink plays silence while
# nothing sounds, so it grows by the sound clock) into $DIR/recording.raw.
# It has started once its first bytes land, and it is stopped once it holds
# 300 ms of sound past the end of what was recorded, the tail of the last
# tone with it.
start_recording() {
  parec -d probe.monitor --format=s16le --rate="$RATE" --channels=1 --latency-msec=10 >"$DIR/recording.raw" &
  RECORDER_PID=$!
  wait_for_bytes "$DIR/recording.raw" $((RATE * 2 / 10))
}
stop_recording() {
  wait_for_bytes "$DIR/recording.raw" $(($(stat -c %s "$DIR/recording.raw") + RATE * 2 * 3 / 10))
  kill "$RECORDER_PID"
  wait "$RECORDER_PID" 2>/dev/null || true
  RECORDER_PID=
}
