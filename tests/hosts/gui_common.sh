# Shared helpers of the window tests (sourced after host_common.sh, not run).
#
# A test starts its own X server (Xvfb, on a display number the server picks
# itself), shows the editor in a real host window there and drives it with
# xdotool at positions read from the editor's own layout (editor-layout
# points): the editor's origin on the screen plus a target's centre in the
# editor. Every screenshot is kept in the work folder; when a test fails, the
# folder is kept whatever VANTOR_KEEP_WORK says, with a screenshot of the
# whole screen, and the message names the step that failed.

# Debian's interpreter: python3-gi and python3-mido belong to it, not to
# whatever python3 comes first on the PATH.
debian_python=/usr/bin/python3
screen_width=1600
screen_height=1000
shot_count=0
last_shot=""
editor_x=0
editor_y=0
editor_width=0
editor_height=0

require_gui_tools()
{
    require_tools Xvfb xdotool xwininfo
    [ -x "$debian_python" ] || fail "$debian_python is not installed"
    "$debian_python" -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk, Gdk' 2>/dev/null \
        || fail "python3-gi and gir1.2-gtk-3.0 are not installed"
}

# jack_midi_dump releases its JACK client only on SIGINT; on SIGTERM the
# server needs seconds to stop. Such processes get SIGINT before the common
# clean-up stops everything in reverse order.
interrupt_pids=()
track_interruptible()
{
    track_pid "$1"
    interrupt_pids+=("$1")
}

gui_cleanup()
{
    local status=$? pid
    set +e # a failing step here must not stop the clean-up
    if [ $status -ne 0 ]; then
        VANTOR_KEEP_WORK=1
        if [ -n "${DISPLAY:-}" ]; then
            screenshot "$work/failure-screen.png" 0 0 $screen_width $screen_height 2>/dev/null
            xwininfo -root -tree >"$work/failure-windows.txt" 2>&1
        fi
    fi
    for pid in "${interrupt_pids[@]}"; do
        kill -INT "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    cleanup
}
trap gui_cleanup EXIT

# An X server of this run's own; the server chooses a free display number.
# No window manager runs, so the atoms one would have created are made
# first (-noreset keeps them when their client disconnects).
start_xvfb()
{
    step="start Xvfb"
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    track_pid $!
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start" "$work/xvfb.log"
    export DISPLAY=":$(head -n 1 "$work/display")"
    "$debian_python" "$here/x11_window.py" atoms || fail "cannot create the window-management atoms"
    # GTK programs must not wait for an accessibility bus that is not there.
    export NO_AT_BRIDGE=1
    mkdir -p "$work/home"
}

# A private JACK server on the dummy backend, synchronous with 1024-frame
# periods: measured under load, asynchronous mode with 256-frame periods
# lost or shifted MIDI events, while this was exact.
start_jack_sync()
{
    step="start JACK (dummy backend, synchronous)"
    launch_jack vantor-gui --sync -d dummy -r 48000 -p 1024
}

screenshot()
{
    "$debian_python" "$here/x11_window.py" screenshot "$@"
}

# Reads the editor's layout (editor-layout points ...) into $work/layout.txt.
read_layout()
{
    "$editor_layout" points "$@" >"$work/layout.txt" 2>"$work/layout.err" \
        || fail "editor-layout points $* failed" "$work/layout.err"
    read -r editor_width editor_height < <(layout_fact editor.size)
    [ "${editor_width:-0}" -gt 0 ] || fail "the layout has no editor size" "$work/layout.txt"
}

# A fact of the layout: the text after the target's name.
layout_fact()
{
    awk -v n="$1" '$1 == n { $1 = ""; sub(/^ /, ""); print; exit }' "$work/layout.txt"
}

# Sets tx, ty to the screen position of a layout target.
locate_target()
{
    local line
    line=$(layout_fact "$1")
    [ -n "$line" ] || fail "the editor's layout has no target '$1'" "$work/layout.txt"
    read -r tx ty <<<"$line"
    tx=$((editor_x + tx))
    ty=$((editor_y + ty))
}

click_target()
{
    locate_target "$1"
    xdotool mousemove "$tx" "$ty"
    sleep 0.15
    xdotool click 1
}

press_target()
{
    locate_target "$1"
    xdotool mousemove "$tx" "$ty"
    sleep 0.15
    xdotool mousedown 1
}

# Moves the pointer (a button may be held) to x y in small steps, as a hand
# does, so that the window sees a stream of motion events.
glide_to()
{
    local x=$1 y=$2 steps=${3:-24} x0 y0 i
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
    x0=$X
    y0=$Y
    for ((i = 1; i <= steps; i++)); do
        xdotool mousemove $((x0 + (x - x0) * i / steps)) $((y0 + (y - y0) * i / steps))
        sleep 0.03
    done
}

# Parks the pointer in the screen's corner, away from every window, so that
# nothing is drawn hovered.
pointer_away()
{
    xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
}

# Saves the whole screen as the next numbered screenshot of the run, named
# in last_shot.
keep_screen()
{
    shot_count=$((shot_count + 1))
    last_shot="$work/$(printf '%02d' $shot_count)-$1.png"
    screenshot "$last_shot" 0 0 $screen_width $screen_height
}

