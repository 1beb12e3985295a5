# The shell tests' way to stop (sourced, not run):
#   fail <message> [log ...]
# prints the failure with the test's name (where it sets test_name) and its
# current step, then the end of each log that holds anything, and exits 1.
fail()
{
    echo "FAILED [${test_name:+$test_name: }$step] $1"
    shift
    for log in "$@"; do
        [ -s "$log" ] && { echo "--- $(basename "$log") ---"; tail -n 40 "$log"; }
    done
    exit 1
}
