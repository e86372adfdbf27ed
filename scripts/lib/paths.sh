# shellcheck shell=bash
# Sourced by the scripts: where the repository and the set-up cache are, and a shared way to report progress.
KORVEL_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
: "${KORVEL_CACHE:=$HOME/.cache/korvel-usbio}"
export KORVEL_CACHE
# Where builds go (build/<arch>/ below it); a separate root lets two people build in one work tree at once.
: "${KORVEL_BUILD_ROOT:=$KORVEL_REPO/build}"
KORVEL_BUILD_ROOT=$(realpath -m "$KORVEL_BUILD_ROOT")
export KORVEL_BUILD_ROOT

# Set up once, shared by every run: the Wine prefix that runs copy, and one install prefix per architecture.
KORVEL_WINE_TEMPLATE=$KORVEL_CACHE/wineprefix
korvel_third_party_prefix() { printf '%s/%s\n' "$KORVEL_CACHE" "$1"; }

korvel_log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }
korvel_die() {
    korvel_log "error: $*"
    exit 1
}
