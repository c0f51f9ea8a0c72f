#!/usr/bin/env bash
# The self-update end to end: a local endpoint offers 1.0.2 signed with the development key;
# Pickwise.exe, run from a folder whose name holds a space, announces it in the tray tooltip
# and the status line, asks with the JSON body, and on the tray command 105 downloads,
# verifies, swaps, starts the new file and ends with exit code 0. The new process waits for
# the mutex, deletes Pickwise.old.exe and runs; Pickwise.exe then holds exactly the served
# bytes.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/update_common.sh"

sign_manifest 1.0.2 "$work/served.exe" >"$work/manifest.json"
# The release tool reads the build's own identity: the 1.0.1 build itself is not signed as 1.0.2,
# and verify names the key, the context and the version of the served one.
if "$release_tool" sign --key "$dev_secret" --version 1.0.2 --exe "$PICKWISE_EXE" >"$work/refused.json" \
  2>"$work/refused.err"; then
  fail "the 1.0.1 build was signed as 1.0.2"
fi
grep -qF "refusé : version : Pickwise.exe est la version 1.0.1, la version annoncée est 1.0.2" "$work/refused.err" ||
  fail "unexpected refusal: $(cat "$work/refused.err")"
[[ ! -s "$work/refused.json" ]] || fail "a manifest was written for the refused build"
"$release_tool" verify --public-key "${dev_secret%.secret}.public" "$work/manifest.json" "$work/served.exe" \
  >"$work/verify.out" || fail "verify refused the served build"
for fact in "clé publique : served.exe porte celle de la clé donnée" "contexte de signature : celui de l'outil" \
  "version : served.exe est la version 1.0.2" "accepté : 1.0.2"; do
  grep -qF "$fact" "$work/verify.out" || fail "verify did not report: $fact"
done
echo "ok: signed through --exe; the build's own version, key and context are checked"
start_server --manifest "$work/manifest.json" --download "$work/served.exe"
start_pickwise success

wait_for_line "$work/success.out" "^tray tip: Pickwise · mise à jour 1\.0\.2 disponible$" 120
expect_line "$work/success.out" "$offer_text"
echo "ok: the offer shows in the tray tooltip and the status line"

first=$(head -n1 "$work/requests.log")
python3 - "$first" <<'PY' || fail "check request: $first"
import json, sys
r = json.loads(sys.argv[1])
assert r["path"] == "/update", r
assert r["content_type"] == "application/json; charset=utf-8", r
assert json.loads(r["body"]) == {"product": "Pickwise", "version": "1.0.1", "platform": "windows-x86_64"}, r
PY
echo "ok: POST /update with the JSON body"

wine_run "$PICKWISE_HELPER" command 105 || fail "could not reach the overlay window"
status=0
wait "$pickwise_pid" || status=$?
pickwise_pid=
expect_exit 0 "$status" "Pickwise.exe after installing"
restarted_running=1
(($(requests_to /download) == 1)) || fail "expected one download request"
echo "ok: downloaded, swapped and restarted, exit code 0"

# The new process took the mutex after its retries and deleted the old file.
for _ in $(seq 300); do
  [[ -e "$install_dir/Pickwise.old.exe" ]] || break
  sleep 0.1
done
[[ ! -e "$install_dir/Pickwise.old.exe" ]] || fail "Pickwise.old.exe was not deleted by the new process"
cmp -s "$work/served.exe" "$install_dir/Pickwise.exe" || fail "Pickwise.exe does not hold the served bytes"
[[ ! -e "$install_dir/Pickwise.new.exe" ]] || fail "Pickwise.new.exe left behind"
echo "ok: Pickwise.exe holds the served build; no .new.exe or .old.exe left"

# The restarted program runs its overlay: its tray "Quitter" ends it.
wine_run "$PICKWISE_HELPER" command 103 || fail "the restarted program has no overlay window"
wine_run "$PICKWISE_HELPER" wait-closed || fail "the restarted program did not quit"
restarted_running=
echo "ok: the restarted program ran and quit"
errors=$(grep -v '^wine-run: ' "$work/success.err" || true)
[[ -z "$errors" ]] || fail "unexpected standard error: $errors"
