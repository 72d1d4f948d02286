# A batch run started by a click on the toolbar's Start button writes a stamped JPEG of every
# listed picture into the output folder, under the picture's own name with ".jpg", at the picture's
# pixel size and the chosen quality, with the stamp at the restored height and at the fraction of
# each picture's width that the restored place has on the restored picture.
source "$(dirname "$0")/lib.sh"

app="$VM_WORK/app"
pics="$VM_WORK/pictures"
out="$VM_WORK/out"
label_top=100
install_program "$app"
mkdir -p "$pics" "$out"

# name, size, colour, and where the stamp's left edge goes: 35 of a.jpg's 320 pixels, so the same
# fraction of the others' widths, rounded half to even; the ".jpeg" one must come out as ".jpg".
pictures=(
    'a.jpg 320x240 orange 35'
    'b.jpg 400x300 rgb(120,190,240) 44'
    'c.jpeg 240x320 rgb(150,220,150) 26'
)
list=()
for entry in "${pictures[@]}"; do
    read -r name size colour _ <<<"$entry"
    make_jpeg "$pics/$name" "$size" "$colour"
    # One file time for all, so that every stamp reads the same.
    touch -d '2023-07-14 15:30:00' "$pics/$name"
    list+=("$pics/$name")
done
write_crlf "$app/list.txt" "${list[@]}"
write_crlf "$app/settings.ini" '[Settings]' "LabelTop=$label_top" 'LabelLeft=35' "Image=$pics/a.jpg" \
    'Date=1' "DirPath=$out" 'Text=Rome' 'Level=80'

start_program "$app"
wait_main_window
read_geometry
shoot_window "$VM_WORK/before_run.png"
# The restored picture a.jpg fills a 320x240 box of the preview; over it the stamp stands where it
# was stored, as nothing has re-placed it yet.
shown=$(convert "$VM_WORK/before_run.png" -alpha off -fuzz 6% -fill black +opaque orange -format '%@' info:)
[ "${shown%%+*}" = 320x240 ] || fail "the preview shows an orange box of $shown, expected a.jpg's 320x240 (shot: $VM_WORK/before_run.png)"
convert "$VM_WORK/before_run.png" -crop "$shown" +repage "$VM_WORK/preview.png"
preview_box=$(stamp_box "$pics/a.jpg" "$VM_WORK/preview.png")
IFS='x+' read -r pw ph px py <<<"$preview_box"
((px >= 35 && px <= 39 && py >= label_top && py <= label_top + 8)) \
    || fail "the preview's stamp covers $preview_box, expected it from 35,$label_top"

# The toolbar strip ends in two dark rows; its top is 62 rows above the first of them. It stretches
# to the right edge, so a column there shows it whatever the menu bar's height.
dark_row=$(convert "$VM_WORK/before_run.png" -crop "1x200+$((WIN_W - 5))+0" +repage -depth 8 txt:- \
    | awk -F'[,:]' '/#4D4D4D/ { print $2; exit }')
[ -n "$dark_row" ] || fail "no toolbar strip found in $VM_WORK/before_run.png"
toolbar_top=$((dark_row - 62))
# Start is the fifth 64-pixel button from the left edge.
xdotool mousemove --window "$VM_WINDOW" $((4 * 64 + 32)) $((toolbar_top + 32)) click 1

message_box_shown() {
    BOX=$(visible_windows | grep -vx "$VM_WINDOW" | head -n 1)
    [ -n "$BOX" ]
}
message_box_gone() {
    [ -z "$(visible_windows | grep -vx "$VM_WINDOW")" ]
}
wait_until 20 message_box_shown || fail "no '$MAIN_TITLE' message box within 20 s of clicking Start"
xdotool key Return
wait_until 5 message_box_gone || fail "the message box did not close on Return"
close_and_wait

[ "$(ls "$out" | sort | tr '\n' ' ')" = 'a.jpg b.jpg c.jpg ' ] \
    || fail "the output folder holds '$(ls "$out" | tr '\n' ' ')', expected a.jpg b.jpg c.jpg"
for entry in "${pictures[@]}"; do
    read -r name size colour left <<<"$entry"
    written="$out/${name%.*}.jpg"
    [ "$(identify -format '%m %wx%h %Q' "$written")" = "JPEG $size 80" ] \
        || fail "$written is '$(identify -format '%m %wx%h quality %Q' "$written")', expected JPEG $size quality 80"
    [ "$(head -c 11 "$written" | tail -c 5 | od -An -c | tr -d ' ')" = 'JFIF\0' ] \
        || fail "$written does not start with a JFIF header"
    # Where the output differs strongly from its source is where the stamp stands: where the
    # preview showed it, as a fraction of the width, and at the restored top. The text is the same
    # for all three, so its ink has the preview's size: the same font at the same pixel size.
    box=$(stamp_box "$pics/$name" "$written")
    IFS='x+' read -r w h x y <<<"$box"
    ((x >= left && x <= left + 4 && y >= label_top && y <= label_top + 8)) \
        || fail "the stamp in $written covers $box; expected it from $left,$label_top"
    ((w >= pw - 2 && w <= pw + 2 && h >= ph - 2 && h <= ph + 2 && y >= py - 1 && y <= py + 1)) \
        || fail "the stamp in $written covers $box, the preview's $preview_box: they differ in size or height"
done

# The close during idle stores where the run left the stamp and which picture it showed last.
for line in "LabelTop=$label_top" 'LabelLeft=26' "Image=$pics/c.jpeg" "DirPath=$out" 'Level=80'; do
    grep -qxF "$line"$'\r' "$app/settings.ini" || fail "settings.ini lacks '$line' after the run"
done
