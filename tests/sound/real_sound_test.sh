#!/usr/bin/env bash
# Real sound through a private PulseAudio server with a null sink: records
# the sink's monitor while tones sound, and checks each tone's pitch and
# length; then checks that a server that goes away, or never answers, leaves
# the program ringing the bell at once.
#
#   tests/sound/real_sound_test.sh [BUILD_DIR]     (default: build)
#
# Needs tone_probe and tone_measure built in BUILD_DIR. Installs the
# sound-tests packages of scripts/packages.txt when they are missing (as
# root, or through sudo).
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
PROBE=$BUILD/tone_probe
MEASURE=$BUILD/tone_measure
RATE=48000
PITCH_TOLERANCE=0.02   # 2 %
LENGTH_TOLERANCE=15    # ms

fail() { echo "real_sound_test: FAIL: $*" >&2; exit 1; }
note() { echo "real_sound_test: $*"; }

[[ -x $PROBE && -x $MEASURE ]] || fail "build tone_probe and tone_measure in $BUILD first"

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_sound_tools

DIR=$(mktemp -d "${TMPDIR:-/tmp}/varnethil-sound.XXXXXX")
SERVER_PID=
RECORDER_PID=
LISTENER_PID=
cleanup() {
  for pid in $RECORDER_PID $LISTENER_PID $SERVER_PID; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$DIR"
}
trap cleanup EXIT

# A world of our own: the server's runtime directory, its cookie and config,
# and nothing of the caller's sound setup.
mkdir -p "$DIR/pulse"
export HOME=$DIR XDG_RUNTIME_DIR=$DIR XDG_CONFIG_HOME=$DIR/config TERM=xterm
unset PULSE_SERVER SSH_CONNECTION SSH_TTY VARNETHIL_SOUND DISPLAY WAYLAND_DISPLAY

start_server() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$DIR/server.log" \
    -L "module-null-sink sink_name=probe rate=$RATE norewinds=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$DIR/pulse/native" </dev/null >/dev/null 2>&1 &
  SERVER_PID=$!
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the private PulseAudio server did not start (see $DIR/server.log)"
}

stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=
}

# Records the sink while COMMAND runs (its stdout to bells.txt, its stderr
# to probe.txt), then checks the tones against EXPECTED: lines of
# "HZ MS START", START counted from the first tone's start (so a tone held
# back by an earlier one shows), or "-" where the start is not known.
record_and_check() {
  local name=$1 expected=$2; shift 2
  start_recording
  "$@" >"$DIR/bells.txt" 2>"$DIR/probe.txt"
  stop_recording

  "$MEASURE" $RATE <"$DIR/recording.raw" >"$DIR/tones.txt"
  note "$name: tones measured (Hz, ms, start ms): $(tr '\n' ';' <"$DIR/tones.txt")"
  paste -d' ' <(echo "$expected") "$DIR/tones.txt" | awk -v pt=$PITCH_TOLERANCE -v lt=$LENGTH_TOLERANCE '
    function abs(x) { return x < 0 ? -x : x }
    NF != 6 { bad = 1; print "  tone " NR ": missing or unexpected"; next }
    NR == 1 { first = $6 }
    {
      dp = abs($4 - $1) / $1; dl = abs($5 - $2); ds = $3 == "-" ? 0 : abs(($6 - first) - $3)
      ok = dp <= pt && dl <= lt && ds <= lt
      printf "  tone %d: %.1f Hz (want %.1f, off %.2f %%), %.1f ms (want %d, off %.1f),",
             NR, $4, $1, 100 * dp, $5, $2, dl
      printf " starts at +%.1f ms (want +%s) %s\n", $6 - first, $3, ok ? "ok" : "WRONG"
      if (!ok) bad = 1
    }
    END { exit bad }' || fail "$name: tones out of tolerance"
}

probe_chose_pulse() {
  cat "$DIR/probe.txt"
  grep -q "output pulse" "$DIR/probe.txt" || fail "$1: the sound server was not chosen"
  [[ ! -s $DIR/bells.txt ]] || fail "$1: a bell rang while the server was there"
}

ALERT_HZ=$(awk 'BEGIN { printf "%.2f", 1193180 / 238 }')
DONE_HZ=$(awk 'BEGIN { printf "%.2f", 1193180 / 477 }')

# --- 1. Pitch and length of the tones as the server plays them ------------
start_server
# A refusal on its own, a pause, then a save's two tones back to back.
record_and_check "refusal then save" "$ALERT_HZ 200 0
$ALERT_HZ 200 600
$DONE_HZ 300 800" "$PROBE" alert sleep:400 alert done
probe_chose_pulse "refusal then save"
# A tone whose length the output was not told is cut when the gate turns
# off, not played out.
record_and_check "cut tone" "1000 250 0
$DONE_HZ 300 550" "$PROBE" unannounced:1000:250 sleep:300 done
probe_chose_pulse "cut tone"

# --- 2. The server goes away while the program runs ----------------------
# The probe waits between its tones for a byte on a pipe held open here.
mkfifo "$DIR/go"
exec 7<>"$DIR/go"
"$PROBE" alert await done <"$DIR/go" >"$DIR/bells.txt" 2>"$DIR/probe.txt" &
probe=$!
wait_for_line awaiting "$DIR/probe.txt"
stop_server
echo >&7
exec 7>&-
wait "$probe" || fail "the probe failed when the server went away"
cat "$DIR/probe.txt"
grep -q "fell back to bell" "$DIR/probe.txt" || fail "no fall-back to the bell"
[[ $(tr -cd '\a' <"$DIR/bells.txt" | wc -c) -eq 1 ]] || fail "the tone after the server left did not ring the bell"

# --- 3. No server: the socket left behind, and one that never answers ----
"$PROBE" alert >"$DIR/bells.txt" 2>"$DIR/probe.txt"
cat "$DIR/probe.txt"
grep -q "output bell" "$DIR/probe.txt" || fail "a dead server was not passed over"

if command -v python3 >/dev/null; then
  rm -f "$DIR/pulse/native"
  python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(8)
print("listening", flush=True); time.sleep(30)' "$DIR/pulse/native" >"$DIR/listener.txt" &
  LISTENER_PID=$!
  for _ in $(seq 50); do grep -q listening "$DIR/listener.txt" 2>/dev/null && break; sleep 0.1; done
  "$PROBE" alert >"$DIR/bells.txt" 2>"$DIR/probe.txt"
  cat "$DIR/probe.txt"
  grep -q "output bell" "$DIR/probe.txt" || fail "a server that never answers was not passed over"
  # The connection gives up at 45 ms by our clock; far more means something blocked.
  us=$(sed -n 's/.*chosen in \([0-9]*\) us.*/\1/p' "$DIR/probe.txt")
  note "choice against a silent server took $((us / 1000)) ms"
  (( us <= 75000 )) || fail "choosing held the program for ${us} us"
fi

note "all passed"
