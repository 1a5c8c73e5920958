#!/usr/bin/env bash
# The bash completion script as bash runs it, with bash-completion loaded:
# the options --help names, every field name --print shows (of a generated
# party) after -s and after --get, the backup words after --backup=, and
# file names elsewhere. Fails when bash-completion is missing.
# Usage: completion_test.sh SCRIPT PROGRAM MAKE_PARTY
set -u
script=$1
program=$2
make_party=$3
helpers=/usr/share/bash-completion/bash_completion
[ -r "$helpers" ] || { echo "bash-completion is not installed ($helpers)"; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnethil-completion-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir saves && "$make_party" saves/party.sav && touch values.txt notes.txt || exit 1

# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$script" && declare -F _varnethil >/dev/null || { echo "$script defines no _varnethil"; exit 1; }
[ "$(complete -p varnethil 2>/dev/null)" = "complete -F _varnethil varnethil" ] || { echo "not bound to varnethil"; exit 1; }
fail=0

# Outside a real completion compopt refuses; what it would set is not
# checked here.
compopt() { :; }

# What the completion offers for the words of a command line, the last one
# being completed; the words split as readline splits them, "=" a word of
# its own but typed without blanks around it.
offered() {
  COMP_WORDS=(varnethil "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=varnethil
  local word previous=varnethil
  for word in "$@"; do
    if [ "$word" = "=" ] || [ "$previous" = "=" ]; then COMP_LINE+=$word; else COMP_LINE+=" $word"; fi
    previous=$word
  done
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _varnethil varnethil "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local what=$1 expected=$2 got=$3
  if [ "$got" != "$expected" ]; then
    echo "$what: expected (<), offered (>):"
    diff <(echo "$expected") <(echo "$got") | head -20
    fail=1
  fi
}

# Options: every option of the --help text, long and short.
in_help=$("$program" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--\?[A-Za-z][A-Za-z-]*' | sort -u)
got=$(offered - | grep -v '=$' | sort -u)
expect "options after -" "$in_help" "$got"
expect "--set-" "--set
--set-from" "$(offered --set)"
expect "--b" "--backup
--backup=" "$(offered --b)"

# Names: every name --print shows, each followed by its "=".
names=$("$program" -p saves | sed 's/=.*/=/' | sort)
[ "$(printf '%s\n' "$names" | wc -l)" -gt 200 ] || { echo "--print showed too few names"; fail=1; }
expect "names after -s" "$names" "$(offered -s '')"
expect "names after --set" "$names" "$(offered --set '')"
expect "names after --set=" "$names" "$(offered --set = '')"
expect "player.1.s" "player.1.sex=
player.1.strength=" "$(offered -b -s player.1.s)"
expect "spells.x" "spells.x-it=" "$(offered saves --set spells.x)"
# After --get a name is a pattern of its own: no "=" follows it.
expect "names after -g" "${names//=/}" "$(offered -g '')"
expect "names after --get=" "${names//=/}" "$(offered --get = '')"
expect "--get spells.x" "spells.x-it" "$(offered saves --get spells.x)"

# The backup words after --backup= only; none after -S.
expect "--backup=" "$(printf '%s\n' none off simple never existing nil numbered t | sort)" "$(offered --backup = '')"
expect "--backup=nu" "numbered" "$(offered --backup = nu)"
expect "--backup, a blank, then PATH" "notes.txt
saves
values.txt" "$(offered --backup '')"
expect "-S" "" "$(offered -S '')"

# Paths elsewhere: the operand and --set-from's FILE.
expect "operand" "saves" "$(offered -p sa)"
expect "--set-from" "values.txt" "$(offered --set-from v)"
expect "operand after --" "notes.txt" "$(offered -- n)"
exit $fail
