#!/usr/bin/env bash
# Runs the end-to-end scenarios against the real program on a private Xvfb display.
# Usage: run_all.sh VISTAMARK_EXE WORK_FOLDER CLOSE_HELPER_EXE
# Prints one line per scenario and closes with "N passed, M failed"; exits non-zero on a failure.
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 VISTAMARK_EXE WORK_FOLDER CLOSE_HELPER_EXE" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
VM_EXE="$(realpath "$1")"
VM_CLOSE="$(realpath "$3")"
export VM_EXE VM_CLOSE
work="$2"
for tool in Xvfb xdotool xdpyinfo import convert identify iconv xclip djpeg jpegtran; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install_deps.sh installs it)" >&2; exit 2; }
done
[ -x "$VM_EXE" ] || { echo "no program at $VM_EXE" >&2; exit 2; }
[ -x "$VM_CLOSE" ] || { echo "no close helper at $VM_CLOSE" >&2; exit 2; }
mkdir -p "$work"
work="$(realpath "$work")"

xvfb_pid=''
stop_xvfb() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap stop_xvfb EXIT
trap 'exit 143' TERM INT

# The first display number from 91 on whose server comes up within 5 s.
for n in $(seq 91 130); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        # Another server may own the number and answer for it while ours is still failing.
        xdpyinfo -display ":$n" >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null \
            && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ] && break 2
        sleep 0.1
    done
    stop_xvfb
    xvfb_pid=''
done
[ -n "$xvfb_pid" ] || { echo "no Xvfb display could be started (see $work/xvfb.log)" >&2; exit 2; }
export DISPLAY=":$n"

scenarios=(first_start restore batch batch_failures no_settings_write menu_keys inscription window_answers)
passed=0
failed=0
for name in "${scenarios[@]}"; do
    export VM_WORK="$work/$name"
    [ -e "$VM_WORK" ] && chmod -R u+w "$VM_WORK" && rm -rf "$VM_WORK"
    mkdir -p "$VM_WORK"
    started=$SECONDS
    timeout 45 bash "$here/scenario_$name.sh" >"$VM_WORK/scenario.log" 2>&1
    status=$?
    took=$((SECONDS - started))
    if [ "$status" -eq 0 ]; then
        echo "PASS $name (${took}s)"
        passed=$((passed + 1))
    else
        [ "$status" -eq 124 ] && echo "timed out after 45 s" >>"$VM_WORK/scenario.log"
        echo "FAIL $name (${took}s):"
        sed 's/^/    /' "$VM_WORK/scenario.log"
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
