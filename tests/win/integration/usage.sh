#!/usr/bin/env bash
# Any argument: the usage line on standard error and exit code 1, no window.
source "$(dirname "$0")/common.sh"

status=0
wine_run "$PICKWISE_EXE" some-file.txt >"$work/out" 2>"$work/err" || status=$?
expect_exit 1 "$status" "Pickwise.exe with an argument"
expect_line "$work/err" "error: usage : Pickwise.exe se lance sans argument"
[[ ! -s "$work/out" ]] || fail "unexpected standard output: $(cat "$work/out")"
echo "ok: usage line, exit code 1"
