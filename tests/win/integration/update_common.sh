# Shared by the update tests, sourced after common.sh: a local release endpoint, builds and
# manifests signed with the development key, and Pickwise.exe run from a folder whose name
# holds a space.
release_tool=$PICKWISE_HOST_BIN_DIR/pickwise-release
dev_secret=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../fixtures/update" && pwd)/development-release-key.secret

install_dir="$work/Jeux KEL DAR"
server_pid=
pickwise_pid=
restarted_running=
update_cleanup() {
  [[ -n "$pickwise_pid" ]] && kill "$pickwise_pid" 2>/dev/null || true
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  # A restarted program is not our child: it is asked to quit like a user would.
  if [[ -n "$restarted_running" ]]; then
    wine_run "$PICKWISE_HELPER" command 103 >/dev/null 2>&1 && wine_run "$PICKWISE_HELPER" wait-closed >/dev/null 2>&1
  fi
  true
}
trap update_cleanup EXIT

# The game screen the replay source shows (no capture under Wine).
data_args=()
[[ -n "${PICKWISE_PACK_SOURCE:-}" ]] && data_args=(--data "$PICKWISE_PACK_SOURCE")
"$PICKWISE_HOST_BIN_DIR/pickwise-synth" --out "$work/screen.png" --truth "$work/truth.json" --panels both --seed 3 \
  "${data_args[@]}" >/dev/null
export OVERLAY_REPLAY
OVERLAY_REPLAY=$(win_path "$work/screen.png")

# with_identity_version VERSION FILE OUT: a copy of FILE whose release identity (the resource
# the release tool reads) names VERSION, a version text as long as the one it replaces: the
# tests' stand-in for a build configured as VERSION.
with_identity_version() {
  python3 - "$@" <<'PY' || fail "could not set the release identity's version in $2"
import re, sys
version, source, out = sys.argv[1], sys.argv[2], sys.argv[3]
data = open(source, "rb").read()
found = list(re.finditer(rb"Pickwise release identity 1\nversion=([0-9.]+)\n", data))
assert len(found) == 1 and len(found[0].group(1)) == len(version), "one identity, same length"
start, end = found[0].span(1)
open(out, "wb").write(data[:start] + version.encode() + data[end:])
PY
}

# The build a server offers: this program as 1.0.2 with bytes appended, so that it runs and
# differs.
with_identity_version 1.0.2 "$PICKWISE_EXE" "$work/served.exe"
printf 'pickwise test build 1.0.2' >>"$work/served.exe"

# sign_manifest VERSION FILE: the manifest the release tool writes for FILE (--exe), on
# standard output. The tool refuses a file built as another version, so such a manifest is
# made for a copy of FILE carrying VERSION: it offers VERSION but describes other bytes.
sign_manifest() {
  local file=$2
  if ! grep -aq "^version=$1\$" "$file"; then
    file="$work/as-$1-$(basename "$2")"
    with_identity_version "$1" "$2" "$file"
  fi
  "$release_tool" sign --key "$dev_secret" --version "$1" --exe "$file"
}

# start_server ARG...: the local endpoint (update_server.py), and the override naming it.
start_server() {
  rm -f "$work/port" "$work/requests.log"
  touch "$work/requests.log"
  python3 "$(dirname "${BASH_SOURCE[0]}")/update_server.py" --port-file "$work/port" --log "$work/requests.log" "$@" &
  server_pid=$!
  for _ in $(seq 100); do
    [[ -s "$work/port" ]] && break
    sleep 0.1
  done
  [[ -s "$work/port" ]] || fail "the update server did not start"
  export PICKWISE_UPDATE_ENDPOINT="http://127.0.0.1:$(cat "$work/port")"
}

stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}

# start_pickwise NAME: a fresh copy of the program in the install folder (with the files
# named in the array beside_exe next to it), run with the diagnostic lines; its output in
# $work/NAME.out.
beside_exe=()
start_pickwise() {
  run_name=$1
  rm -rf "$install_dir"
  mkdir -p "$install_dir"
  cp "$PICKWISE_EXE" "$install_dir/Pickwise.exe"
  for file in "${beside_exe[@]}"; do cp "$file" "$install_dir/"; done
  OVERLAY_DEBUG='' wine_run "$install_dir/Pickwise.exe" >"$work/$run_name.out" 2>"$work/$run_name.err" &
  pickwise_pid=$!
}

# quit_pickwise: the tray's "Quitter", then exit code 0.
quit_pickwise() {
  wine_run "$PICKWISE_HELPER" command 103 || fail "$run_name: could not reach the overlay window"
  local status=0
  wait "$pickwise_pid" || status=$?
  pickwise_pid=
  expect_exit 0 "$status" "$run_name: Pickwise.exe after Quitter"
}

# The program's files are as they were: the same Pickwise.exe, nothing beside it.
expect_files_unchanged() {
  cmp -s "$PICKWISE_EXE" "$install_dir/Pickwise.exe" || fail "$run_name: Pickwise.exe changed"
  local extra
  extra=$(cd "$install_dir" && ls -A | grep -vxF Pickwise.exe || true)
  [[ -z "$extra" ]] || fail "$run_name: files left beside Pickwise.exe: $extra"
}

# requests_to PATH: how many requests the server received for PATH.
requests_to() { grep -c "\"path\": \"$1\"" "$work/requests.log" || true; }

wait_for_request() {
  for ((i = 0; i < $2 * 10; i++)); do
    (($(requests_to "$1") > 0)) && return 0
    sleep 0.1
  done
  fail "$run_name: no request to $1 within $2 s"
}

offer_text='update status: Mise à jour 1.0.2 disponible (clic droit sur l'"'"'icône)'
