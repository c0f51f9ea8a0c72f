#!/usr/bin/env bash
# The collections menu as a player uses it, over a synthetic game screen with both panels
# open: the tray's "Choisir les collections" opens it (a screenshot shows the dimmed game,
# the panel, every tile with its icons and tier border), a click on a tile chooses that
# collection, Escape closes the menu; then settings.json holds the code, the status badge
# counts only that collection's items and only their frames are drawn.
source "$(dirname "$0")/common.sh"

synth=$PICKWISE_HOST_BIN_DIR/pickwise-synth
check=$PICKWISE_HOST_BIN_DIR/pickwise-shotcheck
data=${PICKWISE_PACK_SOURCE:-}
[[ -n "$data" ]] || fail "PICKWISE_PACK_SOURCE names no game data"
"$synth" --out "$work/screen.png" --truth "$work/truth.json" --panels both --seed 7 --data "$data" >/dev/null
followed=$("$check" --followed "$work/truth.json")

show_screen "$work/screen.png"

helper() { wine_run "$PICKWISE_HELPER" "$@" || fail "pickwise-wine-helper $*"; }

OVERLAY_DEBUG='' OVERLAY_REPLAY=$(win_path "$work/screen.png") wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!
wait_for_line "$work/out" "^panels: container, bag, collection items: $followed " 90
# The replay source names itself and its picture.
expect_line "$work/out" "capture source: replay $(win_path "$work/screen.png")"

# The pointer rests on the dimmed area, so no tile is hovered.
helper cursor 4 1070
helper command 100
sleep 2
import -window root "$work/menu.png"
"$check" --menu "$work/menu.png" "$work/screen.png" "$data" >"$work/menu.txt" ||
  { cat "$work/menu.txt" >&2; fail "screenshot of the open menu"; }
grep -v '^tile ' "$work/menu.txt"

# The collection to choose: the first whose items are on the screen, but not all of them.
code=
while read -r _ tile_code x y; do
  n=$("$check" --followed "$work/truth.json" "$tile_code")
  if ((n > 0 && n < followed)); then
    code=$tile_code chosen=$n tile_x=$x tile_y=$y
    break
  fi
done < <(grep '^tile ' "$work/menu.txt")
[[ -n "$code" ]] || fail "no collection frames some but not all of the items on the screen"
echo "choosing $code ($chosen of $followed items) at $tile_x,$tile_y"

helper click "$tile_x" "$tile_y"
sleep 1
import -window root "$work/chosen.png"
"$check" --menu "$work/chosen.png" "$work/screen.png" "$data" "$code" >"$work/chosen.txt" ||
  { cat "$work/chosen.txt" >&2; fail "the clicked tile is not drawn as chosen"; }
echo "ok: the tile of $code drawn as chosen"

helper key 27
for ((i = 0; i < 50; i++)); do
  grep -qF "\"$code\"" "$work/home/settings.json" 2>/dev/null && break
  sleep 0.1
done
grep -qF "\"$code\"" "$work/home/settings.json" || fail "settings.json does not hold $code: $(cat "$work/home/settings.json" 2>&1)"
echo "ok: settings.json holds $code"

# The click and the key cleared the frames; the first analysis once input has paused brings
# back those the filter shows.
framed=
for ((try = 0; try < 10; try++)); do
  sleep 1.5
  import -window root "$work/closed.png"
  if "$check" "$work/closed.png" "$work/truth.json" "$code" >"$work/closed.txt"; then
    framed=yes
    break
  fi
done
[[ -n "$framed" ]] || { cat "$work/closed.txt" >&2; fail "frames after closing the menu"; }
tail -1 "$work/closed.txt"

# The badge as it must read with every resource reading printed so far (the one painted is
# among them), drawn apart with the same GDI code and compared pixel for pixel.
sleep 0.5
: >"$work/lines.txt"
{ echo "cpu 0.0 %, ram 0 MB"; grep '^cpu ' "$work/out"; } | sort -u | while read -r _ cpu _ _ ram _; do
  printf '●  Overlay actif · coffre + sac : %s item(s) · collections %s · CPU %s %% · RAM %s Mo\n' \
    "$chosen" "$code" "$cpu" "$ram" >>"$work/lines.txt"
done
helper badges "$(win_path "$work/lines.txt")" "$(win_path "$work/badge")"
"$check" --badge "$work/closed.png" "$work/"badge-*.png || fail "the status badge does not count only $code's $chosen items"

helper command 103
status=0
wait "$pickwise_pid" || status=$?
pickwise_pid=
expect_exit 0 "$status" "Pickwise.exe after Quitter"
[[ ! -s "$work/err" ]] || fail "unexpected standard error: $(cat "$work/err")"
