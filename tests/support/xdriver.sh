# Sourced by XvfbRun before a test's script: drives the program's real window on
# the private X server. Every wait is for a condition, bounded by X_LIMIT seconds,
# and a wait that gives up says what it waited for and ends the script (status 90).
# Under load a program takes seconds to map its window, and a key sent before the
# window holds the input focus goes to no one; so keys are sent only to a window
# that X reports focused.

X_LIMIT=${X_LIMIT:-60}
x_pid=
x_wid=

x_say() { echo "xdriver: $*" >&2; }

x_fail()
{
    x_say "gave up: $*"
    [ -z "$x_pid" ] || kill "$x_pid" 2>/dev/null
    exit 90
}

x_deadline() { echo $(($(date +%s) + X_LIMIT)); }

x_alive() { kill -0 "$x_pid" 2>/dev/null; }

# x_start PROGRAM [ARGS...]: starts the program in the background (its pid in
# x_pid); redirections given to x_start are the program's.
x_start()
{
    "$@" &
    x_pid=$!
}

# x_window: waits until the program has a window mapped; its id in x_wid.
x_window()
{
    x_wid=
    deadline=$(x_deadline)
    while [ -z "$x_wid" ]; do
        x_alive || x_fail "process $x_pid ended before it mapped a window"
        [ "$(date +%s)" -lt "$deadline" ] || x_fail "a mapped window of process $x_pid, for $X_LIMIT s"
        # Waits inside itself for a second at most, then the process is looked at again.
        x_wid=$(timeout 1 xdotool search --sync --onlyvisible --pid "$x_pid" 2>/dev/null | head -n 1)
    done
    x_say "window $x_wid mapped"
}

# Under a window manager the active window is the one that takes keys; without one
# it is the window holding the X input focus.
x_has_wm() { xdotool getactivewindow >/dev/null 2>&1; }

x_focused() { [ "$(xdotool "$1" 2>/dev/null)" = "$2" ]; }

# x_focus [WID]: gives the window (x_wid by default) the input focus and waits until
# X reports it there.
x_focus()
{
    wid=${1:-$x_wid}
    deadline=$(x_deadline)
    if x_has_wm; then
        give=windowactivate
        ask=getactivewindow
    else
        give=windowfocus
        ask=getwindowfocus
    fi
    # --sync itself waits until the focus has moved (for some seconds at most).
    until xdotool "$give" --sync "$wid" >/dev/null 2>&1 && x_focused "$ask" "$wid"; do
        [ -z "$x_pid" ] || x_alive || x_fail "process $x_pid ended before window $wid took the focus"
        [ "$(date +%s)" -lt "$deadline" ] || x_fail "window $wid to hold the input focus, for $X_LIMIT s"
        sleep 1 # before asking again
    done
    x_say "window $wid holds the focus"
}

# x_key KEYS...: sends the keys to x_wid once it holds the focus.
x_key()
{
    x_focus "$x_wid"
    xdotool key --clearmodifiers "$@" || x_fail "xdotool could not send $*"
    x_say "sent $*"
}

# x_until WHAT COMMAND...: waits until the command succeeds; WHAT names it when
# the wait gives up.
x_until()
{
    what=$1
    shift
    deadline=$(x_deadline)
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$deadline" ] || x_fail "$what, for $X_LIMIT s"
        sleep 1 # before asking again
    done
}

# x_wait_files FILE...: waits until every file exists.
x_wait_files()
{
    for file in "$@"; do
        x_until "$file to appear" test -e "$file"
    done
}

x_no_children() { ! pgrep -P "$x_pid"; }

# x_wait_children: waits until the program has no process of its own running (an
# engine it started has ended).
x_wait_children() { x_until "the processes that process $x_pid started to end" x_no_children; }

# x_wait_exit: waits for the program to end; its exit status in x_status.
x_wait_exit()
{
    wait "$x_pid"
    x_status=$?
    x_say "process $x_pid ended with status $x_status"
    x_pid=
}
