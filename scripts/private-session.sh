# Sourced by the scripts that start the programs on a virtual X server: a home, configuration,
# data and runtime folders of their own in a temporary folder ($work), so that the catalogue's
# alias and data never touch the user's; an empty drive map; Qt's X11 platform. Processes added
# to $pids are ended, and $work removed, when the script exits.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset PLATFORM_DB_ALIASES
: >"$work/drives.map"
export PLATFORM_DRIVE_MAP=$work/drives.map
export QT_QPA_PLATFORM=xcb
