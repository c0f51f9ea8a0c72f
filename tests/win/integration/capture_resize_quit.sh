#!/usr/bin/env bash
# The capture client through the stand-in for the capture service: the monitor changes mode
# (1920x1080 to 1920x1200) while frames come every 50 ms. The client re-creates the frame pool at
# the new size and drops the frame that told it (its surface never taken); the frames after are
# analysed with the same count. Then "Quitter" while frames keep coming: exit 0 within a few
# seconds, every frame handed out closed and the pool closed (the stand-in reports otherwise on
# standard error, which must stay empty).
source "$(dirname "$0")/common.sh"

synthetic_screen

OVERLAY_DEBUG='' CAPTURE_STANDIN_PICTURE=$(win_path "$work/screen.png") CAPTURE_STANDIN_FRAME_MS=50 \
  CAPTURE_STANDIN_RESIZE=30:1920x1200 CAPTURE_STANDIN_TRACE=$(win_path "$work/trace.txt") \
  wine_run "$PICKWISE_EXE" >"$work/out" 2>"$work/err" &
pickwise_pid=$!

wait_for_line "$work/trace.txt" "^pool recreated at 1920x1200$" 90
trace=$work/trace.txt
# The first frame of the new mode: rendered in an old-size buffer, its surface never taken.
changed=$(grep -m1 -E '^frame [0-9]+ rendered, content 1920x1200, texture 1920x1080$' "$trace" | cut -d' ' -f2)
[[ -n "$changed" ]] || fail "no frame told of the new mode"
! grep -qx "frame $changed surface taken" "$trace" || fail "frame $changed of the old size was read"
grep -qx "frame $changed closed" "$trace" || fail "frame $changed was not closed"
# Frames after the re-creation are of the new size and read.
wait_for_line "$trace" "^frame [0-9]+ rendered, content 1920x1200, texture 1920x1200$" 10
first_new=$(grep -m1 -E '^frame [0-9]+ rendered, content 1920x1200, texture 1920x1200$' "$trace" | cut -d' ' -f2)
wait_for_line "$trace" "^frame $first_new surface taken$" 10
echo "ok: pool re-created at 1920x1200, frame $changed dropped, frame $first_new read"

# The next analysis, of a 1920x1200 frame: the same count.
before=$(grep -c '^panels: ' "$work/out" || true)
for ((i = 0; i < 100; i++)); do
  (($(grep -c '^panels: ' "$work/out") > before)) && break
  sleep 0.1
done
analysis=$(grep '^panels: ' "$work/out" | tail -n1)
[[ "$analysis" == "panels: container, bag, collection items: $followed ("* ]] ||
  fail "analysis after the mode change: \"$analysis\", expected $followed items"
echo "ok: $analysis"

start=$(date +%s%N)
quit_through_tray "$pickwise_pid" "$work/err"
pickwise_pid=
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((elapsed_ms < 5000)) || fail "quitting took $elapsed_ms ms"
echo "ok: quit in $elapsed_ms ms while frames came every 50 ms, no frame left open"
