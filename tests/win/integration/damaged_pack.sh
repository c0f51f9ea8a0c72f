#!/usr/bin/env bash
# A damaged carried pack with KELDAR_NO_BOX: one line on standard error, exit code 1, no box.
source "$(dirname "$0")/common.sh"

cp "$PICKWISE_EXE" "$work/Pickwise.exe"
# An entry count of 2 with nothing after it.
printf '\002\000\000\000' >"$work/damaged.pak"
wine_run "$PICKWISE_HELPER" set-pack "$(win_path "$work/Pickwise.exe")" "$(win_path "$work/damaged.pak")" ||
  fail "could not replace the pack"

status=0
KELDAR_NO_BOX='' wine_run "$work/Pickwise.exe" >"$work/out" 2>"$work/err" || status=$?
expect_exit 1 "$status" "Pickwise.exe with a damaged pack"
expect_line "$work/err" "error: données endommagées"
echo "ok: damaged pack reported, exit code 1"

# Without KELDAR_NO_BOX the same text is also shown in an error box.
status=0
wine_run "$work/Pickwise.exe" >"$work/out2" 2>"$work/err2" &
pid=$!
wine_run "$PICKWISE_HELPER" dismiss-box Pickwise >"$work/box.txt" || { kill "$pid"; fail "no error box"; }
wait "$pid" || status=$?
expect_exit 1 "$status" "Pickwise.exe with a damaged pack, box shown"
expect_line "$work/err2" "error: données endommagées"
[[ "$(cat "$work/box.txt")" == "données endommagées" ]] || fail "box text: $(cat "$work/box.txt")"
echo "ok: damaged pack shown in a message box"
