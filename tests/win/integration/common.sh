# Shared by the Wine integration tests: what ctest hands over, a scratch folder per test,
# and small checks. Sourced, not run.
set -euo pipefail

: "${PICKWISE_EXE:?set by ctest: Pickwise.exe}"
: "${PICKWISE_HELPER:?set by ctest: pickwise-wine-helper.exe}"
: "${PICKWISE_HOST_BIN_DIR:?set by ctest: the native tools}"
: "${PICKWISE_TEST_WORK:?set by ctest: scratch folder}"
: "${PICKWISE_WINE_RUN:?set by ctest: scripts/wine-run}"
[[ -n "${DISPLAY:-}" ]] || { echo "needs an X display: run the tests through scripts/with-xvfb" >&2; exit 1; }

test_name=$(basename "$0" .sh)
work=$PICKWISE_TEST_WORK/$test_name
rm -rf "$work"
mkdir -p "$work"

# A fresh data root per test, so no earlier settings file plays a part.
export KELDAR_HOME
KELDAR_HOME=$(printf 'Z:%s' "${work//\//\\}\\home")
mkdir -p "$work/home"
unset KELDAR_NO_BOX PICKWISE_UPDATED OVERLAY_REPLAY OVERLAY_DEBUG OVERLAY_VISIBLE_IN_CAPTURE
for name in $(compgen -v CAPTURE_STANDIN_); do unset "$name"; done
# The prefix holds the stand-in for the Windows capture service (ctest installs it first):
# without a replay picture, Pickwise.exe captures through it.

# Shows PICTURE as the desktop of the virtual X screen, behind the overlay. On exit the
# picture goes, and so does the program whose process id is left in pickwise_pid.
pickwise_pid=
show_screen() {
  display -window root "$1" &
  display_pid=$!
  trap end_screen EXIT
}
end_screen() {
  [[ -n "$pickwise_pid" ]] && kill "$pickwise_pid" 2>/dev/null || true
  kill "$display_pid" 2>/dev/null || true
}

# Draws the synthetic game screen (both panels open, seed 7) into $work/screen.png with its truth,
# shows it as the desktop and sets `followed` to the number of followed items on it.
followed=
synthetic_screen() {
  local data_args=()
  [[ -n "${PICKWISE_PACK_SOURCE:-}" ]] && data_args=(--data "$PICKWISE_PACK_SOURCE")
  "$PICKWISE_HOST_BIN_DIR/pickwise-synth" --out "$work/screen.png" --truth "$work/truth.json" --panels both --seed 7 \
    "${data_args[@]}" >/dev/null
  followed=$("$PICKWISE_HOST_BIN_DIR/pickwise-shotcheck" --followed "$work/truth.json")
  ((followed > 0)) || fail "the synthetic screen shows no followed item"
  show_screen "$work/screen.png"
}

# Ends every Wine process of the prefix (the server starts again with the next program), so
# that none started under a setting a test changed outlives it.
stop_wine() {
  local repo_dir
  repo_dir=$(cd "$(dirname "$PICKWISE_WINE_RUN")/.." && pwd)
  WINEPREFIX=${PICKWISE_WINEPREFIX:-$repo_dir/build/wine-prefix} \
    "$(dirname "${PICKWISE_WINE:-/usr/lib/wine/wine64}")/wineserver" -k 2>/dev/null || true
}

fail() {
  echo "FAIL ($test_name): $*" >&2
  exit 1
}

# The Windows form of a Unix path (Wine's drive Z: is the Unix root).
win_path() { printf 'Z:%s' "${1//\//\\}"; }

wine_run() { "$PICKWISE_WINE_RUN" "$@"; }

expect_exit() {
  local expected=$1 actual=$2 what=$3
  [[ "$actual" == "$expected" ]] || fail "$what: exit code $actual, expected $expected"
}

# Whether FILE has a line exactly equal to TEXT.
expect_line() {
  local file=$1 text=$2
  grep -qxF -- "$text" "$file" || { echo "--- $file:" >&2; cat "$file" >&2; fail "no line \"$text\""; }
}

# Waits up to SECONDS for a line matching the extended regular expression in FILE.
wait_for_line() {
  local file=$1 pattern=$2 seconds=$3
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qE -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "--- $file:" >&2
  cat "$file" >&2 || true
  fail "no line matching /$pattern/ within $seconds s"
}

# Chooses the tray menu's "Quitter" for the running Pickwise.exe PID, then checks that it ends
# with exit code 0 and left nothing in its standard error file ERR_FILE.
quit_through_tray() {
  local pid=$1 err_file=$2 status=0
  wine_run "$PICKWISE_HELPER" command 103 || fail "could not reach the overlay window"
  wait "$pid" || status=$?
  expect_exit 0 "$status" "Pickwise.exe after Quitter"
  [[ ! -s "$err_file" ]] || fail "unexpected standard error: $(cat "$err_file")"
  echo "ok: quit with exit code 0"
}
