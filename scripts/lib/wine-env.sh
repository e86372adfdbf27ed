# shellcheck shell=bash
# Sourced by scripts that run Windows programs under Wine; needs lib/paths.sh and a finished scripts/setup.
#
# korvel_wine_start [--private-display] [--keepalive EXE]
#   Gives this run its own Wine prefix, a copy of the set-up template, so that runs never see each other's registry
#   or files and several may run at once. With --private-display it starts an Xvfb display (1280x1024x24) of its
#   own. It starts a persistent wineserver, lets wineboot bring the prefix up, then starts the keep-alive program
#   with its output on /dev/null: Wine's helper processes inherit the output of the process that starts them, and
#   would otherwise hold a test runner's pipes open. Exports WINE, WINESERVER, WINELOADER, WINEPREFIX, WINEDEBUG
#   and DISPLAY.
# korvel_wine_stop
#   Ends what korvel_wine_start started, by PID: the keep-alive, the prefix's wineserver and its processes, Xvfb;
#   then removes the run's prefix. Safe to call more than once, so it can sit in an EXIT trap.
# korvel_wine_console
#   For a console program run again and again (scripts/run kio): no display, and one persistent prefix,
#   $KORVEL_CONSOLE_PREFIX (default $KORVEL_CACHE/console-prefix), made from the template once and again only when
#   the template was made anew. It starts the prefix's wineserver (lingering KORVEL_CONSOLE_LINGER seconds, default
#   10, after its last program ends, so that the next call finds it) and wineboot in a session of their own with
#   their output on /dev/null, so that neither Ctrl+C in the terminal nor a pipe on the program's output reaches
#   them. Exports WINE, WINESERVER, WINELOADER, WINEPREFIX, WINEDEBUG; unsets DISPLAY.

KORVEL_RUNS_DIR=$KORVEL_CACHE/runs
KORVEL_RUN_DIR=
KORVEL_XVFB_PID=
KORVEL_KEEPALIVE_PID=

korvel_find_wine() {
    local dir=/usr/lib/wine
    if [[ -x $dir/wine64 ]]; then
        WINE=$dir/wine64
    else
        WINE=$(command -v wine64 || command -v wine) || korvel_die "64-bit Wine not found: run scripts/setup"
    fi
    if [[ -x $dir/wineserver ]]; then
        WINESERVER=$dir/wineserver
    else
        WINESERVER=$(command -v wineserver) || korvel_die "wineserver not found: run scripts/setup"
    fi
    export WINE WINESERVER WINELOADER=$WINE
}

# A Windows path for a file of the Unix file system (Wine maps Z: to the root).
korvel_windows_path() {
    local path=$1
    printf 'Z:%s\n' "${path//\//\\}"
}

# Waits up to $2 seconds for a file to exist and be non-empty (or, with a third argument, merely to exist).
korvel_wait_for_file() {
    local file=$1 seconds=$2 exists_only=${3:-}
    local tries=$((seconds * 20))
    while ((tries-- > 0)); do
        if [[ -n $exists_only && -e $file ]] || [[ -s $file ]]; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Runs left behind by a script that was killed outright: end their wineserver and display, remove their prefix.
korvel_remove_stale_runs() {
    local run owner pid
    for run in "$KORVEL_RUNS_DIR"/run.*; do
        [[ -d $run ]] || continue
        owner=$(cat "$run/owner" 2>/dev/null || true)
        if [[ -n $owner ]] && kill -0 "$owner" 2>/dev/null; then
            continue
        fi
        WINEPREFIX=$run/prefix "$WINESERVER" -k >/dev/null 2>&1 || true
        pid=$(cat "$run/xvfb.pid" 2>/dev/null || true)
        if [[ -n $pid && $(cat "/proc/$pid/comm" 2>/dev/null) == Xvfb ]]; then
            kill "$pid" 2>/dev/null || true
        fi
        rm -rf "$run"
    done
}

# The copy shares the large, never-written program files with the template through hard links; the registry and
# INI files, which Wine rewrites, become real copies.
korvel_copy_prefix() {
    local target=$1 file
    cp -al "$KORVEL_WINE_TEMPLATE" "$target"
    while IFS= read -r -d '' file; do
        cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file"
    done < <(find "$target" -type f \( -name '*.reg' -o -name '*.ini' -o -name '.update-timestamp' \) -print0)
}

korvel_start_xvfb() {
    local display_file=$KORVEL_RUN_DIR/display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    KORVEL_XVFB_PID=$!
    echo "$KORVEL_XVFB_PID" >"$KORVEL_RUN_DIR/xvfb.pid"
    korvel_wait_for_file "$display_file" 10 || korvel_die "Xvfb did not start"
    DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
    export DISPLAY
}

korvel_wine_start() {
    local private_display='' keepalive=''
    while (($#)); do
        case $1 in
        --private-display) private_display=1 ;;
        --keepalive)
            keepalive=$2
            shift
            ;;
        *) korvel_die "korvel_wine_start: unknown option $1" ;;
        esac
        shift
    done
    [[ -f $KORVEL_WINE_TEMPLATE/system.reg ]] || korvel_die "no Wine prefix in $KORVEL_CACHE: run scripts/setup"
    korvel_find_wine

    mkdir -p "$KORVEL_RUNS_DIR"
    korvel_remove_stale_runs
    KORVEL_RUN_DIR=$(mktemp -d "$KORVEL_RUNS_DIR/run.XXXXXX")
    echo $$ >"$KORVEL_RUN_DIR/owner"
    korvel_copy_prefix "$KORVEL_RUN_DIR/prefix"
    export WINEPREFIX=$KORVEL_RUN_DIR/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

    if [[ -n $private_display ]]; then
        korvel_start_xvfb
    fi
    [[ -n ${DISPLAY:-} ]] || korvel_die "no display: set DISPLAY or ask for a private one"

    "$WINESERVER" -p >/dev/null 2>&1 </dev/null
    "$WINE" wineboot >/dev/null 2>&1 </dev/null

    if [[ -n $keepalive ]]; then
        local ready=$KORVEL_RUN_DIR/keepalive.ready
        "$WINE" "$keepalive" "$(korvel_windows_path "$ready")" >/dev/null 2>&1 </dev/null &
        KORVEL_KEEPALIVE_PID=$!
        korvel_wait_for_file "$ready" 30 exists || korvel_die "the keep-alive program did not start"
    fi
}

