# bash completion for taviro: options, their values, and DISK arguments (files and
# folders). Installed as share/bash-completion/completions/taviro; uses bash-completion's
# helpers (_init_completion, _filedir).

# The options, one line each: the long name, the letter (or -), and what the value is:
#   none                no value
#   destination         [FORMAT:]TARGET of the printer: raw:, text:, pdf:, then a file
#   files EXT|EXT...    a file with one of these extensions, or a folder
#   words WORD...       one of the words, as they are typed
#   list WORD...        words separated by commas: the one after the last comma
#   text                a value of the user's own: nothing to complete
_taviro_option_table='
--printer    -p  destination
--export     -   files xlsx|csv
--separator  -   words , \; $'"'"'\t'"'"'
--no-bom     -   none
--run        -   none
--tables     -   list T A B C D E F all
--cards      -   none
--charts     -   list T:vitesse T:eff.pond. A:vitesse A:score B:vitesse C:vitesse C:erreurs D:pourcentage E:score F:vitesse all
--students   -   words all sample
--student    -   text
--sample     -   none
--sex        -   words M F
--born       -   text
--csp        -   text
--level      -   text
--filter     -   words 2 3 4 5 6 7 8 9 10 11 12 13
--scale      -   words T:vitesse=auto T:eff.pond.=auto A:vitesse=auto A:score=auto B:vitesse=auto C:vitesse=auto C:erreurs=auto D:pourcentage=auto E:score=auto F:vitesse=auto
--config     -   files conf
--no-config  -   none
--help       -h  none
--version    -V  none
'

# The kind and arguments of an option's value, from its long name or its letter.
_taviro_value_kind() {
  local name letter kind rest
  while read -r name letter kind rest; do
    [[ -n $name ]] || continue
    if [[ $1 == "$name" || ($letter != - && $1 == "$letter") ]]; then
      printf '%s %s\n' "$kind" "$rest"
      return 0
    fi
  done <<<"$_taviro_option_table"
  return 1
}

# The long options as they are completed: "--name=" when they take a value.
_taviro_long_options() {
  local name letter kind rest
  while read -r name letter kind rest; do
    [[ -n $name ]] || continue
    if [[ $kind == none ]]; then
      printf '%s\n' "$name"
    else
      printf '%s=\n' "$name"
    fi
  done <<<"$_taviro_option_table"
}

# Completes $cur as a printer destination.
_taviro_destination() {
  if [[ $cur == *:* ]]; then
    # After the format: a file (|COMMAND is the user's own).
    cur=${cur#*:}
    _filedir
    __ltrim_colon_completions "$cur"
    return
  fi
  local formats
  formats=$(compgen -W 'raw: text: pdf:' -- "$cur")
  if [[ -n $formats ]]; then
    mapfile -t COMPREPLY <<<"$formats"
    compopt -o nospace
  else
    # A file alone is the raw format's.
    _filedir
  fi
}

# Completes $cur as one of the words (compared as they are typed).
_taviro_words() {
  local word
  COMPREPLY=()
  for word in "$@"; do
    [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
  done
}

# Completes the item of $cur after its last comma as one of the words; the items before
# it stay as they are.
_taviro_list() {
  local before='' word
  [[ $cur == *,* ]] && before=${cur%,*},
  COMPREPLY=()
  for word in "$@"; do
    [[ $before$word == "$cur"* ]] && COMPREPLY+=("$before$word")
  done
  # More items may follow.
  [[ ${#COMPREPLY[@]} -gt 0 ]] && compopt -o nospace
}

# Completes $cur as the value of an option of this kind.
_taviro_value() {
  local kind=$1
  shift
  case $kind in
    destination) _taviro_destination ;;
    files) _filedir "$1" ;;
    words) _taviro_words "$@" ;;
    list) _taviro_list "$@" ;;
    text) COMPREPLY=() ;;
  esac
}

_taviro() {
  local cur prev words cword split
  _init_completion -s -n : || return

  local i
  for ((i = 1; i < cword; i++)); do
    # After --, only DISKs.
    if [[ ${words[i]} == -- ]]; then
      _filedir
      return
    fi
  done

  local value
  if [[ $prev == -* ]] && value=$(_taviro_value_kind "$prev") && [[ $value != none* ]]; then
    local -a kind_and_arguments
    read -ra kind_and_arguments <<<"$value"
    _taviro_value "${kind_and_arguments[@]}"
    return
  fi
  $split && return

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_taviro_long_options)" -- "$cur")
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
    return
  fi
  _filedir
}
complete -F _taviro taviro
