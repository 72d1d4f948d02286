# First start in an empty folder: the window comes up at its design size in the screen's centre,
# and a close at once writes the default settings and an empty list. A second start must restore
# that state and write the same two files back.
source "$(dirname "$0")/lib.sh"

app="$VM_WORK/app"
install_program "$app"

start_program "$app"
wait_main_window
read_geometry
[ "$WIN_W" -eq 736 ] && [ "$WIN_H" -eq 555 ] || fail "first window is ${WIN_W}x${WIN_H}, expected 736x555"
# Centred on 1280x1024: (1280-736)/2 = 272, (1024-555)/2 = 234.5.
[ "$WIN_X" -eq 272 ] && { [ "$WIN_Y" -eq 234 ] || [ "$WIN_Y" -eq 235 ]; } \
    || fail "first window stands at $WIN_X,$WIN_Y, expected the centre 272,234"
close_and_wait

expect_bytes "$app/settings.ini" "$FIRST_START_SETTINGS"
expect_bytes "$app/list.txt" ''
[ "$(ls "$app" | sort | tr '\n' ' ')" = 'list.txt settings.ini vistamark ' ] \
    || fail "the program folder holds more than its two files: $(ls "$app")"

start_program "$app"
wait_main_window
read_geometry
[ "$WIN_W" -eq 736 ] && [ "$WIN_H" -eq 555 ] || fail "restored window is ${WIN_W}x${WIN_H}, expected 736x555"
close_and_wait

expect_bytes "$app/settings.ini" "$FIRST_START_SETTINGS"
expect_bytes "$app/list.txt" ''
