# First start without settings.ini: the window comes up at its default size in the screen's centre,
# and a close at once writes the default settings and an empty list. A list.txt found without
# settings.ini is not restored, so it is emptied too. A second start must restore the written state
# and write the same two files back.
source "$(dirname "$0")/lib.sh"

# Starts the program in DIR, checks the default geometry, closes it and checks the written files.
start_and_close_with_defaults() {
    local dir=$1
    start_program "$dir"
    wait_main_window
    read_geometry
    [ "$WIN_W" -eq 736 ] && [ "$WIN_H" -eq 555 ] || fail "window is ${WIN_W}x${WIN_H}, expected 736x555"
    # Centred on 1280x1024: (1280-736)/2 = 272, (1024-555)/2 = 234.5.
    [ "$WIN_X" -eq 272 ] && { [ "$WIN_Y" -eq 234 ] || [ "$WIN_Y" -eq 235 ]; } \
        || fail "window stands at $WIN_X,$WIN_Y, expected the centre 272,234"
    close_and_wait
    expect_bytes "$dir/settings.ini" "$FIRST_START_SETTINGS"
    expect_bytes "$dir/list.txt" ''
    [ "$(ls -A "$dir" | sort | tr '\n' ' ')" = 'list.txt settings.ini vistamark ' ] \
        || fail "the program folder holds more than its two files: $(ls -A "$dir" | tr '\n' ' ')"
}

fresh="$VM_WORK/fresh"
install_program "$fresh"
start_and_close_with_defaults "$fresh"
start_and_close_with_defaults "$fresh"

stale="$VM_WORK/stale_list"
install_program "$stale"
make_jpeg "$VM_WORK/p.jpg" 64x48 white
write_crlf "$stale/list.txt" "$VM_WORK/p.jpg" "$VM_WORK/p.jpg"
start_and_close_with_defaults "$stale"
