#!/usr/bin/env bash
# Starts both programs installed under PREFIX the way the desktop's menu does, from the Exec lines
# of their menu entries, under Xvfb, and checks that each runs from PREFIX with the files installed
# beside it: Kavrino plays a sound through its media module in PREFIX/lib/ and opens the print
# dialog through its printing module there, and ztr_search shows the help file in
# PREFIX/share/ztr_search/ from its menu "Pomoc" > "Pomoc".
#   scripts/check-installed-programs.sh PREFIX
set -euo pipefail

if [ "${1:-}" != --under-x ]; then
  [ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
  # -noreset: the server must not reset between the programs, when no client is connected.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --under-x "$1"
fi
prefix=$(realpath "$2")
# shellcheck source=scripts/wait-for-window.sh
source "$(dirname "$0")/wait-for-window.sh"

# shellcheck source=scripts/private-session.sh
source "$(dirname "$0")/private-session.sh"
# The menu finds a bare Exec name on the PATH; the prefix's programs come first, as /usr/bin does.
export PATH="$prefix/bin:$PATH"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the Exec line of menu entry $1 and waits for its window; sets pid and window.
start_from_menu_entry() {
  local entry=$prefix/share/applications/$1.desktop command
  command=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
  [ -n "$command" ] || fail "$entry has no Exec line"
  # Field codes stand for files the menu would pass; it passes none here.
  read -ra command <<<"${command//%[fFuUik]/}"
  "${command[@]}" &
  pid=$!
  pids+=("$pid")
  window=$(wait_for_window "$pid" 60) || fail "${command[0]} from $entry showed no window (see above)"
  local executable
  executable=$(readlink "/proc/$pid/exe")
  case "$executable" in
  "$prefix"/bin/*) echo "$1: ${command[*]} runs $executable, window $window" ;;
  *) fail "$entry starts $executable, not a program under $prefix" ;;
  esac
  xdotool windowfocus --sync "$window"
}

# Waits up to 30 s for process $1 to load Kavrino's module $2 (a file name) from the prefix, and
# prints its path.
wait_for_module() {
  local module
  for _ in $(seq 150); do
    [ -e "/proc/$1/maps" ] || { echo "process $1 ended before it loaded $2" >&2; return 1; }
    module=$(awk -v lib="$prefix/lib/" -v name="/kavrino/$2" \
      'index($6, lib) == 1 && substr($6, length($6) - length(name) + 1) == name { print $6; exit }' "/proc/$1/maps")
    [ -n "$module" ] && { echo "$module"; return 0; }
    sleep 0.2
  done
  return 1
}

# Kavrino: "grajplik" and a wave file load the media module.
start_from_menu_entry invalid.kavrino.Kavrino
sound=$work/silence.wav
printf 'RIFF\x64\x06\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\x40\x06\x00\x00' >"$sound"
head -c 1600 /dev/zero | tr '\0' '\200' >>"$sound"
xdotool type --delay 10 grajplik && xdotool key Return
xdotool type --delay 10 "$sound" && xdotool key Return
module=$(wait_for_module "$pid" libplatform_qtmedia.so) ||
  fail "Kavrino did not load its media module from $prefix/lib/ to play a sound"
echo "Kavrino: played a sound through $module"
# Started again for the printing module: a computer with no sound device answers the sound with a
# message, and Kavrino then waits for another file to play.
kill "$pid"
start_from_menu_entry invalid.kavrino.Kavrino
# "drukuj" opens the print dialog through the printing module; Escape closes it unused.
xdotool type --delay 10 drukuj && xdotool key Return
module=$(wait_for_module "$pid" libplatform_qtprint.so) ||
  fail "Kavrino did not load its printing module from $prefix/lib/ to print"
echo "Kavrino: opened the print dialog through $module"
xdotool key Escape
kill "$pid"

# ztr_search: its help window takes its caption from the installed help file's title.
start_from_menu_entry invalid.kavrino.ztr_search
help_file="$prefix/share/ztr_search/Zintra Search.hlp"
title=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$help_file")
[ -n "$title" ] || fail "$help_file has no title"
# A click opens the menu bar's first menu, "Plik"; Right moves to "Pomoc" with its first item,
# "Pomoc", chosen, and Return takes it.
xdotool mousemove --window "$window" 15 10 click 1
xdotool key Right Return
wait_for_window "$pid" 30 "$title" >/dev/null || fail "ztr_search showed no help window titled \"$title\""
echo "ztr_search: showed $help_file"
kill "$pid"