# Compares the editor as the window shows it with a headless render of the
# same state, by the reference-image test's rule. Animations settle within a
# second; a loaded machine may draw fewer frames, so a difference gets two
# more looks, 1.5 s apart, before it counts.
check_drawing()
{
    local name=$1 expected=$2 shot attempt
    pointer_away
    shot_count=$((shot_count + 1))
    shot="$work/$(printf '%02d' $shot_count)-$name.png"
    for attempt in 1 2 3; do
        sleep 1.5
        screenshot "$shot" "$editor_x" "$editor_y" "$editor_width" "$editor_height" || fail "cannot take a screenshot"
        "$editor_layout" compare "$shot" "$expected" "${shot%.png}-differences.png" >"$work/compare-$name.txt" 2>&1 \
            && break
        [ $attempt -lt 3 ] \
            || fail "the window does not draw what the headless render of the same state draws ($(head -n 1 "$work/compare-$name.txt")); see $shot, $expected and ${shot%.png}-differences.png"
    done
    echo "drawing '$name' matches the render: $(head -n 1 "$work/compare-$name.txt")"
}

# Fails when a program's log shows a crash, a JUCE assertion or leaked
# objects. JUCE prints the latter two only in debug builds (release builds
# compile assertions and the leak detector out).
check_log_clean()
{
    local log=$1
    if grep -nE 'JUCE Assertion|Leaked objects|\*\*\* Leaked|Segmentation fault|Aborted|terminate called|AddressSanitizer|runtime error' "$log" >"$work/log-problems.txt"; then
        fail "$(basename "$log") reports a problem" "$work/log-problems.txt"
    fi
}

# Closes a top-level window as a window manager's close button does and
# waits for its process to exit; fails on a non-zero exit status.
close_window_of()
{
    local window=$1 pid=$2 log=$3 status
    "$debian_python" "$here/x11_window.py" close "$window" || fail "cannot ask window $window to close"
    wait_for 20 eval "! kill -0 $pid" || fail "the program did not exit within 20 s of its window being closed" "$log"
    status=0
    wait "$pid" || status=$?
    [ $status -eq 0 ] || fail "the program exited with status $status when its window was closed" "$log"
}

# Starts jalv.gtk3 with the plug-in on the JACK server (as vantor) and waits
# for its editor. The editor is an X window of its own inside jalv's: the
# innermost one of the editor's size. jalv arranges its window after showing
# it, so the position counts once two readings half a second apart agree.
# Sets jalv_pid, editor_x, editor_y and host_window (jalv's window, named
# after the plug-in).
start_jalv_gtk()
{
    local uri=$1
    step="start jalv.gtk3"
    mkdir -p -m 700 "$work/runtime"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" LV2_PATH="$work/lv2" jalv.gtk3 -x --jack-name vantor "$uri" >"$work/jalv.log" 2>&1 &
    jalv_pid=$!
    track_pid $jalv_pid
    wait_for 30 has_port vantor:out || fail "jalv did not instantiate the plug-in (no port vantor:out)" "$work/jalv.log"
    wait_for 30 settled_editor_origin || fail "jalv shows no ${editor_width}x${editor_height} editor window" "$work/jalv.log"
    host_window=$(xdotool search --onlyvisible --name '^Vantor Chords$' | head -n 1)
    [ -n "$host_window" ] || fail "jalv's window is not named after the plug-in" "$work/jalv.log"
}

editor_window_origin()
{
    local origin
    origin=$(xwininfo -root -tree | awk -v size=" ${editor_width}x${editor_height}+" '
        index($0, size) { match($0, /^ */); if (RLENGTH > depth) { depth = RLENGTH; origin = $NF } }
        END { if (origin == "") exit 1; print origin }') || return 1
    IFS='+' read -r _ editor_x editor_y <<<"$origin"
}

settled_editor_origin()
{
    local x y
    editor_window_origin || return 1
    x=$editor_x
    y=$editor_y
    sleep 0.5
    editor_window_origin && [ "$editor_x" = "$x" ] && [ "$editor_y" = "$y" ]
}

# Writes the notes vantor-chords renders with the plug-in's defaults to
# $work/<name>.txt (and the file to <name>.mid): render_print <name> <render args>.
render_print()
{
    local name=$1
    shift
    "$vantor_chords" render "$@" --print -o "$work/$name.mid" >"$work/$name.txt" 2>&1 \
        || fail "vantor-chords render $* failed" "$work/$name.txt"
}

# Records the plug-in's MIDI output (vantor:out) into $work/midi.txt;
# captured counts its lines, midi_check runs midi_check.py into check.txt.
record_output()
{
    step="record the plug-in's output"
    jack_midi_dump -a dump >"$work/midi.txt" 2>"$work/dump.log" &
    track_interruptible $!
    wait_for 10 has_port dump:input || fail "jack_midi_dump did not start" "$work/dump.log"
    jack_connect vantor:out dump:input || fail "cannot connect vantor:out to the recorder"
}
captured() { wc -l <"$work/midi.txt"; }
midi_check() { "$debian_python" "$here/midi_check.py" "$@" >"$work/check.txt" 2>&1; }
