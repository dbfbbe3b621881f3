#!/usr/bin/env bash
# check-start-minimised.sh <source dir> <panel executable> <display number>
# While the panel looks for its unit, in a real X window, the title window stands alone: the main
# window is minimised (it asks to start iconic and stays so), and is restored only once the search
# ends. No unit is plugged here, so the search lasts its full 10 s.
RZ470_PRIVATE_RUNTIME=1
source "$1/scripts/common.sh"
PANEL="$2" SCREEN=":$3"
WORK="$(mktemp -d)"
PANEL_PID="" XVFB_PID=""
cleanup() {
    [ -z "$PANEL_PID" ] || kill -KILL "$PANEL_PID" 2>/dev/null || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

start_virtual_screen "$SCREEN"
export DISPLAY="$SCREEN"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir -p "$WORK/config" "$WORK/state" "$WORK/runtime"
chmod 700 "$WORK/runtime"
echo "units=0" >"$WORK/no-unit.conf"
XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" XDG_RUNTIME_DIR="$WORK/runtime" \
    RZ470_SIM_CONFIG="$WORK/no-unit.conf" "$PANEL" >"$WORK/panel.log" 2>&1 &
PANEL_PID=$!

# The window by its caption, once it exists.
main_window() {
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Kynex ORVANE\/RZ470 Control Panel".*/\1/p' | head -1 || true
}
window=""
for _ in $(seq 50); do
    window="$(main_window)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$WORK/panel.log" >&2; fail "no main window within 5 s"; }

# Qt settles the window's state in the first moments after showing it: look once those are past.
sleep 1.5
kill -0 "$PANEL_PID" 2>/dev/null || { cat "$WORK/panel.log" >&2; fail "the panel ended during the search"; }
hints="$(xprop -id "$window" WM_HINTS)"
echo "$hints" | grep -q 'Initial state is Iconic State' ||
    fail "the main window does not ask to start minimised while the title shows: $hints"
xwininfo -root -tree | grep -q '802x482' || fail "no title window while the panel looks for its unit"
echo "ok: the main window is minimised and the title window shown while the panel looks for its unit"
