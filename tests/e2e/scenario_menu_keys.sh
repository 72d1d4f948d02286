# Typing in the menus with a Russian keyboard: Alt with the Cyrillic letter "Ф" opens "Файл" with
# its first item highlighted, and the letter "В" then chooses "Выбрать папку для сохранения
# картинок", whose folder dialog comes up. Cancelling it leaves the output folder unset.
source "$(dirname "$0")/lib.sh"

readonly HIGHLIGHT='rgb(198,211,239)'
readonly FOLDER_TITLE='Выберите папку для сохранения картинок'

app="$VM_WORK/app"
install_program "$app"
start_program "$app"
wait_main_window

# Prints how many pixels of the whole screen have exactly the colour of a highlighted menu item.
highlighted_pixels() {
    import -window root "$1" 2>/dev/null || fail "could not take a screenshot of the screen"
    convert "$1" -alpha off -fill black +opaque "$HIGHLIGHT" -fill white -opaque "$HIGHLIGHT" \
        -format '%[fx:round(mean*w*h)]' info:
}

folder_dialog_shown() {
    [ -n "$(xdotool search --onlyvisible --name "^${FOLDER_TITLE}\$" 2>/dev/null)" ]
}
folder_dialog_gone() {
    ! folder_dialog_shown
}

# Without a window manager the keyboard goes to the window under the pointer; it rests on the
# preview, where nothing lights up.
read_geometry
xdotool mousemove $((WIN_X + WIN_W - 100)) $((WIN_Y + WIN_H - 100))
before=$(highlighted_pixels "$VM_WORK/before.png")
[ "$before" -eq 0 ] || fail "$before pixels in the highlight colour before any key (shot: $VM_WORK/before.png)"

xdotool key --delay 50 alt+Cyrillic_ef
menu_open() {
    OPEN=$(highlighted_pixels "$VM_WORK/menu.png")
    # The first item of the drop-down, some 200 x 20 pixels, is highlighted.
    [ "$OPEN" -gt 2000 ]
}
wait_until 5 menu_open || fail "Alt+Ф did not open a drop-down with a highlighted item (shot: $VM_WORK/menu.png)"
folder_dialog_shown && fail "the folder dialog came up before its item was chosen"

xdotool key --delay 50 Cyrillic_ve
wait_until 10 folder_dialog_shown || fail "typing В in \"Файл\" did not bring up \"$FOLDER_TITLE\""
xdotool key --window "$(xdotool search --onlyvisible --name "^${FOLDER_TITLE}\$" | head -n 1)" Escape
wait_until 5 folder_dialog_gone || fail "the folder dialog did not close on Escape"
left=$(highlighted_pixels "$VM_WORK/after.png")
[ "$left" -eq 0 ] || fail "a highlighted item is still shown after the command ran (shot: $VM_WORK/after.png)"

close_and_wait
expect_bytes "$app/settings.ini" "$FIRST_START_SETTINGS"
