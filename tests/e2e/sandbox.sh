#!/usr/bin/env bash
# Runs a command where the installer finds its fixtures at their real paths,
# "/Applications" and the agent's path under "/Library", while nothing on this
# machine changes.
#
# How: in a private mount namespace, a tmpfs becomes a new root holding a
# recursive bind mount of each of this machine's top-level folders but
# /Applications and /Library (which some hosts have), and those two as empty
# tmpfs folders of their own; the command runs chrooted into it. Every mount
# dies with the namespace, so the host's / never gains a folder and no fixture
# outlives the test.
#
# Usage: sandbox.sh SCRATCH COMMAND...   (SCRATCH: an empty folder for the new root)
# Exits 77 (skipped) when no mount namespace can be had (not root and no user
# namespaces, or / not a mount point, whose propagation unshare cannot change),
# saying what unshare said.
set -euo pipefail

if [ "${1-}" = --inside ]; then
    shift
    scratch=$1
    shift
    mount --make-rprivate /
    root=$scratch/root
    mkdir -p "$root"
    mount -t tmpfs -o mode=0755 korvane-root "$root"
    for entry in /*; do
        name=${entry#/}
        case $name in
        Applications | Library) continue ;; # the host's own, if any, stay out of sight
        esac
        if [ -L "$entry" ]; then
            cp -P "$entry" "$root/$name"
        elif [ -d "$entry" ]; then
            mkdir "$root/$name"
            mount --rbind "$entry" "$root/$name"
        fi
    done
    for fixture in Applications Library; do
        mkdir "$root/$fixture"
        mount -t tmpfs -o mode=0755 "korvane-$fixture" "$root/$fixture"
    done
    exec chroot "$root" /usr/bin/env -C "$PWD" "$@"
fi

scratch=$1
shift
self=$(readlink -f "$0")
# unshare's own words on why it could not, for the skip line.
if [ "$(id -u)" -eq 0 ]; then
    if as_root=$(unshare --mount true 2>&1); then
        exec unshare --mount "$self" --inside "$scratch" "$@"
    fi
else
    as_root="not root"
fi
if as_user=$(unshare --user --map-root-user --mount true 2>&1); then
    exec unshare --user --map-root-user --mount "$self" --inside "$scratch" "$@"
fi
echo "SKIP: the end-to-end tests need a private mount namespace for their fixtures at" \
    "/Applications and /Library: run them as root (with / a mount point) or where user" \
    "namespaces are enabled. unshare --mount: ${as_root:-failed}; unshare --user" \
    "--map-root-user --mount: ${as_user:-failed}" >&2
exit 77
