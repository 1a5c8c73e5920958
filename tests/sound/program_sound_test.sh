#!/usr/bin/env bash
# The program's own tones through a private PulseAudio server with a null
# sink. The built program runs under tmux over a generated party.sav while
# the sink's monitor is recorded: it sounds its load tones, a refusal (PgDn
# in the menu) and, after a count is accepted, the tones of a save. Each
# recorded tone must be within 2 % of its pitch and 15 ms of its length, and
# the second tone of a load or a save must follow the first, never overlap
# it: between them the file is read, or written and flushed to disk, which
# may take a while on a busy machine (up to a second is allowed).
#
#   tests/sound/program_sound_test.sh [BUILD_DIR]     (default: build)
#
# Needs varnethil, make_party and tone_measure built in BUILD_DIR, and tmux.
# Installs the sound-tests packages of scripts/packages.txt when they are
# missing (as root, or through sudo).
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
PROGRAM=$BUILD/varnethil
MAKE_PARTY=$BUILD/make_party
MEASURE=$BUILD/tone_measure
RATE=48000
PITCH_TOLERANCE=0.02   # 2 %
LENGTH_TOLERANCE=15    # ms

fail() { echo "program_sound_test: FAIL: $*" >&2; exit 1; }
note() { echo "program_sound_test: $*"; }

for tool in "$PROGRAM" "$MAKE_PARTY" "$MEASURE"; do
  [[ -x $tool ]] || fail "build $(basename "$tool") in $BUILD first"
done
command -v tmux >/dev/null || fail "tmux is missing"

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_sound_tools

DIR=$(mktemp -d "${TMPDIR:-/tmp}/varnethil-program-sound.XXXXXX")
TMUX_NAME=varnethil-sound-$$
SERVER_PID=
RECORDER_PID=
cleanup() {
  tmux -L "$TMUX_NAME" kill-server 2>/dev/null || true
  for pid in $RECORDER_PID $SERVER_PID; do kill "$pid" 2>/dev/null || true; done
  for pid in $RECORDER_PID $SERVER_PID; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$DIR"
}
trap cleanup EXIT

# A world of our own: the server's runtime directory, its cookie and config,
# and nothing of the caller's sound setup.
mkdir -p "$DIR/pulse" "$DIR/work"
export HOME=$DIR XDG_RUNTIME_DIR=$DIR XDG_CONFIG_HOME=$DIR/config
unset PULSE_SERVER SSH_CONNECTION SSH_TTY VARNETHIL_SOUND DISPLAY WAYLAND_DISPLAY TMUX

pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$DIR/server.log" \
  -L "module-null-sink sink_name=probe rate=$RATE norewinds=1" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$DIR/pulse/native" </dev/null >/dev/null 2>&1 &
SERVER_PID=$!
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || fail "the private PulseAudio server did not start: $(cat "$DIR/server.log" 2>/dev/null)"

"$MAKE_PARTY" "$DIR/work/party.sav" >/dev/null

