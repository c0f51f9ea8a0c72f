#!/usr/bin/env bash
# Offers that change nothing: an older or equal version, a bad signature, a manifest whose
# size was altered after signing, status 503. The program asks once at start, says why it
# refused the answer (its diagnostic line), shows no update, and the tray command 105
# downloads nothing.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/update_common.sh"

sign_manifest 1.0.0 "$work/served.exe" >"$work/older.json"
sign_manifest 1.0.1 "$work/served.exe" >"$work/equal.json"
sign_manifest 1.0.2 "$work/served.exe" >"$work/good.json"
sign_manifest 1.0.3 "$work/served.exe" >"$work/other.json"
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
good = json.load(open(f"{work}/good.json"))
other = json.load(open(f"{work}/other.json"))
json.dump(dict(good, sig=other["sig"]), open(f"{work}/bad-signature.json", "w"))
json.dump(dict(good, size=good["size"] + 1), open(f"{work}/altered-size.json", "w"))
PY

# run_offer NAME OUTCOME SERVER-ARG...
run_offer() {
  local name=$1 outcome=$2
  shift 2
  start_server --download "$work/served.exe" "$@"
  start_pickwise "$name"
  # The round's diagnostic line: the answer was judged, and refused for its own reason.
  wait_for_line "$work/$name.out" "^update check: " 120
  expect_line "$work/$name.out" "update check: $outcome"
  # The tray command finds nothing to install. "Quitter" is posted after it, so once the
  # program has ended it handled the command and every refresh posted before them.
  wine_run "$PICKWISE_HELPER" command 105 || fail "$name: could not reach the overlay window"
  quit_pickwise
  if grep -qE "^(tray tip|update status): " "$work/$name.out"; then
    fail "$name: the update state changed: $(grep -E '^(tray tip|update status): ' "$work/$name.out")"
  fi
  (($(requests_to /update) == 1)) || fail "$name: expected one request to /update"
  (($(requests_to /download) == 0)) || fail "$name: a download was requested"
  expect_files_unchanged
  stop_server
  echo "ok: $name changes nothing ($outcome)"
}

run_offer older "1.0.0 is not newer than 1.0.1" --manifest "$work/older.json"
run_offer equal "1.0.1 is not newer than 1.0.1" --manifest "$work/equal.json"
run_offer bad-signature "1.0.2 has no valid signature" --manifest "$work/bad-signature.json"
run_offer altered-size "1.0.2 has no valid signature" --manifest "$work/altered-size.json"
run_offer status-503 "status 503" --manifest "$work/good.json" --update-status 503
