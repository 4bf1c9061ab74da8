#!/usr/bin/env bash
# Waits for a visible window of a process on the X display and prints its id. Windows that come
# and go while it looks (a splash, a dialog closed at once, another program's menu) do not end the
# wait: a search that dies on a window that vanished under it is simply made again. When it gives
# up it says why: the process ended, or the time ran out, with the last search's own error.
#
#   scripts/wait-for-window.sh PID [SECONDS [NAME [KNOWN...]]]   (or source it: wait_for_window)
#
# SECONDS defaults to 60; with NAME only a window of exactly that caption counts, and windows whose
# ids are among KNOWN never do (a new window with the caption of one already open).

wait_for_window() {
  local pid=$1 limit=${2:-60} name=${3:-}
  local known=" ${*:4} "
  local started=$SECONDS errors ids id stat state last=""
  errors=$(mktemp)
  while :; do
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || stat=""
    state=${stat##*) }
    state=${state%% *}
    if [ -z "$stat" ] || [ "$state" = Z ] || [ "$state" = X ]; then
      echo "process $pid ended after $((SECONDS - started)) s, before it showed a window${name:+ named \"$name\"}" >&2
      rm -f "$errors"
      return 1
    fi
    if ids=$(xdotool search --onlyvisible --pid "$pid" 2>"$errors"); then
      for id in $ids; do
        [[ "$known" == *" $id "* ]] && continue
        if [ -z "$name" ] || [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$name" ]; then
          rm -f "$errors"
          echo "$id"
          return 0
        fi
      done
    fi
    [ -s "$errors" ] && last=$(tr '\n' ' ' <"$errors")
    if [ $((SECONDS - started)) -ge "$limit" ]; then
      echo "no window${name:+ named \"$name\"} of process $pid within $limit s${last:+ (the last failed search said: $last)}" >&2
      rm -f "$errors"
      return 1
    fi
    sleep 0.1
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  [ $# -ge 1 ] || { sed -n '7p' "$0" >&2; exit 2; }
  wait_for_window "$@"
fi
