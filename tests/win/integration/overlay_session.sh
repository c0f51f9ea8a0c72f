#!/usr/bin/env bash
# Pickwise.exe over a synthetic game screen with both panels open, the way a player sees it,
# the screen read through the capture client and the prefix's stand-in for the capture service:
# the ready line, then the analysis line with the number of followed items (as many as
# pickwise-scan finds in the same picture); a screenshot of
# the virtual screen with glowing frames exactly on those items in their collection colours
# and the status badge; the resource line of OVERLAY_DEBUG; the file an update left behind
# deleted; a second instance refused with its message box; and the tray's "Quitter" ending
# the program with exit code 0.
source "$(dirname "$0")/common.sh"

synth=$PICKWISE_HOST_BIN_DIR/pickwise-synth
check=$PICKWISE_HOST_BIN_DIR/pickwise-shotcheck
data_args=()
[[ -n "${PICKWISE_PACK_SOURCE:-}" ]] && data_args=(--data "$PICKWISE_PACK_SOURCE")
"$synth" --out "$work/screen.png" --truth "$work/truth.json" --panels both --seed 7 "${data_args[@]}" >/dev/null
followed=$("$check" --followed "$work/truth.json")
((followed > 0)) || fail "the synthetic screen shows no followed item"
scan_args=()
[[ -n "${PICKWISE_PACK_SOURCE:-}" ]] && scan_args=(--data "$PICKWISE_PACK_SOURCE")
scanned=$("$PICKWISE_HOST_BIN_DIR/pickwise-scan" "${scan_args[@]}" "$work/screen.png" |
  python3 -c 'import json, sys; print(len(json.loads(sys.stdin.readline())["detections"]))')
((scanned == followed)) || fail "pickwise-scan finds $scanned followed items, the truth $followed"

# The game screen as the desktop behind the overlay; the capture stand-in shows the same
# picture on its monitor.
show_screen "$work/screen.png"

# A copy of the program, with the old executable an update would have left beside it.
cp "$PICKWISE_EXE" "$work/Pickwise.exe"
echo "old build" >"$work/Pickwise.old.exe"

OVERLAY_DEBUG='' CAPTURE_STANDIN_PICTURE=$(win_path "$work/screen.png") CAPTURE_STANDIN_TRACE=$(win_path "$work/trace.txt") \
  wine_run "$work/Pickwise.exe" >"$work/out" 2>"$work/err" &
pickwise_pid=$!

wait_for_line "$work/out" "^overlay ready, screen 1920x1080\. Collections: .* \(or the tray icon\)\.$" 90
wait_for_line "$work/out" "^panels: " 90
# Diagnostic lines of the set-up may come before it.
grep -qF "overlay ready, screen 1920x1080." <(grep -v -e '^input hooks installed' -e '^SetWindowDisplayAffinity failed' \
  -e '^update check: ' -e '^capture source: ' -e '^capture border consent: ' "$work/out" | head -n1) || fail "the ready line does not come first"
expect_line "$work/out" "capture source: graphics capture"
# The border goes: consent asked before the session, the answer awaited, the property set.
expect_line "$work/out" "capture border consent: allowed"
expect_line "$work/trace.txt" "session started without the border"
analysis=$(grep -m1 '^panels: ' "$work/out")
[[ "$analysis" == "panels: container, bag, collection items: $followed ("* ]] ||
  fail "analysis line \"$analysis\", expected $scanned followed items, as pickwise-scan finds"
echo "ok: $analysis"
[[ ! -e "$work/Pickwise.old.exe" ]] || fail "Pickwise.old.exe was not deleted"
wait_for_line "$work/out" "^cpu [0-9]+\.[0-9] %, ram [0-9]+ MB$" 10
echo "ok: $(grep -m1 '^cpu ' "$work/out")"

# The analysis posts its refresh after printing; give the repaint a moment to reach the screen.
sleep 2
import -window root "$work/shot.png"
"$check" "$work/shot.png" "$work/truth.json" >"$work/check.txt" || { cat "$work/check.txt" >&2; fail "screenshot check"; }
tail -2 "$work/check.txt"

# A second instance: the message box, dismissed, then exit code 0.
status=0
wine_run "$work/Pickwise.exe" >"$work/second.out" 2>"$work/second.err" &
second_pid=$!
wine_run "$PICKWISE_HELPER" dismiss-box Pickwise >"$work/box.txt" || fail "no message box from the second instance"
wait "$second_pid" || status=$?
expect_exit 0 "$status" "second instance"
expected_box=$'Pickwise est déjà lancé.\nSon icône est près de l\'horloge (clic droit pour le menu).'
[[ "$(cat "$work/box.txt")" == "$expected_box" ]] || fail "message box text: $(cat "$work/box.txt")"
echo "ok: second instance refused with the message box, exit code 0"

# The first instance is unaffected; the tray menu's "Quitter" ends it.
kill -0 "$pickwise_pid" 2>/dev/null || fail "the first instance ended"
quit_through_tray "$pickwise_pid" "$work/err"
pickwise_pid=
