#!/usr/bin/env bash
# Completes a command line as bash does when Tab is pressed at its end, with the
# completion script given and bash-completion's helpers:
#   complete_line.bash SCRIPT FOLDER LINE
# FOLDER is the current directory. Prints each candidate on a line, then "nospace" when
# the completion asked for no blank after it. The words are split as readline splits
# them: at blanks, and each run of = and : a word of its own.
set -u
source /usr/share/bash-completion/bash_completion
source "$1"
cd "$2" || exit 1
line=$3

options=""
compopt() { options+=" $*"; }

words=()
rest=$line
while [[ -n $rest ]]; do
  if [[ $rest =~ ^\ + ]]; then
    rest=${rest:${#BASH_REMATCH[0]}}
    [[ -z $rest ]] && words+=("")
    continue
  fi
  if [[ $rest =~ ^[=:]+ ]] || [[ $rest =~ ^[^\ =:]+ ]]; then
    words+=("${BASH_REMATCH[0]}")
    rest=${rest:${#BASH_REMATCH[0]}}
  fi
done
COMP_WORDS=("${words[@]}")
COMP_CWORD=$((${#words[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
COMPREPLY=()

"$(complete -p taviro | sed -n 's/.*-F \([^ ]*\) .*/\1/p')"
printf '%s\n' "${COMPREPLY[@]}"
[[ $options == *"-o nospace"* ]] && echo nospace
exit 0
