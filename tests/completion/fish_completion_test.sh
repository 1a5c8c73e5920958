#!/usr/bin/env bash
# The fish completion script as fish finds and runs it (a directory on
# fish_complete_path, loaded when varnethil is first completed), asked with
# complete -C (fish loads it only for a command on PATH, so the program is
# put on it): the options --help names, every field name --print shows (of
# a generated party) followed by "=" after -s and --set and bare after
# --get, the backup words after --backup=, and file names elsewhere. fish
# adds no blank after a completion that ends in "=". Fails when fish is missing.
# Usage: fish_completion_test.sh SCRIPT PROGRAM MAKE_PARTY
set -u
script=$1
program=$2
make_party=$3
command -v fish >/dev/null || { echo "fish is not installed"; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnethil-fish-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/completions" "$scratch/bin" "$scratch/work" "$scratch/work/saves" || exit 1
cp "$script" "$scratch/completions/varnethil.fish" && ln -s "$program" "$scratch/bin/varnethil" || exit 1
cd "$scratch/work" || exit 1
"$make_party" saves/party.sav && touch values.txt notes.txt || exit 1
fail=0

# What fish offers for the words typed after "varnethil ", without the
# descriptions, sorted.
offered() {
  # shellcheck disable=SC2016
  PATH=$scratch/bin:$PATH fish --no-config -c 'set fish_complete_path $argv[1] $fish_complete_path; complete -C "varnethil $argv[2]"' \
    "$scratch/completions" "$1" | cut -f1 | sort
}

expect() {
  local what=$1 expected=$2 got=$3
  if [ "$got" != "$expected" ]; then
    echo "$what: expected (<), offered (>):"
    diff <(echo "$expected") <(echo "$got") | head -20
    fail=1
  fi
}

# Options: every option of the --help text, long and short, and the
# "--backup=" of its optional argument.
in_help=$("$program" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--\?[A-Za-z][A-Za-z-]*' | sort -u)
expect "options after -" "$in_help" "$(offered - | grep -v '=$')"
expect "--b" "--backup
--backup=" "$(offered --b)"
expect "--set" "--set
--set-from" "$(offered --set)"

# Names: every name --print shows, each followed by its "=".
names=$("$program" -p saves | sed 's/=.*/=/' | sort)
[ "$(printf '%s\n' "$names" | wc -l)" -gt 200 ] || { echo "--print showed too few names"; fail=1; }
expect "names after -s" "$names" "$(offered '-s ')"
expect "names after --set" "$names" "$(offered '--set ')"
expect "names after --set=" "$(printf '%s\n' "$names" | sed 's/^/--set=/')" "$(offered '--set=')"
expect "player.1.s" "player.1.sex=
player.1.strength=" "$(offered '-b -s player.1.s')"
expect "-s joined to its name" "-sspells.x-it=" "$(offered 'saves -sspells.x')"
expect "a value" "" "$(offered '-s player.1.strength=4')"
# After --get a name is a pattern of its own: no "=" follows it.
expect "names after -g" "${names//=/}" "$(offered '-g ')"
expect "names after --get=" "$(printf '%s\n' "${names//=/}" | sed 's/^/--get=/')" "$(offered '--get=')"
expect "--get spells.x" "spells.x-it" "$(offered 'saves --get spells.x')"

# The backup words after --backup= only; none after -S.
expect "--backup=" "$(printf -- '--backup=%s\n' none off simple never existing nil numbered t | sort)" \
  "$(offered --backup=)"
expect "--backup=nu" "--backup=numbered" "$(offered --backup=nu)"
expect "--backup, a blank, then PATH" "notes.txt
saves/
values.txt" "$(offered '--backup ')"
expect "-S" "" "$(offered '-S ')"

# Paths elsewhere: the operand and --set-from's FILE.
expect "operand" "saves/" "$(offered '-p sa')"
expect "--set-from" "values.txt" "$(offered '--set-from v')"
expect "operand after --" "notes.txt" "$(offered '-- n')"
exit $fail
