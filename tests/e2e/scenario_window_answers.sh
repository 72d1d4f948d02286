# The window answers while a batch run stamps a large picture: a pointer moved onto a toolbar
# button lights it up and puts its hint into the status bar at once, long before the picture in
# progress is written.
source "$(dirname "$0")/lib.sh"

readonly BUTTON=64
app="$VM_WORK/app"
pics="$VM_WORK/pictures"
out="$VM_WORK/out"
install_program "$app"
mkdir -p "$pics" "$out"

# A progressive photograph of 192 megapixels, seconds of the program's work, and a small one.
# ImageMagick's policy keeps it from making pictures this large; cjpeg reads plain pixels, here
# rows of one wavy pattern, each shifted from the last.
python3 -c "
import math, sys
w, h = 16000, 12000
out = sys.stdout.buffer
out.write(b'P6\\n%d %d\\n255\\n' % (w, h))
wave = bytes((int(128 + 100 * math.sin(i / 7.0)) + i * 37 % 23) & 255 for i in range(w * 3 + 3000))
for y in range(h):
    k = y * 13 % 3000
    out.write(wave[k:k + w * 3])
" | cjpeg -quality 90 -progressive >"$pics/a.jpg" || fail "cjpeg could not make $pics/a.jpg"
make_jpeg "$pics/b.jpg" 100x80 orange
write_crlf "$app/list.txt" "$pics/a.jpg" "$pics/b.jpg"
write_crlf "$app/settings.ini" '[Settings]' "DirPath=$out" 'Date=1' 'Level=80'

# The status bar's left part, where hints stand, and the right end, where the progress bar does.
# During a run the bar is taller, so the hint's part takes in its two rows.
hint_region() {
    echo "300x45+0+$((WIN_H - 45))"
}
progress_region() {
    echo "230x19+$((WIN_W - 230))+$((WIN_H - 19))"
}
running() {
    shoot_window "$VM_WORK/running.png"
    [ "$(region_sum "$VM_WORK/running.png" "$(progress_region)")" != "$(region_sum "$VM_WORK/idle.png" "$(progress_region)")" ]
}
hint_changed() {
    shoot_window "$VM_WORK/hint.png"
    [ "$(region_sum "$VM_WORK/hint.png" "$(hint_region)")" != "$(region_sum "$VM_WORK/running.png" "$(hint_region)")" ]
}

start_program "$app"
wait_main_window
read_geometry
# Without a window manager the pointer stays where it is put: on the preview nothing lights up.
xdotool mousemove --window "$VM_WINDOW" $((WIN_W - 100)) $((WIN_H - 100))
wait_until 10 toolbar_found || fail "no toolbar strip found in $VM_WORK/idle.png"

# Start is the fifth button; the pointer goes back to the preview once it is clicked.
xdotool mousemove --window "$VM_WINDOW" $((4 * BUTTON + BUTTON / 2)) $((TOOLBAR_TOP + BUTTON / 2)) click 1
xdotool mousemove --window "$VM_WINDOW" $((WIN_W - 100)) $((WIN_H - 100))
wait_until 10 running || fail "the run did not start (shot: $VM_WORK/running.png)"
[ -e "$out/a.jpg" ] && fail "the first picture was written before the window could be tried; make it larger"

# The pointer onto the first button, "add a picture": its hint must show within a second.
xdotool mousemove --window "$VM_WINDOW" $((BUTTON / 2)) $((TOOLBAR_TOP + BUTTON / 2))
wait_until 1 hint_changed || fail "the status bar showed no hint within a second during the run \
(shots: $VM_WORK/running.png, $VM_WORK/hint.png)"
[ -e "$out/a.jpg" ] && fail "the hint came only once the first picture was written: the window did not answer \
while it was stamped"

# The run goes on to its end and says so.
message_box() {
    BOX=$(visible_windows | grep -vx "$VM_WINDOW" | head -n 1)
    [ -n "$BOX" ]
}
wait_until 40 message_box || fail "the run did not end within 40 s"
[ "$(identify -ping -format '%wx%h' "$out/a.jpg")" = 16000x12000 ] || fail "a.jpg was not written whole"
[ "$(identify -ping -format '%wx%h' "$out/b.jpg")" = 100x80 ] || fail "b.jpg was not written"
xdotool key Return
close_and_wait
