# bash completion for artpack: its commands, then each command's options, their values and paths.
# Self-contained: it needs nothing of the bash-completion package's helpers.

_artpack_words() {  # WORDS...: the words that start with what is being completed
  mapfile -t COMPREPLY < <(compgen -W "$*" -- "$cur")
}

_artpack_speeds() {  # the line speeds, slowest first as a modem's menu gives them, not sorted as text
  compopt -o nosort 2>/dev/null
  _artpack_words 300 1200 2400 4800 9600 14400 19200 28800 38400 57600 115200
}

_artpack_paths() {  # [-d]: files and folders, or folders only
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen "${1:--f}" -- "$cur")
}

_artpack() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="viewer intro advert play render"
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    _artpack_words "$commands" help --help --version
    return
  fi
  case ${COMP_WORDS[1]} in
    help)
      [ "$COMP_CWORD" -eq 2 ] && _artpack_words "$commands"
      ;;
    viewer | intro | advert)
      [ "$COMP_CWORD" -eq 2 ] && _artpack_words --help --version --no-sound
      ;;
    play)
      case $prev in
        --baud)
          _artpack_speeds
          return
          ;;
      esac
      if [[ $cur == -* ]]; then
        _artpack_words --baud --no-sound --dos --help --version
      else
        _artpack_paths
      fi
      ;;
    render)
      case $prev in
        --program)
          _artpack_words "viewer intro advert play"
          return
          ;;
        --out-dir) _artpack_paths -d && return ;;
        --out | -o | --record | --files-from) _artpack_paths && return ;;
        --letter-spacing)
          _artpack_words 8 9
          return
          ;;
        --baud)
          _artpack_speeds
          return
          ;;
        --keys | --hold | --scale | --fps | --columns | --font | --jobs | -j | --thumbnail) return ;;
      esac
      if [[ $cur == -* ]]; then
        _artpack_words --out -o --out-dir --info --json --screen --blink-off --verbose --columns --ice \
          --blink --font --letter-spacing --aspect --square --dos --program --keys --record --hold --scale \
          --fps --baud --recursive -r --files-from --null -0 --jobs -j --thumbnail --index --smallest \
          --hints --help --version
      else
        _artpack_paths
      fi
      ;;
  esac
}

complete -F _artpack artpack
