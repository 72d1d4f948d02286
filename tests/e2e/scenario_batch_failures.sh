# A batch run that cannot write everything, driven with clicks on the toolbar and the list:
# - a picture missing from the middle of the list is passed over; the others are written, and the
#   closing box names the missing one and why;
# - an output folder on a disk that fills up ends the run at the picture that does not fit; the box
#   says why, the folder holds the pictures written before it, whole, and nothing else;
# - Stop during a run of large pictures ends it with "Остановлено" and the count it wrote;
# - clicks on list entries during a run change nothing written: every picture is written once,
#   from its own source. While a run goes on Start is hidden and Stop and the progress bar are
#   shown; after it the window is idle again and runs again.
# The box's text is read as a person would take it away: Ctrl+C in the box, then the clipboard.
source "$(dirname "$0")/lib.sh"

readonly BUTTON=64
# The toolbar's slots, from its left edge: Start stands in the fifth, About after it; during a
# run About moves into Start's place and Stop follows it.
readonly START_SLOT=4 ABOUT_SLOT=5 EMPTY_SLOT=6 STOP_SLOT=5

full_disk="$VM_WORK/full_disk"
# A failed check must leave neither a paused program nor a mounted disk behind.
finish() {
    [ -n "$VM_PID" ] && kill -CONT "$VM_PID" 2>/dev/null
    stop_leftover
    if mountpoint -q "$full_disk"; then
        umount "$full_disk" 2>/dev/null || umount -l "$full_disk"
    fi
}
trap finish EXIT

# Pauses the program, so that clicks meant for the middle of a run arrive there on any machine:
# they wait for it, as they would for a busy program, and it takes them between two pictures.
pause_program() {
    kill -STOP "$VM_PID"
}
resume_program() {
    kill -CONT "$VM_PID"
}

