#!/usr/bin/env bash
# Installations that fail: each shows "Mise à jour échouée : …" with its reason and leaves
# Pickwise.exe as it was, with nothing beside it; the program keeps running.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/update_common.sh"

sign_manifest 1.0.2 "$work/served.exe" >"$work/manifest.json"
# Same size, one byte changed; and one byte short.
python3 - "$work/served.exe" "$work/changed.exe" "$work/short.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
short = bytes(data[:-1])
data[len(data) // 2] ^= 0x01
open(sys.argv[2], "wb").write(bytes(data))
open(sys.argv[3], "wb").write(short)
PY

# run_failure NAME MESSAGE SERVER-ARG...
run_failure() {
  local name=$1 message=$2
  shift 2
  start_server --manifest "$work/manifest.json" "$@"
  start_pickwise "$name"
  wait_for_line "$work/$name.out" "^tray tip: Pickwise · mise à jour 1\.0\.2 disponible$" 120
  [[ "$name" == unreachable ]] && stop_server
  wine_run "$PICKWISE_HELPER" command 105 || fail "$name: could not reach the overlay window"
  wait_for_line "$work/$name.out" "^update status: Mise à jour échouée : " 90
  expect_line "$work/$name.out" "update status: Mise à jour échouée : $message"
  # Once the program has ended it handled every refresh: the offer is gone from the tray,
  # and the failure did not bring it back.
  quit_pickwise
  local last_tip
  last_tip=$(grep '^tray tip: ' "$work/$name.out" | tail -n1)
  [[ "$last_tip" == "tray tip: Pickwise" ]] || fail "$name: the tray tip ends as \"$last_tip\""
  expect_files_unchanged
  stop_server
  echo "ok: $name: \"$message\", files unchanged"
}

run_failure refused "téléchargement refusé (404)" --download-status 404
run_failure changed-byte "fichier non authentique, mise à jour annulée" --download "$work/changed.exe"
run_failure byte-short "fichier non authentique, mise à jour annulée" --download "$work/short.exe"
run_failure unreachable "serveur injoignable" --download "$work/served.exe"
run_failure oversize "téléchargement interrompu" --download-oversize
