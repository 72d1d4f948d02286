# Shared steps of the end-to-end scenarios; sourced by each scenario script.
# run_all.sh exports: VM_EXE (the built program), VM_CLOSE (the close helper), VM_WORK (this
# scenario's own empty folder) and DISPLAY (the Xvfb display).

set -u

readonly MAIN_TITLE='Vistamark'
# Expected bytes of settings.ini after a first start and an immediate close.
readonly FIRST_START_SETTINGS='[Settings]\r\nFont=\r\nColor=0\r\nFontSize=0\r\nLabelTop=40\r\nLabelLeft=35\r\nImage=\r\nDate=\r\nDirPath=\r\nDirAdded=\r\nText=\r\nLevel=80\r\nHeight=555\r\nWidth=736\r\n\r\n[FontStyle]\r\nBold=0\r\nItalic=0\r\nUnderLine=0\r\n'

VM_PID=''
VM_WINDOW=''

fail() {
    echo "$*" >&2
    exit 1
}

# A started program that a failed check leaves behind must not outlive its scenario.
stop_leftover() {
    if [ -n "$VM_PID" ] && kill -0 "$VM_PID" 2>/dev/null; then
        kill "$VM_PID" 2>/dev/null
    fi
}
trap stop_leftover EXIT
trap 'exit 143' TERM INT

# Polls COMMAND every 0.1 s until it succeeds or SECONDS have passed.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Copies the program into a fresh folder DIR (created here) so that its settings.ini and
# list.txt are the scenario's own.
install_program() {
    mkdir -p "$1"
    cp "$VM_EXE" "$1/vistamark"
}

# Starts DIR/vistamark from another working folder, so that the program must find its files
# beside itself and not in the current folder.
start_program() {
    local dir=$1
    local runtime="$VM_WORK/xdg-runtime"
    mkdir -p "$runtime" && chmod 700 "$runtime"
    (cd "$VM_WORK" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
        LC_ALL=C.UTF-8 TZ=Europe/Moscow "$dir/vistamark") >>"$VM_WORK/program.log" 2>&1 &
    VM_PID=$!
}

visible_windows() {
    xdotool search --onlyvisible --name "^${MAIN_TITLE}\$" 2>/dev/null
}

main_window_shown() {
    kill -0 "$VM_PID" 2>/dev/null || fail "the program exited before showing its window (log: $VM_WORK/program.log)"
    VM_WINDOW=$(visible_windows | head -n 1)
    [ -n "$VM_WINDOW" ]
}

wait_main_window() {
    wait_until 15 main_window_shown || fail "no visible window captioned '$MAIN_TITLE' within 15 s"
}

# Sets WIN_X, WIN_Y, WIN_W, WIN_H from the main window's geometry.
read_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$VM_WINDOW")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

program_gone() {
    ! kill -0 "$VM_PID" 2>/dev/null
}

# Closes the main window as a window manager's close box would and waits for the program to end
# with status 0.
close_and_wait() {
    "$VM_CLOSE" "$MAIN_TITLE" || fail "the close helper could not reach the main window"
    wait_until 10 program_gone || fail "the program was still running 10 s after its window was asked to close"
    local status=0
    wait "$VM_PID" || status=$?
    VM_PID=''
    [ "$status" -eq 0 ] || fail "the program exited with status $status after the close"
}

# Writes the lines given as arguments to FILE, each ended by CR LF.
write_crlf() {
    local file=$1
    shift
    : >"$file"
    local line
    for line in "$@"; do printf '%s\r\n' "$line" >>"$file"; done
}

# Makes a JPEG of one colour: make_jpeg FILE WIDTHxHEIGHT COLOUR.
make_jpeg() {
    convert -size "$2" "xc:$3" -quality 95 "$1" || fail "convert could not make $1"
}

# Fails with a readable difference unless FILE holds exactly the bytes of the printf format EXPECTED.
expect_bytes() {
    local file=$1 expected=$2
    [ -f "$file" ] || fail "$file was not written"
    if ! cmp -s "$file" <(printf '%b' "$expected"); then
        # cat -A shows the line ends: "^M$" for CR LF.
        fail "$file differs from what was expected (< expected, > written):
$(diff <(printf '%b' "$expected" | cat -A) <(cat -A "$file"))"
    fi
}

# Takes a screenshot of the main window into FILE.
shoot_window() {
    import -window "$VM_WINDOW" "$1" 2>/dev/null || fail "could not take a screenshot of the main window"
}

# Prints how many pixels of the PNG FILE lie within 6% of COLOUR.
count_colour() {
    convert "$1" -alpha off -fuzz 6% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Converts a UTF-8 text on standard input to the Windows-1251 bytes that the program's files hold.
to_cp1251() {
    iconv -f UTF-8 -t CP1251
}

# Prints the box "WxH+X+Y" of the pixels where STAMPED differs strongly from SOURCE: the stamp's
# ink, since both are otherwise the same picture. Fails when there is none.
stamp_box() {
    local box
    box=$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 35% -format '%@' info:)
    [[ $box =~ ^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$ ]] && [ "${box%%x*}" -gt 0 ] || fail "no stamp found in $2 ($box)"
    echo "$box"
}

# Takes the idle window's screenshot $VM_WORK/idle.png and finds in it TOOLBAR_TOP, the toolbar
# strip's top row.
toolbar_found() {
    shoot_window "$VM_WORK/idle.png"
    # The strip ends in two dark rows, 62 rows below its top; it stretches to the right edge.
    local dark_row
    dark_row=$(convert "$VM_WORK/idle.png" -crop "1x200+$((WIN_W - 5))+0" +repage -depth 8 txt:- \
        | awk -F'[,:]' '/#4D4D4D/ { print $2; exit }')
    [ -n "$dark_row" ] && TOOLBAR_TOP=$((dark_row - 62))
}

# Prints a checksum of the pixels of REGION (WxH+X+Y) in the screenshot FILE.
region_sum() {
    convert "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
