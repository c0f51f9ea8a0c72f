#!/usr/bin/env bash
# A winhttp.dll planted beside Pickwise.exe (as in a Downloads folder) is never loaded: the
# program starts, asks the release endpoint through the system's WinHTTP and shows the offer,
# and the planted DLL, which marks every load of itself, was not loaded.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/update_common.sh"

[[ -n "${PICKWISE_PLANTED_DLL:-}" ]] || fail "PICKWISE_PLANTED_DLL not set"
# Wine prefers its own winhttp to a file of that name; Windows takes the file beside the
# program when it searches there. Wine is told to do the same.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winhttp=n,b"
# The marker, named as the DLL was loaded (an import names it WINHTTP.dll).
planted_loaded() { ls -A "$install_dir" | grep -qi '^winhttp\.dll\.loaded$'; }
sign_manifest 1.0.2 "$work/served.exe" >"$work/manifest.json"
start_server --manifest "$work/manifest.json" --download "$work/served.exe"
beside_exe=("$PICKWISE_PLANTED_DLL")
start_pickwise planted
wait_for_line "$work/planted.out" "^tray tip: Pickwise · mise à jour 1\.0\.2 disponible$" 120
echo "ok: the update check went through the system's WinHTTP"
planted_loaded && fail "the winhttp.dll beside Pickwise.exe was loaded"
quit_pickwise
planted_loaded && fail "the winhttp.dll beside Pickwise.exe was loaded"
echo "ok: the planted winhttp.dll was not loaded"
