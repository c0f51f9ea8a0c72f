#!/usr/bin/env bash
# The capture client through the stand-in for the capture service, when the service takes the
# capture away: the monitor's capture item closes, later the Direct3D device is removed. Each
# time the capture keeper starts a new session (its OVERLAY_DEBUG lines) and the analysis line
# comes back with the same count. Frames come every 50 ms, so the faults strike early. The
# player refused capture without a border: the capture runs with it, and says so.
source "$(dirname "$0")/common.sh"

synthetic_screen

OVERLAY_DEBUG='' CAPTURE_STANDIN_PICTURE=$(win_path "$work/screen.png") CAPTURE_STANDIN_FRAME_MS=50 \
  CAPTURE_STANDIN_CLOSE_ITEM_AFTER=20 CAPTURE_STANDIN_REMOVE_DEVICE_AFTER=150 CAPTURE_STANDIN_BORDER_CONSENT=denied \
  CAPTURE_STANDIN_TRACE=$(win_path "$work/trace.txt") wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!

expected="panels: container, bag, collection items: $followed ("
wait_for_line "$work/out" "^panels: " 90
[[ "$(grep -m1 '^panels: ' "$work/out")" == "$expected"* ]] || fail "first analysis: $(grep -m1 '^panels: ' "$work/out")"

# The status line that follows the n-th "capture restarted" line.
analysis_after_restart() {
  awk -v n="$1" '/^capture restarted$/ { seen++ } seen == n && /^panels: / { print; exit }' "$work/out"
}
for n in 1 2; do
  wait_for_line "$work/out" "^capture restarted$" 30
  for ((i = 0; i < 100; i++)); do
    [[ $(grep -c '^capture restarted$' "$work/out") -ge $n && -n "$(analysis_after_restart $n)" ]] && break
    sleep 0.1
  done
  [[ "$(analysis_after_restart $n)" == "$expected"* ]] || { cat "$work/out" >&2; fail "no analysis line with $followed items after restart $n"; }
done
grep -qx "capture ended: the monitor's capture item closed; starting a new capture session" "$work/out" ||
  fail "no end line for the closed item"
grep -qE "^capture ended: the Direct3D device was lost: .*0x887A0005\)?; starting a new capture session$" "$work/out" ||
  fail "no end line for the removed device"
grep -qx "item closed" "$work/trace.txt" && grep -qx "device removed" "$work/trace.txt" || fail "the faults did not strike"
echo "ok: a new session after the item closed and after the device was removed, $followed items again each time"
expect_line "$work/out" "capture border consent: denied by the user"
[[ $(grep -c '^borderless capture access requested' "$work/trace.txt") == 1 ]] || fail "consent not asked exactly once"
[[ $(grep -c '^session started with the border$' "$work/trace.txt") == 3 ]] || fail "the border was not kept in the 3 sessions"
echo "ok: consent refused once, the border kept"

quit_through_tray "$pickwise_pid" "$work/err"
pickwise_pid=
