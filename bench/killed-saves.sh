#!/usr/bin/env bash
# The kill table, run by hand (not in CI): saves of a large configuration killed
# with SIGKILL at random moments, on the replace path, on the in-place path and
# during Restore Previous, then opened again as the program opens a file (a
# kept copy is restored). Counts what the file holds afterwards: the old
# content, the new, the old restored from the kept copy, or a part (never).
#
#   bench/killed-saves.sh [rounds] [megabytes] [paths]
#
# (defaults 40, 100 and "replace in-place restore").
#
# The in-place write of a large file lasts long enough for kills to land
# between its first byte and the truncate: every other in-place kill is timed
# from the moment the old content is kept, over the later half of the way to
# the truncate and a little past it; the rest over the whole save.
# Needs build/bench/bench_killed_saves (RP_BUILD_DIR for another build). Run as
# root, the saves run as user 65534.
set -euo pipefail

rounds=${1:-40}
megabytes=${2:-100}
paths=${3:-replace in-place restore}
root=$(cd "$(dirname "$0")/.." && pwd)
helper=${RP_BUILD_DIR:-$root/build}/bench/bench_killed_saves
[ -x "$helper" ] || { echo "build $helper first" >&2; exit 1; }

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$helper" "$work/saver"
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/settings
mkdir -p "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
saver=("$work/saver")
if [ "$(id -u)" = 0 ]; then
    chown 65534 "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
    saver=(setpriv --reuid=65534 --regid=65534 --clear-groups "$work/saver")
fi
RANDOM=16

"$work/saver" make "$work/old.cfg" "$megabytes"
chmod 644 "$work/old.cfg"
cp "$work/old.cfg" "$work/new.cfg"
XDG_STATE_HOME=$work/own-state "$work/saver" save "$work/new.cfg" 10 >/dev/null
old=$(sha256sum <"$work/old.cfg")
new=$(sha256sum <"$work/new.cfg")

# The configuration's folder for a path: writable, or refusing new files while
# the file may be written (a save in place).
place() {
    local path=$1 dir=$work/program
    mkdir -p "$dir"
    chmod 777 "$dir"
    rm -f "$dir"/.scorekeep.cfg.*
    cp "$work/old.cfg" "$dir/scorekeep.cfg"
    chmod 666 "$dir/scorekeep.cfg"
    [ "$path" = replace ] || chmod 555 "$dir"
}
config=$work/program/scorekeep.cfg

content() {
    case "$(sha256sum <"$config")" in
    "$old") echo old ;;
    "$new") echo new ;;
    *) echo part ;;
    esac
}

# Milliseconds to the end of an unkilled run, and to its after-keep step.
calibrate() {
    local path=$1 out
    place "$path"
    if [ "$path" = restore ]; then
        "${saver[@]}" crash "$config" 10 >/dev/null
        out=$("${saver[@]}" restore "$config")
        total=$(awk '$1 == "restored" { print $2 }' <<<"$out")
    else
        out=$("${saver[@]}" save "$config" 10)
        total=$(awk '$1 == "saved" { print $2 }' <<<"$out")
    fi
    kept=$(awk '$1 == "after-keep" { print $2 }' <<<"$out")
    kept=${kept:-0}
    cut=$(awk '$1 == "before-truncate" { print $2 }' <<<"$out")
    cut=${cut:-$total}
}

seconds() { awk -v ms="$1" 'BEGIN { printf "%.4f", ms / 1000 }'; }

for path in $paths; do
    calibrate "$path"
    sawOld=0 sawNew=0 restored=0 partial=0 inside=0
    for ((round = 0; round < rounds; ++round)); do
        place "$path"
        [ "$path" = restore ] && "${saver[@]}" crash "$config" 10 >/dev/null
        if [ "$path" = restore ]; then
            coproc run { exec "${saver[@]}" restore "$config"; }
        else
            coproc run { exec "${saver[@]}" save "$config" 10; }
        fi
        pid=$run_PID
        read -r -t 120 line <&"${run[0]}" # saving, or restoring
        if [ "$path" = in-place ] && ((round % 2)); then
            until [ "${line%% *}" = after-keep ]; do read -r -t 120 line <&"${run[0]}" || break; done
            # The later part of the way from the kept copy to the truncate, where the
            # write over the cached file takes its few tens of milliseconds, and a little past.
            span=$((cut - kept))
            delay=$((span / 2 + RANDOM % (span * 3 / 4 + 1)))
        else
            delay=$((RANDOM % (total + 1)))
        fi
        sleep "$(seconds "$delay")"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        left=$(content)
        [ "$left" = part ] && inside=$((inside + 1))
        answer=$("${saver[@]}" settle "$config")
        after=$(content)
        case "$answer,$after" in
        restored,old) restored=$((restored + 1)) ;;
        *,old) sawOld=$((sawOld + 1)) ;;
        *,new) sawNew=$((sawNew + 1)) ;;
        *)
            partial=$((partial + 1))
            echo "round $round: $answer, $after" >&2
            ;;
        esac
    done
    printf '%-8s %d kills over %d ms (kept at %d ms, cut at %d ms): %d old, %d new, %d restored, %d partial; %d left a part before the next opening\n' \
        "$path" "$rounds" "$total" "$kept" "$cut" "$sawOld" "$sawNew" "$restored" "$partial" "$inside"
    failed=$((${failed:-0} + partial))
done
if ((failed)); then
    echo FAIL
    exit 1
fi
echo PASS
