# An inscription typed in "Настройки" -> "Надпись", reached with the mouse and applied, is burnt
# into every picture of the next batch run after the date, and is kept for the next start.
source "$(dirname "$0")/lib.sh"

app="$VM_WORK/app"
pics="$VM_WORK/pictures"
out="$VM_WORK/out"
label_top=60
install_program "$app"
mkdir -p "$pics" "$out" "$VM_WORK/plain"
for name in a.jpg b.jpg; do
    make_jpeg "$pics/$name" 400x200 white
    touch -d '2023-07-14 15:30:00' "$pics/$name"
done
write_crlf "$app/list.txt" "$pics/a.jpg" "$pics/b.jpg"
write_crlf "$app/settings.ini" '[Settings]' "LabelTop=$label_top" 'LabelLeft=20' "Image=$pics/a.jpg" \
    'Date=1' "DirPath=$out" 'Text=' 'Level=90' 'FontSize=16'

start_program "$app"
wait_main_window
read_geometry
shoot_window "$VM_WORK/start.png"

# The toolbar strip ends in two dark rows, 62 rows below its top; above it is the menu bar.
dark_row=$(convert "$VM_WORK/start.png" -crop "1x200+$((WIN_W - 5))+0" +repage -depth 8 txt:- \
    | awk -F'[,:]' '/#4D4D4D/ { print $2; exit }')
[ -n "$dark_row" ] || fail "no toolbar strip found in $VM_WORK/start.png"
toolbar_top=$((dark_row - 62))

message_box_shown() {
    BOX=$(visible_windows | grep -vx "$VM_WINDOW" | head -n 1)
    [ -n "$BOX" ]
}
message_box_gone() {
    [ -z "$(visible_windows | grep -vx "$VM_WINDOW")" ]
}
# Start is the fifth 64-pixel button; the run ends with a message box that Return closes.
run_batch() {
    xdotool mousemove --window "$VM_WINDOW" $((4 * 64 + 32)) $((toolbar_top + 32)) click 1
    wait_until 20 message_box_shown || fail "no '$MAIN_TITLE' message box within 20 s of clicking Start"
    xdotool key Return
    wait_until 5 message_box_gone || fail "the message box did not close on Return"
}

# A run without an inscription gives the pictures to compare against.
run_batch
cp "$out/a.jpg" "$VM_WORK/plain/a.jpg"

# The menu bar's captions are runs of dark columns; "Настройки" is the fourth.
read -r menu_left menu_right < <(convert "$VM_WORK/start.png" -crop "${WIN_W}x$((toolbar_top - 4))+0+2" +repage \
    -colorspace gray -threshold 50% -negate -scale "${WIN_W}x1!" -depth 8 txt:- \
    | awk -F'[,:]' 'NR > 1 { dark = ($0 !~ /#000000/) }
        NR > 1 && dark { if (start < 0 || $1 - last > 6) { n++; start = $1 } last = $1; if (n == 4) { l = start; r = last } }
        BEGIN { start = -1; n = 0 } END { if (l != "") print l, r }')
[ -n "$menu_left" ] || fail "fewer than four menu captions found in the menu bar"
# The drop-down is where the screen changes below the menu bar when the caption is clicked;
# "Надпись" is the third of its five items.
xdotool mousemove --window "$VM_WINDOW" $(((menu_left + menu_right) / 2)) $((toolbar_top / 2))
sleep 0.3
import -window root "$VM_WORK/menu_closed.png" 2>/dev/null || fail "no screenshot before opening the menu"
xdotool click 1
sleep 0.5
import -window root "$VM_WORK/menu_open.png" 2>/dev/null || fail "no screenshot of the open menu"
below_bar=$((WIN_Y + toolbar_top))
drop=$(convert "$VM_WORK/menu_closed.png" "$VM_WORK/menu_open.png" -compose difference -composite \
    -crop "1280x$((1024 - below_bar))+0+$below_bar" +repage -colorspace gray -threshold 5% -format '%@' info:)
IFS='x+' read -r dw dh dx dy <<<"$drop"
((dw > 40 && dh > 40)) || fail "no drop-down menu appeared under 'Настройки' ($drop)"
xdotool mousemove $((dx + dw / 2)) $((below_bar + dy + dh / 2)) click 1

dialog_shown() {
    DIALOG=$(xdotool search --onlyvisible --name '^Надпись$' 2>/dev/null | head -n 1)
    [ -n "$DIALOG" ]
}
wait_until 5 dialog_shown || fail "the inscription dialog did not open from the menu"
# The field stands at 6,56 and "Применить" at 232,88 of the client area, inside a 5-pixel margin.
xdotool mousemove --window "$DIALOG" 60 70 click 1
xdotool type --delay 30 'Roma'
xdotool mousemove --window "$DIALOG" $((5 + 232 + 50)) $((5 + 88 + 12)) click 1
dialog_gone() { ! dialog_shown; }
wait_until 5 dialog_gone || fail "the inscription dialog stayed open after 'Применить'"

run_batch
close_and_wait
grep -qxF $'Text=Roma\r' "$app/settings.ini" || fail "settings.ini does not keep the inscription"

# With the inscription the stamp starts where it did and reaches further right; what differs
# from the picture without it lies right of the date.
plain_box=$(stamp_box "$pics/a.jpg" "$VM_WORK/plain/a.jpg")
inscribed_box=$(stamp_box "$pics/a.jpg" "$out/a.jpg")
IFS='x+' read -r pw ph px py <<<"$plain_box"
IFS='x+' read -r iw ih ix iy <<<"$inscribed_box"
((ix >= px - 1 && ix <= px + 1 && iy >= py - 3 && iy <= py + 1)) \
    || fail "the stamp moved: $plain_box without the inscription, $inscribed_box with it"
((iw >= pw + 25)) || fail "the stamp is no wider with the inscription: $plain_box, $inscribed_box"
added=$(convert "$VM_WORK/plain/a.jpg" "$out/a.jpg" -compose difference -composite -colorspace gray \
    -threshold 35% -format '%@' info:)
IFS='x+' read -r aw ah ax ay <<<"$added"
((ax >= px + pw - 2)) || fail "the stamp changed left of its inscription: $added, the date covers $plain_box"
[ "$(stamp_box "$pics/b.jpg" "$out/b.jpg")" = "$inscribed_box" ] \
    || fail "b.jpg was not stamped as a.jpg: $(stamp_box "$pics/b.jpg" "$out/b.jpg") against $inscribed_box"