pane() { tmux -L "$TMUX_NAME" "$@"; }
# Waits up to 10 s for TEXT on the program's screen.
wait_for_text() {
  for _ in $(seq 200); do
    pane capture-pane -p -t main:0 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  pane capture-pane -p -t main:0 >&2 || true
  fail "the screen never showed \"$1\""
}
keys() { pane send-keys -t main:0 "$@"; }
# The program itself: the pane's shell's one child.
program_pid() {
  local shell
  shell=$(pane display -p -t main:0 '#{pane_pid}')
  awk '{print $1}' "/proc/$shell/task/$shell/children" 2>/dev/null
}
# Whether the program waits for a key with no time limit (ppoll with no
# timeout), from /proc/PID/syscall.
waits_for_a_key() { awk '$1 == 271 && $4 == "0x0" { found = 1 } END { exit !found }' "/proc/$1/syscall" 2>/dev/null; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
# Sends a key and waits until the program has acted on it, its tone
# included: it has slept again since the key (a voluntary switch) and waits
# for the next one with no time limit.
key_and_settle() {
  local pid before
  pid=$(program_pid)
  before=$(switches "$pid")
  keys "$1"
  for _ in $(seq 500); do
    (( $(switches "$pid") > before )) && waits_for_a_key "$pid" && return 0
    sleep 0.02
  done
  fail "the program never settled after $1"
}
# Waits until the program, with nothing sent, waits for a key.
settle() {
  local pid
  pid=$(program_pid)
  for _ in $(seq 500); do waits_for_a_key "$pid" && return 0; sleep 0.02; done
  fail "the program never came to wait for a key"
}

start_recording

# The program writes its exit status where the script can see it.
pane -f /dev/null new-session -d -x 80 -y 25 -s main -c "$DIR/work" \
  "env TERM=tmux-256color LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$DIR '$PROGRAM'; echo \$? > '$DIR/status'; sleep 60" \
  \; set -s escape-time 0
wait_for_text "Hit ENTER to select"              # load: alert, done
settle
# The menu drops keys typed ahead of its answer: one key at a time.
key_and_settle PageDown                          # refused: alert
key_and_settle Down; keys Enter                  # Edit Armour
wait_for_text "ESCape when done"
key_and_settle Enter                             # the untouched count, accepted: a change
keys Escape
wait_for_text "Hit ENTER to select"
key_and_settle End; keys Enter                   # Quit & Save
wait_for_text "Do you wish to save them?"
keys Enter                                       # the pre-filled Y: save's alert, done
for _ in $(seq 100); do [[ -s $DIR/status ]] && break; sleep 0.05; done
[[ -s $DIR/status ]] || fail "the program did not end after the save"
[[ $(cat "$DIR/status") == 0 ]] || fail "the program ended with status $(cat "$DIR/status")"
stop_recording

"$MEASURE" $RATE <"$DIR/recording.raw" >"$DIR/tones.txt"
note "tones measured (Hz, ms, start ms): $(tr '\n' ';' <"$DIR/tones.txt")"

ALERT_HZ=$(awk 'BEGIN { printf "%.2f", 1193180 / 238 }')
DONE_HZ=$(awk 'BEGIN { printf "%.2f", 1193180 / 477 }')
# What should have sounded, in order: pitch, length, and the earliest start
# counted from the tone before ("-" where the keys' timing decides it).
EXPECTED="$ALERT_HZ 200 - load: reading
$DONE_HZ 300 200 load: read
$ALERT_HZ 200 - refusal
$ALERT_HZ 200 - save: writing
$DONE_HZ 300 200 save: written"

[[ $(wc -l <"$DIR/tones.txt") -eq $(echo "$EXPECTED" | wc -l) ]] || {
  echo "$EXPECTED" | sed 's/^/  expected: /'
  fail "$(wc -l <"$DIR/tones.txt") tones recorded, not $(echo "$EXPECTED" | wc -l)"
}
paste -d' ' "$DIR/tones.txt" <(echo "$EXPECTED") | awk -v pt=$PITCH_TOLERANCE -v lt=$LENGTH_TOLERANCE '
  function abs(x) { return x < 0 ? -x : x }
  {
    hz = $1; ms = $2; start = $3; want_hz = $4; want_ms = $5; want_after = $6
    label = $7; for (i = 8; i <= NF; ++i) label = label " " $i
    dp = abs(hz - want_hz) / want_hz; dl = abs(ms - want_ms)
    after = start - previous
    order_ok = want_after == "-" || NR == 1 || (after >= want_after - lt && after <= want_after + 1000)
    ok = dp <= pt && dl <= lt && order_ok
    printf "  %-14s %7.1f Hz (want %.1f, off %.2f %%), %5.1f ms (want %d, off %.1f)", label, hz, want_hz, 100 * dp, ms, want_ms, dl
    if (want_after != "-") printf ", starts %.1f ms after the one before (want %d to %d)", after, want_after, want_after + 1000
    print ok ? "  ok" : "  WRONG"
    if (!ok) bad = 1
    previous = start
  }
  END { exit bad }' || fail "tones out of tolerance"

note "all passed"
