#!/usr/bin/env bash
# Idle CPU of Kavrino beside its baseline, measured from outside the processes in the same run:
# a bare Qt window with a focused text field (its caret blinks as the console's input line does),
# Kavrino's console alone, and Kavrino with its text editor open. Each is started afresh on a
# virtual screen of its own, left alone and read from /proc by scripts/measure-idle.sh; the three
# take turns, ROUNDS times (default 3), so that a busy moment of the machine falls on all alike;
# each measurement lasts SPAN seconds (default 20).
# Prints every measurement and each one's median.
#   scripts/bench-idle.sh [BUILD-DIR]     (default build-release; a Release build is the honest one)
set -euo pipefail

build=$(cd "${1:-build-release}" && pwd)
rounds=${ROUNDS:-3}
here=$(cd "$(dirname "$0")" && pwd)
kavrino="$build/kavrino/Kavrino"
bare="$build/bench/bare_qt_window"
for f in "$kavrino" "$bare"; do
  [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 1; }
done

# Each window is given the keyboard focus, so that a caret blinks in each as it would for a user;
# in the console "tekst" then opens the editor, whose text area takes the focus.
focus="xdotool windowfocus --sync \$('$here/wait-for-window.sh' \$IDLE_PID)"
open_editor="$focus type --delay 50 tekst && xdotool key Return"
span=${SPAN:-20}
declare -A shares
for round in $(seq "$rounds"); do
  for what in bare console editor; do
    case "$what" in
      bare) line=$("$here/measure-idle.sh" -s "$span" -c "$focus" "$bare" --text-field) ;;
      console) line=$("$here/measure-idle.sh" -s "$span" -c "$focus" "$kavrino") ;;
      editor) line=$("$here/measure-idle.sh" -s "$span" -c "$open_editor" "$kavrino") ;;
    esac
    echo "round $round, $what: $line"
    shares[$what]+="${line%%%*} "
  done
done
for what in bare console editor; do
  # shellcheck disable=SC2086 # one share a word
  median=$(printf '%s\n' ${shares[$what]} | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "median $what: $median% of one core"
done