# Counts the pictures in FOLDER; the temporary files of a write in progress are hidden, not ".jpg".
count_outputs() {
    local found
    shopt -s nullglob
    found=("$1"/*.jpg)
    shopt -u nullglob
    echo "${#found[@]}"
}

# Waits up to SECONDS for FOLDER to hold COUNT pictures, looking every 20 ms, so that a run is
# caught while it still has pictures to write.
wait_outputs() {
    local folder=$1 count=$2 tries=$(($3 * 50))
    while ((tries-- > 0)); do
        (($(count_outputs "$folder") >= count)) && return 0
        sleep 0.02
    done
    return 1
}

# Starts the program from DIR; takes the idle window's screenshot $VM_WORK/idle.png, with the
# pointer resting on the preview, and finds in it TOOLBAR_TOP and the ink of the list's text from
# INK_TOP, INK_HEIGHT rows high.
start_and_look() {
    start_program "$1"
    wait_main_window
    read_geometry
    rest_pointer
    wait_until 10 toolbar_found || fail "no toolbar strip found in $VM_WORK/idle.png"
    # The list's white field, down the column 150 pixels from the left edge, and the ink within it.
    local field_top field_bottom ink
    read -r field_top field_bottom < <(convert "$VM_WORK/idle.png" -crop "1x$WIN_H+150+0" +repage \
        -depth 8 txt:- | awk -F'[,:]' -v below=$((TOOLBAR_TOP + BUTTON)) \
            '$2 > below && /#FFFFFF/ { if (first == "") first = $2; last = $2 } END { print first, last }')
    [ -n "$field_top" ] || fail "no list found in $VM_WORK/idle.png"
    ink=$(convert "$VM_WORK/idle.png" -crop "280x$((field_bottom - field_top - 3))+10+$((field_top + 2))" +repage \
        -threshold 50% -format '%@' info:)
    IFS='x+' read -r _ INK_HEIGHT _ INK_TOP <<<"$ink"
    INK_TOP=$((INK_TOP + field_top + 2))
}


# Without a window manager the pointer stays where it was put: on the preview no control lights up.
rest_pointer() {
    xdotool mousemove --window "$VM_WINDOW" $((WIN_W - 100)) $((WIN_H - 100))
}

click_slot() {
    xdotool mousemove --window "$VM_WINDOW" $(($1 * BUTTON + BUTTON / 2)) $((TOOLBAR_TOP + BUTTON / 2)) click 1
}

# Clicks the list's entry ROW of COUNT entries. The rows are told apart by the ink of their text:
# COUNT rows of one height from the first ink to the last.
click_entry() {
    local row=$1 count=$2
    xdotool mousemove --window "$VM_WINDOW" 60 $((INK_TOP + INK_HEIGHT * (2 * row + 1) / (2 * count))) click 1
}

slot() {
    echo "${BUTTON}x${BUTTON}+$(($1 * BUTTON))+$TOOLBAR_TOP"
}
toolbar_region() {
    echo "$((7 * BUTTON))x${BUTTON}+0+$TOOLBAR_TOP"
}
# The right end of the status bar, where the progress bar stands during a run.
progress_region() {
    echo "230x19+$((WIN_W - 230))+$((WIN_H - 19))"
}

# Fails unless the screenshot SHOT, taken during a run, shows Start hidden, About in its place,
# Stop after it and the progress bar.
expect_running() {
    local shot=$1 idle=$VM_WORK/idle.png
    [ "$(region_sum "$shot" "$(slot $START_SLOT)")" = "$(region_sum "$idle" "$(slot $ABOUT_SLOT)")" ] \
        || fail "during the run About is not in Start's place: Start is shown (shot: $shot)"
    local stop
    stop=$(region_sum "$shot" "$(slot $STOP_SLOT)")
    [ "$stop" != "$(region_sum "$idle" "$(slot $ABOUT_SLOT)")" ] \
        && [ "$stop" != "$(region_sum "$idle" "$(slot $EMPTY_SLOT)")" ] \
        || fail "during the run no Stop button follows About (shot: $shot)"
    [ "$(region_sum "$shot" "$(progress_region)")" != "$(region_sum "$idle" "$(progress_region)")" ] \
        || fail "during the run the status bar shows no progress bar (shot: $shot)"
}

# The toolbar and the status bar's end are as before the run: Start in its place, no Stop, no
# progress bar.
window_idle() {
    local now=$VM_WORK/after.png idle=$VM_WORK/idle.png region
    shoot_window "$now"
    for region in "$(toolbar_region)" "$(progress_region)"; do
        [ "$(region_sum "$now" "$region")" = "$(region_sum "$idle" "$region")" ] || return 1
    done
}
expect_idle() {
    rest_pointer
    wait_until 5 window_idle || fail "after the run the window is not idle: the toolbar or the status bar \
differ from before it (shots: $VM_WORK/idle.png, $VM_WORK/after.png)"
}

message_box_shown() {
    BOX=$(visible_windows | grep -vx "$VM_WINDOW" | head -n 1)
    [ -n "$BOX" ]
}
message_box_gone() {
    [ -z "$(visible_windows | grep -vx "$VM_WINDOW")" ]
}
# When the program last put something on the clipboard; empty while nothing is there.
clipboard_time() {
    xclip -o -selection clipboard -t TIMESTAMP 2>/dev/null
}
clipboard_renewed() {
    local now
    now=$(clipboard_time)
    [ -n "$now" ] && [ "$now" != "$COPIED_BEFORE" ]
}
# Waits for the box that ends the run, copies its text into BOX_TEXT with Ctrl+C and closes it
# with Return.
read_closing_box() {
    wait_until 30 message_box_shown || fail "no message box within 30 s of the run's start"
    COPIED_BEFORE=$(clipboard_time)
    xdotool key ctrl+c
    wait_until 5 clipboard_renewed || fail "Ctrl+C in the message box put nothing on the clipboard"
    BOX_TEXT=$(xclip -o -selection clipboard)
    xdotool key Return
    wait_until 5 message_box_gone || fail "the message box did not close on Return"
}

# Fails unless BOX_TEXT is exactly the lines given.
expect_box_lines() {
    local expected
    expected=$(printf '%s\n' "$@")
    [ "$BOX_TEXT" = "$expected" ] || fail "the box says (< expected, > shown):
$(diff <(echo "$expected") <(echo "$BOX_TEXT"))"
}

# Fails unless FOLDER holds exactly the files NAMES..., nothing hidden or temporary besides.
expect_folder() {
    local folder=$1
    shift
    local held wanted
    held=$(ls -A "$folder" | sort | tr '\n' ' ')
    wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    [ "$held" = "$wanted" ] || fail "$folder holds '$held', expected '$wanted'"
}

# Fails unless WRITTEN is a whole JPEG of the pixel size of SOURCE.
expect_written_from() {
    local source=$1 written=$2
    djpeg -outfile /dev/null "$written" 2>/dev/null || fail "$written is not a whole JPEG"
    local size wanted
    size=$(identify -ping -format '%wx%h' "$written")
    wanted=$(identify -ping -format '%wx%h' "$source")
    [ "$size" = "$wanted" ] || fail "$written is $size, its source $source $wanted"
}

# Writes the program's files for a session in DIR: the output folder OUT and the list PICTURES...
prepare_session() {
    local dir=$1 out=$2
    shift 2
    install_program "$dir"
    write_crlf "$dir/list.txt" "$@"
    write_crlf "$dir/settings.ini" '[Settings]' 'LabelTop=40' 'LabelLeft=35' "Image=$1" 'Date=1' \
        "DirPath=$out" 'Level=80'
}

# 1. A picture gone from the middle of a list of five.
pics="$VM_WORK/missing/pictures"
out="$VM_WORK/missing/out"
mkdir -p "$pics" "$out"
list=()
for name in a b c d e; do
    list+=("$pics/$name.jpg")
    [ "$name" = c ] || make_jpeg "$pics/$name.jpg" "$((120 + ${#list[@]} * 8))x90" orange
done
prepare_session "$VM_WORK/missing/app" "$out" "${list[@]}"
start_and_look "$VM_WORK/missing/app"
click_slot $START_SLOT
read_closing_box
expected=$(printf '%s\n' 'Записано картинок: 4 из 5.' '' 'Не записаны:')
[ "$(head -n 3 <<<"$BOX_TEXT")" = "$expected" ] || fail "the box for a missing picture begins otherwise: $BOX_TEXT"
reason=$(tail -n +4 <<<"$BOX_TEXT")
[[ $reason == 'c.jpg — '*'нет такого файла или папки.' && $reason != *$'\n'* ]] \
    || fail "the box does not name c.jpg alone as missing: $BOX_TEXT"
expect_folder "$out" a.jpg b.jpg d.jpg e.jpg
for name in a b d e; do expect_written_from "$pics/$name.jpg" "$out/$name.jpg"; done
expect_idle
close_and_wait

# 2. An output folder on a disk with room for one picture: noise, which hardly compresses, makes
# each some 70 KB.
pics="$VM_WORK/full/pictures"
mkdir -p "$pics" "$full_disk"
list=()
for n in 1 2 3 4 5; do
    convert -seed "$n" -size 400x300 xc: +noise Random -quality 95 "$pics/n$n.jpg" \
        || fail "convert could not make n$n.jpg"
    list+=("$pics/n$n.jpg")
done
mount -t tmpfs -o size=112k,mode=0755 tmpfs "$full_disk" || fail "could not mount a small disk on $full_disk"
prepare_session "$VM_WORK/full/app" "$full_disk" "${list[@]}"
start_and_look "$VM_WORK/full/app"
click_slot $START_SLOT
read_closing_box
written=$(sed -n 's/^Записано картинок: \([0-9]\) из 5\.$/\1/p' <<<"$BOX_TEXT")
[[ $written == [12] ]] || fail "the full disk did not end the run after one or two pictures: $BOX_TEXT"
failed=$((written + 1))
ended='Запись прервана: картинку не удалось записать, остальные не записались бы так же.'
[ "$(sed -n 2p <<<"$BOX_TEXT")" = "$ended" ] \
    || fail "the box does not say that the run ended at a picture it could not write: $BOX_TEXT"
[[ $(sed -n 5p <<<"$BOX_TEXT") == "n$failed.jpg — "*'на диске нет места.' ]] \
    || fail "the box does not say that n$failed.jpg found no space: $BOX_TEXT"
lines=('Не записаны:' "$(sed -n 5p <<<"$BOX_TEXT")")
for ((n = failed + 1; n <= 5; n++)); do lines+=("n$n.jpg — не записана: запись прервана"); done
expected=$(printf '%s\n' "${lines[@]}")
[ "$(tail -n +4 <<<"$BOX_TEXT")" = "$expected" ] || fail "the box lists what was not written otherwise: $BOX_TEXT"
names=()
for ((n = 1; n <= written; n++)); do names+=("n$n.jpg"); done
expect_folder "$full_disk" "${names[@]}"
for name in "${names[@]}"; do expect_written_from "$pics/$name" "$full_disk/$name"; done
expect_idle
close_and_wait
umount "$full_disk" || fail "could not unmount $full_disk"

# 3 and 4. Eight large pictures, each of its own size; Stop in the first run, clicks on the list in
# the second.
pics="$VM_WORK/large/pictures"
out="$VM_WORK/large/out"
mkdir -p "$pics" "$out"
make_jpeg "$pics/base.jpg" 3200x2400 'rgb(90,160,220)'
list=()
for n in 1 2 3 4 5 6 7 8; do
    jpegtran -crop "$((3200 - 16 * n))x$((2400 - 16 * n))+0+0" -outfile "$pics/p$n.jpg" "$pics/base.jpg" \
        || fail "jpegtran could not make p$n.jpg"
    list+=("$pics/p$n.jpg")
done
rm "$pics/base.jpg"
prepare_session "$VM_WORK/large/app" "$out" "${list[@]}"
start_and_look "$VM_WORK/large/app"

click_slot $START_SLOT
wait_outputs "$out" 1 20 || fail "the first run wrote nothing within 20 s"
pause_program
paused_at=$(count_outputs "$out")
((paused_at < 8)) || fail "the run ended before Stop could be clicked in it"
click_slot $STOP_SLOT
rest_pointer
resume_program
read_closing_box
# The run finishes the picture it was writing when Stop came, and perhaps the next one, begun
# before the program had read the click.
count=$(count_outputs "$out")
((count <= paused_at + 2)) || fail "Stop clicked after picture $paused_at let the run write $count"
expect_box_lines "Остановлено. Записано картинок: $count из 8."
names=()
for ((n = 1; n <= count; n++)); do names+=("p$n.jpg"); done
expect_folder "$out" "${names[@]}"
for name in "${names[@]}"; do expect_written_from "$pics/$name" "$out/$name"; done
expect_idle

rm -f "$out"/*
click_slot $START_SLOT
wait_outputs "$out" 2 20 || fail "the second run did not write two pictures within 20 s"
pause_program
# Three pictures to go: the clicks are taken before the last one begins, even one picture late.
(($(count_outputs "$out") <= 5)) || fail "the run was too near its end to click the list in it"
shoot_window "$VM_WORK/running.png"
expect_running "$VM_WORK/running.png"
for row in 7 0 5 2 6; do click_entry "$row" 8; done
rest_pointer
resume_program
read_closing_box
expect_box_lines 'Успешно завершено!'
expect_folder "$out" p1.jpg p2.jpg p3.jpg p4.jpg p5.jpg p6.jpg p7.jpg p8.jpg
for n in 1 2 3 4 5 6 7 8; do expect_written_from "$pics/p$n.jpg" "$out/p$n.jpg"; done
expect_idle
close_and_wait
