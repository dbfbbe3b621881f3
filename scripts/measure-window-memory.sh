#!/usr/bin/env bash
# Peak resident memory (VmHWM) of the panel in a real X window, idle on the simulated unit, against
# an empty Qt dialog of the same size (rz470-empty-dialog, a plain Qt Widgets program), both on one
# virtual screen, side by side in each run: the empty dialog, then the panel, each read once shown
# and idle for the same time.
#
#   bash scripts/measure-window-memory.sh [runs]      (5 runs unless given)
#
# RZ470_XVFB_DISPLAY picks the display number (default 78); QT_SCALE_FACTOR=2 measures at device
# pixel ratio 2; RZ470_IDLE_SECONDS is how long the panel runs on its unit before it is read
# (default 3); RZ470_BIN_DIR measures the programs in that folder instead of building them (to
# compare two builds); RZ470_WINDOW_MANAGER names a window manager to run on the virtual screen
# first, as a desktop would (openbox, say: a window asked to start minimised then stays so, which
# with no window manager it cannot). Prints each run and the median ratio with the least and most.
RZ470_PRIVATE_RUNTIME=1
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

RUNS="${1:-5}"
IDLE_SECONDS="${RZ470_IDLE_SECONDS:-3}"
SCREEN=":${RZ470_XVFB_DISPLAY:-78}"
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || fail "runs must be a positive number, not $RUNS"

if [ -n "${RZ470_BIN_DIR:-}" ]; then
    BIN="$RZ470_BIN_DIR"
else
    step "Build"
    configure_and_build -DRZ470_BENCHMARKS=ON -- rz470-control-panel rz470-empty-dialog rz470-ctl RZ470
    BIN="$BUILD_DIR/bin"
fi

WORK="$(mktemp -d)"
start_virtual_screen "$SCREEN"
PANEL_PID=""
cleanup() {
    [ -z "$PANEL_PID" ] || kill -KILL "$PANEL_PID" 2>/dev/null || true
    [ -z "${WM_PID:-}" ] || kill "$WM_PID" 2>/dev/null || true
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY="$SCREEN"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
WM_PID=""
if [ -n "${RZ470_WINDOW_MANAGER:-}" ]; then
    command -v "$RZ470_WINDOW_MANAGER" >/dev/null || fail "no window manager $RZ470_WINDOW_MANAGER here"
    "$RZ470_WINDOW_MANAGER" >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
    kill -0 "$WM_PID" 2>/dev/null || fail "$RZ470_WINDOW_MANAGER ended at start"
fi

peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$1/status"; }

# The panel in folders of its own each run, so no stored state or running panel of the user's
# takes part; read once it has answered a status with its unit and polled for the idle time. Leaves
# the reading in PEAK.
panel_peak() {
    local run="$WORK/run$1"
    mkdir -p "$run/config" "$run/state" "$run/runtime"
    chmod 700 "$run/runtime"
    export XDG_CONFIG_HOME="$run/config" XDG_STATE_HOME="$run/state" XDG_RUNTIME_DIR="$run/runtime"
    "$BIN/rz470-control-panel" >"$run/panel.log" 2>&1 &
    PANEL_PID=$!
    local tries
    for tries in $(seq 100); do
        kill -0 "$PANEL_PID" 2>/dev/null || { cat "$run/panel.log" >&2; fail "the panel ended at start"; }
        "$BIN/rz470-ctl" status 2>/dev/null | grep -q '^unit: model' && break
        sleep 0.2
    done
    [ "$tries" -lt 100 ] || fail "the panel found no unit within 20 s"
    sleep "$IDLE_SECONDS"
    PEAK="$(peak_kb "$PANEL_PID")"
    kill -KILL "$PANEL_PID"
    wait "$PANEL_PID" 2>/dev/null || true
    PANEL_PID=""
}

# The empty dialog, read by itself once it has been painted and idled as long as the panel does,
# in PEAK.
empty_peak() {
    PEAK="$("$BIN/rz470-empty-dialog" "$((IDLE_SECONDS * 1000))")" || fail "the empty dialog did not show"
    [[ "$PEAK" =~ ^[0-9]+$ ]] || fail "the empty dialog printed no reading"
}

step "Peak resident memory on $SCREEN${QT_SCALE_FACTOR:+ at scale factor $QT_SCALE_FACTOR}${RZ470_WINDOW_MANAGER:+ under $RZ470_WINDOW_MANAGER}, $RUNS runs"
ratios=()
for run in $(seq "$RUNS"); do
    empty_peak
    empty="$PEAK"
    panel_peak "$run"
    panel="$PEAK"
    ratio="$(awk -v p="$panel" -v e="$empty" 'BEGIN { printf "%.3f", p / e }')"
    ratios+=("$ratio")
    printf 'run %d: panel %d kB, empty dialog %d kB, %s x\n' "$run" "$panel" "$empty" "$ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '
    { r[NR] = $1 }
    END { printf "median %.2f x (%.2f-%.2f)\n", (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2), r[1], r[NR] }'
