#!/usr/bin/env bash
# The hotkey settings dialog of a running Pickwise.exe, used with the mouse and keyboard the
# way a player does: opened from the tray command, the pick hotkey changed in its control and
# saved with Enregistrer; settings.json then holds it and the program has registered it in
# place of the old one. While the dialog is open the program's own combinations reach its
# controls. Annuler, Escape and the close box leave the file and the hotkeys as they were,
# and the dialog opens again on the saved hotkeys.
source "$(dirname "$0")/common.sh"

synth=$PICKWISE_HOST_BIN_DIR/pickwise-synth
data_args=()
[[ -n "${PICKWISE_PACK_SOURCE:-}" ]] && data_args=(--data "$PICKWISE_PACK_SOURCE")
"$synth" --out "$work/screen.png" --panels none "${data_args[@]}" >/dev/null

pickwise_pid=
cleanup() { [[ -n "$pickwise_pid" ]] && kill "$pickwise_pid" 2>/dev/null || true; }
trap cleanup EXIT

helper() { wine_run "$PICKWISE_HELPER" "$@" | tr -d '\r'; }

# "free" or "taken": whether another program can still register the combination.
expect_hotkey() {
  local mods=$1 vk=$2 expected=$3 state
  state=$(helper hotkey-taken "$mods" "$vk")
  [[ "$state" == "$expected" ]] || fail "hotkey mods $mods vk $vk is $state, expected $expected"
}

# The "mods vk" of one hotkey of the settings file.
settings_hotkey() {
  awk -v name="\"$1\": {" '
    index($0, name) { getline m; getline v; gsub(/[^0-9]/, "", m); gsub(/[^0-9]/, "", v); print m, v; exit }
  ' "$work/home/settings.json"
}

OVERLAY_REPLAY=$(win_path "$work/screen.png") wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!
wait_for_line "$work/out" "^overlay ready, screen " 90
[[ ! -e "$work/home/settings.json" ]] || fail "settings.json written at start"
expect_hotkey 6 67 taken  # Ctrl+Shift+C, the default pick hotkey

# Enregistrer: the pick hotkey becomes Ctrl+Shift+P.
helper command 102 || fail "could not reach the overlay window"
[[ "$(helper dialog-read 300)" == 0x0343 ]] || fail "the pick control does not show Ctrl+Shift+C"
helper dialog-type 300 6 80 || fail "could not type into the pick control"
helper dialog-click 201 || fail "Enregistrer did not close the dialog"
for ((i = 0; i < 100; i++)); do
  [[ -s "$work/home/settings.json" ]] && break
  sleep 0.1
done
[[ -s "$work/home/settings.json" ]] || fail "no settings.json after Enregistrer"
for expected in "pick 6 80" "toggle 6 72" "quit 6 81" "guide 6 73"; do
  name=${expected%% *}
  [[ "$name $(settings_hotkey "$name")" == "$expected" ]] ||
    { cat "$work/home/settings.json" >&2; fail "settings.json: $name is not ${expected#* }"; }
done
expect_hotkey 6 80 taken
expect_hotkey 6 67 free
echo "ok: Enregistrer saved Ctrl+Shift+P as the pick hotkey and registered it"

# Annuler, Escape and the close box: the toggle hotkey typed in, then dropped. Each next
# opening goes through the overlay's queue after anything the previous dialog could have
# posted, so the file is checked once that opening is done.
cp "$work/home/settings.json" "$work/saved.json"
touch -d '2020-01-01' "$work/home/settings.json"
# While the dialog is open the program holds none of its hotkeys: the quit combination
# typed into the pick control lands there instead of quitting, and Annuler takes the four
# back unchanged.
helper command 102 || fail "could not reach the overlay window"
expect_hotkey 6 81 free
helper dialog-type 300 6 81 || fail "Ctrl+Shift+Q did not reach the pick control"
sleep 0.5
kill -0 "$pickwise_pid" 2>/dev/null || fail "Ctrl+Shift+Q typed into the dialog ended Pickwise.exe"
helper dialog-click 202 || fail "Annuler did not close the dialog"
expect_hotkey 6 81 taken
expect_hotkey 6 80 taken
echo "ok: the dialog took the quit combination; Annuler registered the hotkeys again"
for way in "dialog-click 202" "dialog-key 27" "dialog-close"; do
  helper command 102 || fail "could not reach the overlay window"
  [[ "$(helper dialog-read 300)" == 0x0350 ]] || fail "the dialog does not open on the saved pick hotkey"
  helper dialog-type 301 6 75 || fail "could not type into the toggle control"
  helper $way || fail "$way did not close the dialog"
done
helper command 102 || fail "could not reach the overlay window"
[[ "$(helper dialog-read 301)" == 0x0348 ]] || fail "the toggle control does not show Ctrl+Shift+H"
helper dialog-close || fail "the close box did not close the dialog"
cmp -s "$work/saved.json" "$work/home/settings.json" || fail "settings.json changed without Enregistrer"
[[ -z "$(find "$work/home/settings.json" -newermt '2020-01-02')" ]] ||
  fail "settings.json rewritten without Enregistrer"
expect_hotkey 6 72 taken
expect_hotkey 6 75 free
echo "ok: Annuler, Escape and the close box changed nothing"

quit_through_tray "$pickwise_pid" "$work/err"
pickwise_pid=
