#!/usr/bin/env bash
# The hotkey settings dialog of Pickwise.exe on a display scaled to 200 % (Wine's LogPixels
# at 192): laid out at that scale, every control inside the dialog's client area. The
# setting goes back as the test ends, whatever way it ends.
source "$(dirname "$0")/common.sh"

"$PICKWISE_HOST_BIN_DIR/pickwise-synth" --out "$work/screen.png" --panels none >/dev/null

# Where Wine keeps the display's DPI.
fonts_key='HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'
had_dpi=$(wine_run reg query "$fonts_key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '/LogPixels/ { print $3 }' || true)
restore_dpi() {
  [[ -n "$pickwise_pid" ]] && kill "$pickwise_pid" 2>/dev/null || true
  if [[ -n "$had_dpi" ]]; then
    wine_run reg add "$fonts_key" /v LogPixels /t REG_DWORD /d "$((had_dpi))" /f >/dev/null 2>&1 || true
  else
    wine_run reg delete "$fonts_key" /v LogPixels /f >/dev/null 2>&1 || true
  fi
  # Wine's desktop process, started meanwhile, would keep 200 % for the tests that follow.
  stop_wine
}
pickwise_pid=
trap restore_dpi EXIT
wine_run reg add "$fonts_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null || fail "cannot set LogPixels"

helper() { wine_run "$PICKWISE_HELPER" "$@" | tr -d '\r'; }

OVERLAY_REPLAY=$(win_path "$work/screen.png") wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!
wait_for_line "$work/out" "^overlay ready, screen " 90
helper command 102 || fail "could not reach the overlay window"
helper dialog-fits >"$work/fits.txt" || { cat "$work/fits.txt" >&2; fail "controls outside the dialog at 200 %"; }
cat "$work/fits.txt"
grep -q '^dpi 192 ' "$work/fits.txt" || fail "the display is not at 192 dpi"
# Laid out at twice its size: Enregistrer, (210, 220, 106, 32) at 100 %.
grep -q '^control 201 420,440 212x64 ' "$work/fits.txt" || fail "the controls are not laid out at 200 %"
helper dialog-close || fail "the close box did not close the dialog"

quit_through_tray "$pickwise_pid" "$work/err"
pickwise_pid=
