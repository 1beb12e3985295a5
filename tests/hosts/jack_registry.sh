#!/usr/bin/env bash
# JACK's machine-wide server registry holds eight servers, and a killed
# server keeps its entry. This fills the registry with killed servers until
# JACK itself refuses another ("Too many servers already active"), then
# checks that the tests' launch_jack still brings a server up.
# Usage: jack_registry.sh
set -euo pipefail
test_name="JACK registry"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

require_tools jackd jack_lsp python3

# Starts a server without freeing anything first and kills it once it is up.
# Returns 1 when JACK refused to start it because the registry is full.
start_and_kill()
{
    local log="$work/killed-$1.log" pid
    JACK_DEFAULT_SERVER="vantor-killed-$$-$1" JACK_NO_AUDIO_RESERVATION=1 \
        jackd --no-realtime -d dummy -r 48000 -p 256 >"$log" 2>&1 &
    pid=$!
    track_pid $pid
    if ! JACK_DEFAULT_SERVER="vantor-killed-$$-$1" JACK_NO_START_SERVER=1 wait_for 20 jack_lsp; then
        grep -q "Too many servers already active" "$log" && return 1
        fail "server $1 neither came up nor found the registry full" "$log"
    fi
    kill -KILL $pid
    wait $pid 2>/dev/null || true
}

step="fill the registry with killed servers"
full=""
for i in $(seq 1 9); do
    start_and_kill "$i" || { full=yes; break; }
done
[ -n "$full" ] || fail "JACK started a ninth server while eight killed ones were registered"
python3 "$here/jack_registry.py" list >"$work/registry.txt"
grep -q " dead " "$work/registry.txt" || fail "the registry lists no killed server" "$work/registry.txt"

start_jack
python3 "$here/jack_registry.py" list >"$work/registry.txt"
if grep -q " dead " "$work/registry.txt"; then
    fail "killed servers are still registered after launch_jack" "$work/registry.txt"
fi
# What the killed servers left besides their entries, named for this run only.
rm -f /dev/shm/jack_vantor-killed-$$-* /dev/shm/jack_sem.0_vantor-killed-$$-*
echo "PASSED: $test_name"
