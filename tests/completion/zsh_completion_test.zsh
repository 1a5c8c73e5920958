#!/usr/bin/env zsh
# The zsh completion script as an interactive zsh runs it, found through
# fpath by compinit: the options --help names, every field name --print
# shows (of a generated party) followed by "=" and no blank after -s and
# --set and by a blank after --get, the backup words after --backup=, and
# file names elsewhere. The shell runs on a pseudo-terminal (zsh/zpty);
# each case types its words and a Tab, then a key whose widget writes the
# line as completion left it.
# What completion offered is what reached compadd, recorded by a wrapper.
# Usage: zsh_completion_test.zsh SCRIPT PROGRAM MAKE_PARTY
emulate -L zsh
setopt err_return pipe_fail
script=$1
program=$2
make_party=$3
zmodload zsh/zpty || { print "zsh/zpty is not available"; exit 1 }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnethil-zsh-XXXXXX")
trap 'zpty -d shell 2>/dev/null; rm -rf $scratch' EXIT
mkdir $scratch/functions $scratch/work $scratch/work/saves
cp $script $scratch/functions/_varnethil
$make_party $scratch/work/saves/party.sav
touch $scratch/work/values.txt $scratch/work/notes.txt
results=$scratch/results
cd $scratch/work
unsetopt err_return

# The shell under test: no user's files, no listing or menu that waits for
# a key. The wrapper leaves alone the calls that only ask what would match.
cat >$scratch/.zshrc <<EOF
PS1='> ' RPS1=''
unsetopt auto_list auto_menu beep list_beep
bindkey -e
fpath=($scratch/functions \$fpath)
autoload -Uz compinit && compinit -u -d $scratch/zcompdump
compadd() {
  if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then builtin compadd "\$@"; return; fi
  local -a hits
  builtin compadd -O hits "\$@"
  (( \$#hits )) && print -rl -- \$hits >>$results
  builtin compadd "\$@"
}
varnethil_report() { print -r -- "LINE:\$BUFFER|" >>$results; print -r -- "-- done" >>$results; BUFFER= }
zle -N varnethil_report
bindkey '^Xr' varnethil_report
cd $scratch/work
EOF
export ZDOTDIR=$scratch TERM=xterm
zpty shell zsh -i || { print "zsh did not start on a pseudo-terminal"; exit 1 }

# Types the line and a Tab, then waits (up to 10 s) for the line to be
# reported; what reaches the pseudo-terminal is read and dropped, so the
# shell never blocks on a full one.
complete_line() {
  : >$results
  zpty -w -n shell "$1"$'\t\C-xr'
  local i chunk
  for (( i = 0; i < 200; i++ )); do
    while zpty -rt shell chunk 2>/dev/null; do :; done
    grep -q -- '^-- done$' $results && return 0
    sleep 0.05
  done
  print "no answer from zsh for: $1"
  return 1
}

# What completion offered for the words, one a line, sorted.
offered() {
  complete_line "varnethil $1" || return
  grep -v -e '^-- done$' -e '^LINE:' $results | sort -u
}

# The line after the Tab, with a "|" at its end to show a blank before it.
completed() {
  complete_line "varnethil $1" || return
  sed -n 's/^LINE:varnethil //p' $results
}

fail=0
expect() {
  local what=$1 expected=$2 got=$3
  if [[ $got != "$expected" ]]; then
    print -r -- "$what: expected (<), offered (>):"
    diff <(print -r -- "$expected") <(print -r -- "$got") | head -20
    fail=1
  fi
}

# Options: every option of the --help text, long and short.
in_help=$($program --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--\?[A-Za-z][A-Za-z-]*' | sort -u)
expect "options after -" "$in_help" "$(offered -)"
expect "--set" "--set
--set-from" "$(offered --set)"
expect "--set-f" "--set-from=|" "$(completed --set-f)"

# Names: every name --print shows; a completed name takes its "=" and no
# blank, and the value after it is the user's own.
names=$($program -p saves | sed 's/=.*//' | sort)
(( $(print -r -- "$names" | wc -l) > 200 )) || { print "--print showed too few names"; fail=1 }
expect "names after -s" "$names" "$(offered '-s ')"
expect "names after --set" "$names" "$(offered '--set ')"
expect "names after --set=" "$names" "$(offered '--set=')"
expect "player.1.s" "player.1.sex
player.1.strength" "$(offered '-b -s player.1.s')"
expect "-s player.1.str" "-s player.1.strength=|" "$(completed '-s player.1.str')"
expect "--set=spells.x" "saves --set=spells.x-it=|" "$(completed 'saves --set=spells.x')"
expect "-s joined to its name" "-bsweapons.magic-sword=|" "$(completed '-bsweapons.magic-sw')"
expect "a value" "" "$(offered '-s player.1.strength=')"
# After --get a name is a pattern of its own: a blank follows it, no "=".
expect "names after -g" "$names" "$(offered '-g ')"
expect "names after --get=" "$names" "$(offered '--get=')"
expect "--get spells.x" "saves --get spells.x-it |" "$(completed 'saves --get spells.x')"

# The backup words after --backup= only; none after -S.
expect "--backup=" "$(print -l none off simple never existing nil numbered t | sort)" "$(offered --backup=)"
expect "--backup=nu" "--backup=numbered |" "$(completed --backup=nu)"
expect "--backup, a blank, then PATH" "notes.txt
saves
values.txt" "$(offered '--backup ')"
expect "-S" "" "$(offered '-S ')"

# Paths elsewhere: the operand and --set-from's FILE.
expect "operand" "saves" "$(offered '-p sa')"
expect "--set-from" "values.txt" "$(offered '--set-from v')"
expect "operand after --" "notes.txt" "$(offered '-- n')"
exit $fail
