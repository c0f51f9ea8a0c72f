#!/usr/bin/env bash
# A start-up failure is shown to a player who has no console: the standard-error line, the same
# text in an error box (not with KELDAR_NO_BOX), exit code 1. A failed capture start leaves no
# tray icon behind while the box is up, and no input hooks were installed.
source "$(dirname "$0")/common.sh"

# Runs Pickwise.exe, expects the error box and puts its text in $work/NAME.box. With "tray", the
# tray icon's state while the box is up goes to $work/NAME.tray.
run_with_box() {
  local name=$1 tray=${2:-}
  local status=0
  wine_run "$PICKWISE_EXE" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  wine_run "$PICKWISE_HELPER" wait-box Pickwise >/dev/null || { kill "$pid"; fail "$name: no error box"; }
  if [[ -n "$tray" ]]; then
    wine_run "$PICKWISE_HELPER" tray-icon >"$work/$name.tray" || { kill "$pid"; fail "$name: no overlay window"; }
  fi
  wine_run "$PICKWISE_HELPER" dismiss-box Pickwise >"$work/$name.box" || { kill "$pid"; fail "$name: box not dismissed"; }
  wait "$pid" || status=$?
  expect_exit 1 "$status" "$name"
  local line
  line=$(cat "$work/$name.err")
  [[ "$line" == error:\ * ]] || fail "$name: standard error \"$line\""
  [[ "error: $(cat "$work/$name.box")" == "$line" ]] || fail "$name: box \"$(cat "$work/$name.box")\" for \"$line\""
}

# A typo in the player's own collections.json.
printf '{"items": ["a",]}' >"$work/home/collections.json"
run_with_box collections
grep -q '^error: collections.json' "$work/collections.err" || fail "collections: $(cat "$work/collections.err")"
echo "ok: $(cat "$work/collections.err") shown in an error box"

status=0
KELDAR_NO_BOX='' wine_run "$PICKWISE_EXE" >"$work/nobox.out" 2>"$work/nobox.err" || status=$?
expect_exit 1 "$status" "collections with KELDAR_NO_BOX"
cmp -s "$work/nobox.err" "$work/collections.err" || fail "KELDAR_NO_BOX: $(cat "$work/nobox.err")"
echo "ok: KELDAR_NO_BOX keeps only the standard-error line"
rm "$work/home/collections.json"

# Each start failure of the capture that the stand-in for the capture service can cause: the
# capture layer's text on standard error and in the box, no tray icon left while the box is up,
# no input hooks installed. Each row: the stand-in's setting, then the expected text.
capture_failures=(
  "CAPTURE_STANDIN_API=unsupported|The Graphics Capture API is not supported on this platform."
  "CAPTURE_STANDIN_API=absent|The Graphics Capture API is not supported on this platform."
  "CAPTURE_STANDIN_MISSING=IsCursorCaptureEnabled|Toggling cursor capture is not supported by the Graphics Capture API on this platform."
  "CAPTURE_STANDIN_MISSING=IsBorderRequired|Toggling the capture border is not supported by the Graphics Capture API on this platform."
  "CAPTURE_STANDIN_MISSING=MinUpdateInterval|Setting a minimum update interval is not supported by the Graphics Capture API on this platform."
  "CAPTURE_STANDIN_NO_HARDWARE=1|Failed to create DirectX device with the recommended feature levels"
  "CAPTURE_STANDIN_ITEM=fail|Failed to convert item to \`GraphicsCaptureItem\`"
)
n=0
for row in "${capture_failures[@]}"; do
  setting=${row%%|*}
  text=${row#*|}
  n=$((n + 1))
  (export "$setting" OVERLAY_DEBUG='' && run_with_box "capture$n" tray) || exit 1
  [[ "$(cat "$work/capture$n.err")" == "error: $text" ]] || fail "$setting: standard error \"$(cat "$work/capture$n.err")\""
  [[ "$(cat "$work/capture$n.tray" 2>/dev/null)" == "absent" ]] ||
    fail "$setting: the tray icon is still there while the box is up: $(cat "$work/capture$n.tray" 2>/dev/null)"
  ! grep -q '^input hooks installed' "$work/capture$n.out" || fail "$setting: input hooks installed before the capture started"
  echo "ok: $setting: \"$text\" in an error box, no tray icon, no input hooks"
done
