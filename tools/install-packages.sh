#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi

# Another install (unattended upgrades, a second job on the machine) may hold apt's locks for a
# while: wait for it, up to this bound, instead of failing at once. apt-get waits for dpkg's locks
# itself (DPkg::Lock::Timeout); "apt-get update" does not wait for the package lists' lock (apt
# 2.6), so it is tried again while that lock is held.
lock_wait_seconds=600
apt_get() {
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@"
}

update_package_lists() {
    local give_up=$((SECONDS + lock_wait_seconds)) errors
    errors="$(mktemp)"
    until apt_get update 2>"$errors"; do
        cat "$errors" >&2
        if ! grep -q "Could not get lock" "$errors" || [ "$SECONDS" -ge "$give_up" ]; then
            rm -f "$errors"
            return 1
        fi
        echo "install-packages.sh: another install holds the package lists; trying again in 5 s" >&2
        sleep 5
    done
    cat "$errors" >&2
    rm -f "$errors"
}

update_package_lists
apt_get install -y --no-install-recommends $(grep -v '^#' "$here/debian-packages.txt")
# npm installs the pinned typeface packages at configure time.
if ! command -v npm >/dev/null 2>&1; then
    apt_get install -y --no-install-recommends $(grep -v '^#' "$here/debian-packages-node.txt")
fi
