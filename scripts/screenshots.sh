#!/usr/bin/env bash
# Takes a picture of every window of both programs, with openbox drawing their frames, on a
# virtual screen at each scale asked for: what a user sees, Qt's own dialogs included, to be
# looked at for cut or overlapping texts and for English.
#   scripts/screenshots.sh BUILD-DIR OUT-DIR [PERCENT...]     (default: 100 200)
# The screen is 1280×1024 at 100 % and grows with the scale. Pictures are OUT-DIR/<percent>/*.png.
set -euo pipefail

if [ "${1:-}" != --under-x ]; then
  [ $# -ge 2 ] || { sed -n '5p' "$0" >&2; exit 2; }
  build=$(realpath "$1")
  out=$(realpath -m "$2")
  shift 2
  percents=("$@")
  [ ${#percents[@]} -gt 0 ] || percents=(100 200)
  for percent in "${percents[@]}"; do
    size="$((1280 * percent / 100))x$((1024 * percent / 100))x24"
    mkdir -p "$out/$percent"
    "$(dirname "$0")/with-xvfb.sh" -s "-screen 0 $size" bash "$0" --under-x "$build" "$out/$percent" "$percent"
  done
  exit 0
fi
build=$2
out=$3
percent=$4
# shellcheck source=scripts/wait-for-window.sh
source "$(dirname "$0")/wait-for-window.sh"

# shellcheck source=scripts/private-session.sh
source "$(dirname "$0")/private-session.sh"
export QT_SCALE_FACTOR=$(awk -v p="$percent" 'BEGIN { print p / 100 }')
# The desktop's language is English: the programs speak Polish all the same.
export LANG=C.UTF-8 LANGUAGE=en

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The picture of window $1 with its frame, as $2.png; a window that is not there is reported.
shoot() {
  sleep 0.7
  if [ -z "$1" ] || ! import -frame -window "$1" "$out/$2.png" 2>/dev/null; then
    echo "no window for $2" >&2
    return 0
  fi
  echo "$out/$2.png"
}

# The window that has the focus, or nothing.
active() {
  xdotool getactivewindow 2>/dev/null || true
}

# Types $2 into the focused window of process $1 and presses Enter.
command_line() {
  xdotool type --delay 30 "$1"
  xdotool key Return
}

# Waits for a new window named $2 of process $1 (none of the ids after it) and prints its id.
new_window() {
  local pid=$1 name=$2
  shift 2
  wait_for_window "$pid" 30 "$name" "$@"
}

# Kavrino: the console, then each window a command opens, each closed again with Escape or its
# own button.
"$build/kavrino/Kavrino" &
kavrino=$!
pids+=("$kavrino")
main=$(wait_for_window "$kavrino" 60)
sleep 1
xdotool windowactivate --sync "$main"
command_line "pisz"
command_line "Witaj w Kavrino! Zażółć gęślą jaźń."
shoot "$main" kavrino-console
command_line "spis"
reference=$(new_window "$kavrino" "Spis procedur")
xdotool type --delay 30 "czyśćtekstczasowo"
shoot "$reference" kavrino-command-reference
xdotool key Tab Down
sleep 1
shoot "$(active)" kavrino-reference-message
xdotool key Return
xdotool windowactivate --sync "$main"
command_line "tekst"
editor=$(new_window "$kavrino" "Edytor tekstu dla Kavrino")
xdotool type --delay 20 "Zażółć gęślą jaźń"
shoot "$editor" kavrino-text-editor
xdotool mousemove --window "$editor" 15 8 click 1
sleep 0.7
import -window root "$out/kavrino-editor-menu.png"
echo "$out/kavrino-editor-menu.png"
xdotool key Escape
xdotool windowactivate --sync "$editor"
xdotool mousemove --window "$editor" 40 200 click 1
xdotool key Tab Tab
xdotool key Return
sleep 1.5
shoot "$(active)" kavrino-font-dialog
xdotool key Escape
xdotool windowactivate --sync "$main"
command_line "QW"
sleep 1
shoot "$(active)" kavrino-about-box
xdotool key Return
xdotool windowactivate --sync "$main"
command_line "tło"
sleep 1.5
shoot "$(active)" kavrino-colour-dialog
xdotool key Escape
xdotool windowactivate --sync "$main"
command_line "ładek"
sleep 1.5
shoot "$(active)" kavrino-open-picture-dialog
xdotool key Escape
xdotool windowactivate --sync "$main"
command_line "drukuj"
sleep 2
shoot "$(active)" kavrino-print-dialog
xdotool key Escape
sleep 1
printing=$(wait_for_window "$kavrino" 5 "Trwa drukowanie..." || true)
[ -n "$printing" ] && shoot "$printing" kavrino-print-progress
xdotool windowactivate --sync "$main"
# The input line's own menu, opened with the keyboard.
xdotool key Menu
sleep 0.7
import -window root "$out/kavrino-field-menu.png"
echo "$out/kavrino-field-menu.png"
xdotool key Escape
kill "$kavrino"

# ztr_search: the search window in both modes, each window of its menu, and a message.
"$build/ztr_search/ztr_search" &
ztr=$!
pids+=("$ztr")
search=$(wait_for_window "$ztr" 60 "Zintra Search")
sleep 1
xdotool windowactivate --sync "$search"
shoot "$search" ztr-search
# The second item of "Operacja", then the first again.
xdotool mousemove --window "$search" $((270 * percent / 100)) $((48 * percent / 100)) click 1
shoot "$search" ztr-disc-view
xdotool mousemove --window "$search" $((30 * percent / 100)) $((48 * percent / 100)) click 1
# The menu bar's "Plik" and "Pomoc" by the mouse; their items by the keyboard (the first Down
# marks the first item).
menu_item() {
  xdotool windowactivate --sync "$search"
  xdotool mousemove --window "$search" "$1" 10 click 1
  sleep 0.5
  shift
  xdotool key "$@"
  sleep 1.5
}
# A window's own "Zamknij" button at ($2, $3) in the layout, in pixels of the scale.
press_at() {
  [ -n "$1" ] && [ "$1" != "$search" ] || return 0
  xdotool mousemove --window "$1" $(($2 * percent / 100)) $(($3 * percent / 100)) click 1
  sleep 1
}
menu_item 15 Down Return
window=$(active)
shoot "$window" ztr-add-disc
press_at "$window" 437 310
menu_item 15 Down Down Return
window=$(active)
shoot "$window" ztr-add-full-game
# "Dodaj" with the fields empty: the first check's message.
press_at "$window" 47 272
shoot "$(active)" ztr-message
xdotool key Return
sleep 0.5
press_at "$window" 317 272
menu_item 50 Down Down Return
shoot "$(active)" ztr-info
xdotool key Return
kill "$ztr"
