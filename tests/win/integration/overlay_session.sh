#!/usr/bin/env bash
# Pickwise.exe over a synthetic game screen with both panels open, the way a player sees it:
# the ready line, then the analysis line with the number of followed items; a screenshot of
# the virtual screen with glowing frames exactly on those items in their collection colours
# and the status badge; a second instance refused with its message box; and the tray's
# "Quitter" ending the program with exit code 0.
source "$(dirname "$0")/common.sh"

synth=$PICKWISE_HOST_BIN_DIR/pickwise-synth
check=$PICKWISE_HOST_BIN_DIR/pickwise-shotcheck
data_args=()
[[ -n "${PICKWISE_PACK_SOURCE:-}" ]] && data_args=(--data "$PICKWISE_PACK_SOURCE")
"$synth" --out "$work/screen.png" --truth "$work/truth.json" --panels both --seed 7 "${data_args[@]}" >/dev/null
followed=$("$check" --followed "$work/truth.json")
((followed > 0)) || fail "the synthetic screen shows no followed item"

# The game screen as the desktop behind the overlay; the replay source hands the same picture
# to the analysis.
display -window root "$work/screen.png" &
display_pid=$!
pickwise_pid=
cleanup() {
  [[ -n "$pickwise_pid" ]] && kill "$pickwise_pid" 2>/dev/null || true
  kill "$display_pid" 2>/dev/null || true
}
trap cleanup EXIT

OVERLAY_REPLAY=$(win_path "$work/screen.png") wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!

wait_for_line "$work/out" "^overlay ready, screen 1920x1080\. Collections: .* \(or the tray icon\)\.$" 90
wait_for_line "$work/out" "^panels: " 90
expect_line_prefix() {
  grep -qF -- "$2" <(sed -n "$1p" "$work/out") || { cat "$work/out" >&2; fail "line $1 is not \"$2…\""; }
}
expect_line_prefix 1 "overlay ready, screen 1920x1080."
expect_line_prefix 2 "panels: container, bag, collection items: $followed ("
echo "ok: $(sed -n 2p "$work/out")"

# The analysis posts its refresh after printing; give the repaint a moment to reach the screen.
sleep 2
import -window root "$work/shot.png"
"$check" "$work/shot.png" "$work/truth.json" >"$work/check.txt" || { cat "$work/check.txt" >&2; fail "screenshot check"; }
tail -2 "$work/check.txt"

# A second instance: the message box, dismissed, then exit code 0.
status=0
wine_run "$PICKWISE_EXE" >"$work/second.out" 2>"$work/second.err" &
second_pid=$!
wine_run "$PICKWISE_HELPER" dismiss-box Pickwise >"$work/box.txt" || fail "no message box from the second instance"
wait "$second_pid" || status=$?
expect_exit 0 "$status" "second instance"
expected_box=$'Pickwise est déjà lancé.\nSon icône est près de l\'horloge (clic droit pour le menu).'
[[ "$(cat "$work/box.txt")" == "$expected_box" ]] || fail "message box text: $(cat "$work/box.txt")"
echo "ok: second instance refused with the message box, exit code 0"

# The first instance is unaffected; the tray menu's "Quitter" ends it.
kill -0 "$pickwise_pid" 2>/dev/null || fail "the first instance ended"
wine_run "$PICKWISE_HELPER" command 103 || fail "could not reach the overlay window"
status=0
wait "$pickwise_pid" || status=$?
pickwise_pid=
expect_exit 0 "$status" "Pickwise.exe after Quitter"
[[ ! -s "$work/err" ]] || fail "unexpected standard error: $(cat "$work/err")"
echo "ok: quit with exit code 0"
