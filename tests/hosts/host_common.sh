# Shared helpers of the host tests (sourced, not run).
# Every process a test starts is recorded with track_pid and killed by PID
# when the test exits, whatever the outcome; all files live in $work.

step="setup"
pids=()
work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-host.XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"

track_pid() { pids+=("$1"); }

# Stops the processes in the reverse order of their start, each before the
# next: clients leave a JACK server before the server itself stops, so it
# shuts down cleanly and frees its entry in JACK's server registry.
cleanup()
{
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in $(seq 150); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "${VANTOR_KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

# Polls a command until it succeeds, for at most the given seconds.
wait_for()
{
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# Whether the JACK graph has this port (jack_lsp succeeds even when it has not).
has_port() { jack_lsp 2>/dev/null | grep -qxF "$1"; }

require_tools()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
}

# Copies a plug-in bundle into the work folder, so that a rebuild of the
# artefacts cannot change it under a running host.
copy_bundle()
{
    local source=$1 dest=$2
    [ -d "$source" ] || fail "no bundle at $source"
    mkdir -p "$dest"
    cp -R "$source" "$dest/" || fail "cannot copy $source"
    echo "$dest/$(basename "$source")"
}

# Starts a private JACK server on the dummy backend under a name used by
# this run only (prefix, then jackd's arguments); JACK clients started
# afterwards connect to it. Entries that killed servers left in JACK's
# machine-wide registry are freed first: it has room for only eight.
launch_jack()
{
    local prefix=$1
    shift
    export JACK_DEFAULT_SERVER="$prefix-$$-$RANDOM"
    export JACK_NO_AUDIO_RESERVATION=1
    export JACK_NO_START_SERVER=1
    python3 "$(dirname "${BASH_SOURCE[0]}")/jack_registry.py" reap >"$work/jackd.log" 2>&1 ||
        fail "cannot read JACK's server registry" "$work/jackd.log"
    jackd --no-realtime "$@" >>"$work/jackd.log" 2>&1 &
    track_pid $!
    wait_for 20 jack_lsp || fail "the JACK server '$JACK_DEFAULT_SERVER' did not come up" "$work/jackd.log"
}

start_jack()
{
    step="start JACK (dummy backend)"
    launch_jack vantor-test -d dummy -r 48000 -p 256
}

# Writes an LV2 state folder as hosts save one: the plug-in's base64 state
# string (from vantor-state-writer --base64) in state.ttl, with its manifest.
# Usage: lv2_state_folder <dir> <base64 file> <plugin uri>
lv2_state_folder()
{
    local dir=$1 b64=$2 plugin=$3
    mkdir -p "$dir"
    cat >"$dir/manifest.ttl" <<EOF
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .

<state.ttl>
	a pset:Preset ;
	lv2:appliesTo <$plugin> ;
	rdfs:seeAlso <state.ttl> .
EOF
    cat >"$dir/state.ttl" <<EOF
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .

<>
	a pset:Preset ;
	lv2:appliesTo <$plugin> ;
	state:state [
		<$plugin:StateString> "$(cat "$b64")"
	] .
EOF
}

# The set-up of a test that runs jalv (console) with a saved state and talks
# to it from a JACK client of python3-jack-client:
#   jalv_client_setup <script name> <LV2 bundle dir> <plugin uri> <state writer> <vantor-chords>
# checks the tools, copies the bundle and sets python, uri, writer, renderer.
jalv_client_setup()
{
    local script=$1
    shift
    [ $# -eq 4 ] || fail "usage: $script <LV2 bundle dir> <plugin uri> <state writer> <vantor-chords>"
    require_tools jackd jack_lsp jalv
    python=/usr/bin/python3
    "$python" -c "import jack" 2>/dev/null || fail "python3-jack-client is not installed (import jack fails for $python)"
    copy_bundle "$1" "$work/lv2" >/dev/null
    uri=$2
    writer=$3
    renderer=$4
    [ -x "$writer" ] || fail "state writer $writer is not executable"
    [ -x "$renderer" ] || fail "vantor-chords $renderer is not executable"
}

# The jalv tests below share their parameters between the saved state and the
# renderer through $shared, lines of "<id> <value>".

# Writes the LV2 state folder <dir> (and <dir>.b64) from the state writer with
# the given arguments and the shared parameters, its output in <log>.
write_shared_state()
{
    local dir=$1 log=$2
    shift 2
    local writer_args=("$@") id value
    while read -r id value; do writer_args+=(--param "$id=$value"); done <<<"$shared"
    "$writer" "${writer_args[@]}" "$dir.b64" >"$log" 2>&1 || fail "the state writer failed" "$log"
    lv2_state_folder "$dir" "$dir.b64" "$uri"
}

# Renders the expected notes: vantor-chords render <args> with the shared
# parameters, into <base>.mid and printed to <base>.print.
render_shared()
{
    local base=$1
    shift
    local render_args=("$@") id value
    while read -r id value; do render_args+=("--$id" "$value"); done <<<"$shared"
    "$renderer" render "${render_args[@]}" --print -o "$base.mid" >"$base.print" 2>&1 \
        || fail "vantor-chords render failed" "$base.print"
}

# Sets library_index to the place of a library progression in vantor-chords
# list: the state writer takes the place, the renderer the id.
find_library_index()
{
    local id=$1
    library_index=$("$renderer" list 2>/dev/null | awk -v id="$id" '$1 == id { print NR - 1 }')
    [ -n "$library_index" ] || fail "vantor-chords list does not show $id"
}

# Starts jalv (console) with the state folder <state>, its console input the
# FIFO <fifo> held open on fd 3 (jalv quits when it closes), its output in
# <log>; sets jalv_pid. Processes started later must close fd 3 (3>&-).
start_jalv_console()
{
    local state=$1 fifo=$2 log=$3
    mkfifo "$fifo"
    LV2_PATH="$work/lv2" jalv -x -n vantor -l "$state" "$uri" <"$fifo" >"$log" 2>&1 &
    jalv_pid=$!
    track_pid $jalv_pid
    exec 3>"$fifo"
    wait_for 30 has_port vantor:out || fail "jalv did not instantiate the plug-in (no port vantor:out)" "$log"
}

# Closes jalv's console input and waits for it to exit.
stop_jalv_console()
{
    local log=$1
    exec 3>&-
    wait_for 15 eval "! kill -0 $jalv_pid" || fail "jalv did not exit when its console input closed" "$log"
}

# Runs a JACK client script against the running jalv (the plug-in's ports
# under "vantor") with $work/expected.print, capturing into $work/capture.txt:
#   run_jalv_client <client script> <failure message> <message if jalv exits>
# and prints the client's last line.
run_jalv_client()
{
    local client=$1 failure=$2 exited=$3
    "$python" "$(dirname "${BASH_SOURCE[0]}")/$client" vantor "$work/expected.print" "$work/capture.txt" \
        >"$work/client.log" 2>&1 3>&- || fail "$failure" "$work/client.log" "$work/expected.print"
    kill -0 $jalv_pid 2>/dev/null || fail "$exited" "$work/jalv.log"
    tail -n 1 "$work/client.log"
}