korvel_wine_stop() {
    if [[ -n $KORVEL_KEEPALIVE_PID ]]; then
        kill "$KORVEL_KEEPALIVE_PID" 2>/dev/null || true
        wait "$KORVEL_KEEPALIVE_PID" 2>/dev/null || true
        KORVEL_KEEPALIVE_PID=
    fi
    if [[ -n $KORVEL_RUN_DIR ]]; then
        "$WINESERVER" -k >/dev/null 2>&1 </dev/null || true
        "$WINESERVER" -w >/dev/null 2>&1 </dev/null || true
    fi
    if [[ -n $KORVEL_XVFB_PID ]]; then
        kill "$KORVEL_XVFB_PID" 2>/dev/null || true
        wait "$KORVEL_XVFB_PID" 2>/dev/null || true
        KORVEL_XVFB_PID=
    fi
    if [[ -n $KORVEL_RUN_DIR ]]; then
        rm -rf "$KORVEL_RUN_DIR"
        KORVEL_RUN_DIR=
    fi
}

# Where the console prefix was made from: the template's folder, which scripts/setup replaces when it makes it anew.
korvel_template_identity() {
    stat -c %i:%Y "$KORVEL_WINE_TEMPLATE"
}

# Makes the console prefix when it is missing or older than the template. Calls at once wait for one another on a
# lock; the prefix appears in one rename, so a call that does not wait never sees half of it.
korvel_console_prefix() {
    local prefix=$1 identity lock
    identity=$(korvel_template_identity)
    [[ $(cat "$prefix/.korvel-template" 2>/dev/null) == "$identity" ]] && return 0
    mkdir -p "$(dirname "$prefix")"
    exec {lock}>"$prefix.lock"
    flock "$lock"
    if [[ $(cat "$prefix/.korvel-template" 2>/dev/null) != "$identity" ]]; then
        if [[ -d $prefix ]]; then
            WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1 </dev/null || true
            rm -rf "$prefix"
        fi
        local fresh=$prefix.new.$$
        rm -rf "$fresh"
        korvel_copy_prefix "$fresh"
        echo "$identity" >"$fresh/.korvel-template"
        mv "$fresh" "$prefix"
    fi
    exec {lock}>&-
}

korvel_wine_console() {
    [[ -f $KORVEL_WINE_TEMPLATE/system.reg ]] || korvel_die "no Wine prefix in $KORVEL_CACHE: run scripts/setup"
    korvel_find_wine
    local prefix=${KORVEL_CONSOLE_PREFIX:-$KORVEL_CACHE/console-prefix}
    korvel_console_prefix "$prefix"
    export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY
    # A wineserver that already runs for the prefix stays; this one then ends at once.
    setsid -w "$WINESERVER" -p"${KORVEL_CONSOLE_LINGER:-10}" >/dev/null 2>&1 </dev/null || true
    setsid -w "$WINE" wineboot >/dev/null 2>&1 </dev/null
}
