#!/usr/bin/env bash
# Pickwise beside a game that has the keyboard (a window of the helper stands in for it).
# The collections menu and the information panel, opened from the tray menu (also reached
# through the taskbar) or with their hotkeys (the panel also over the open menu) and closed
# each way a player closes them (Alt+F4 among them), take the keyboard while open and give it
# back as they close: the game is in front again and gets the keys pressed next. Alt+F4 then
# closes the game, and Pickwise runs on.
source "$(dirname "$0")/common.sh"

: "${PICKWISE_PACK_SOURCE:?set by ctest: the data folder the program carries}"
"$PICKWISE_HOST_BIN_DIR/pickwise-synth" --out "$work/screen.png" --panels none --data "$PICKWISE_PACK_SOURCE" >/dev/null

game_pid=
cleanup() {
  [[ -n "$pickwise_pid" ]] && kill "$pickwise_pid" 2>/dev/null || true
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
}
trap cleanup EXIT

helper() { wine_run "$PICKWISE_HELPER" "$@" | tr -d '\r'; }
step() { helper "$@" || fail "pickwise-wine-helper $*"; }

# Single keys for the two panels' hotkeys: a combination's modifiers still held as its
# hotkey moves the keyboard would stay pressed for the window left behind.
cat >"$work/home/settings.json" <<'JSON'
{"hotkeys": {"pick": {"mods": 0, "vk": 119}, "toggle": {"mods": 6, "vk": 72}, "quit": {"mods": 6, "vk": 81},
             "guide": {"mods": 0, "vk": 118}}, "filter": []}
JSON

OVERLAY_REPLAY=$(win_path "$work/screen.png") wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!
wait_for_line "$work/out" "^overlay ready, screen 1920x1080\." 90
wine_run "$PICKWISE_HELPER" game-window 0 960 >"$work/game.log" 2>&1 &
game_pid=$!
step front PickwiseTestGame

# The centre of "Revenir au jeu" in the open menu: the button's green column at its left,
# below the panel's middle (the panel is 1284 wide, centred).
back_button() {
  import -window root "$work/menu.png"
  local top
  top=$(convert "$work/menu.png" -crop 1x1080+1435+0 +repage txt:- | awk -F'[,:]' '/#39A814/ { print $2; exit }')
  [[ -n "$top" ]] || fail "no \"Revenir au jeu\" button in the screenshot of the menu"
  echo "1503 $((top + 17))"
}

letter=65  # each round presses the next letter key in the game
round() {
  local panel=$1 open=$2 close=$3
  case $panel:$open in
    menu:tray) step tray-pick 1 ;;
    menu:taskbar) step activate Shell_TrayWnd && step tray-pick 1 ;;  # the way to the tray icon
    menu:hotkey) step key 119 ;;  # F8
    info:tray) step tray-pick 2 ;;
    info:hotkey) step key 118 ;;  # F7
    info:menu) step key 119 && step front PickwiseOverlay && step key 118 ;;  # over the open menu
  esac
  step front PickwiseOverlay
  case $panel:$close in
    *:escape) step key 27 ;;
    *:outside) step click 4 4 ;;
    *:altf4) step chord 18 115 ;;  # Alt+F4 closes the panel, not Pickwise
    *:hotkey) step key "$([[ $panel == menu ]] && echo 119 || echo 118)" ;;
    menu:back) step click $(back_button) ;;
    info:close) step click 1617 99 ;;  # the close button at (1552, 84, 130, 30)
  esac
  helper front PickwiseTestGame || fail "$panel opened by $open, closed by $close: the game is not in front again"
  kill -0 "$pickwise_pid" 2>/dev/null || fail "$panel closed by $close ended Pickwise.exe"
  step key "$letter"
  wait_for_line "$work/game.log" "^key $letter$" 10
  echo "ok: $panel opened by $open, closed by $close: the game has the keyboard again"
  letter=$((letter + 1))
}

round menu tray escape
round menu hotkey back
round menu tray outside
round menu hotkey hotkey
round menu taskbar escape
round menu hotkey altf4
round info tray escape
round info hotkey close
round info tray outside
round info hotkey hotkey
round info menu escape
round info tray altf4

step chord 18 115  # Alt+F4
wait_for_line "$work/game.log" "^close$" 10
status=0
wait "$game_pid" || status=$?
game_pid=
expect_exit 0 "$status" "the game window after Alt+F4"
kill -0 "$pickwise_pid" 2>/dev/null || fail "Alt+F4 meant for the game ended Pickwise.exe"
echo "ok: Alt+F4 closed the game, not Pickwise"

quit_through_tray "$pickwise_pid" "$work/err"
pickwise_pid=
