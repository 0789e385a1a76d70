# shellcheck shell=bash
# A Debian root made with debootstrap, for the scripts that build, test or
# install the client on a given Debian release (sourced by tools/in-root and
# tools/clean-install). Needs root and Debian's archive.
# Downloads, of debootstrap and of apt inside the root, are kept per release
# in /var/cache/veldmoor-roots/CODENAME for the next run.

root_mirror=http://deb.debian.org/debian

# The release's code name from its number (12, 13) or its name.
root_codename() {
    case "$1" in
    12 | bookworm) echo bookworm ;;
    13 | trixie) echo trixie ;;
    *) echo "unknown Debian release: $1 (12 or 13)" >&2; return 2 ;;
    esac
}

root_require_root() {
    [ "$(id -u)" -eq 0 ] || { echo "$1: run as root (debootstrap and chroot)" >&2; exit 2; }
    command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
}

# root_make CODENAME DIR: a minimal system in DIR (kept if DIR already holds
# one), with the kernel's file systems and a fresh /tmp mounted. DIR is bound
# onto itself so that it is a mount point: a mount namespace made inside
# (unshare -m, as tests do to mount a read-only or full folder) needs its
# root to be one.
root_make() {
    local codename=$1 dir=$2
    local cache=/var/cache/veldmoor-roots/$codename
    mkdir -p "$cache/archives/partial" "$dir"
    chmod 755 "$dir"
    if [ ! -e "$dir/etc/debian_version" ]; then
        echo "== debootstrap $codename into $dir"
        debootstrap --variant=minbase --cache-dir="$cache" "$codename" "$dir" "$root_mirror" >/dev/null
    fi
    mountpoint -q "$dir" || mount --bind "$dir" "$dir"
    mount -t proc proc "$dir/proc"
    mount -t sysfs sys "$dir/sys"
    mount --bind /dev "$dir/dev"
    mount -t devpts devpts "$dir/dev/pts" -o newinstance,ptmxmode=0666
    mount -t tmpfs shm "$dir/dev/shm"
    mount -t tmpfs tmp "$dir/tmp" -o mode=1777
    mount --bind "$cache/archives" "$dir/var/cache/apt/archives"
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
}

# root_bind DIR FOLDER [ro]: the host's FOLDER at the same path inside.
root_bind() {
    mkdir -p "$1$2"
    mount --bind "$2" "$1$2"
    [ "${3:-}" != ro ] || mount -o remount,bind,ro "$1$2"
}

# Unmounts everything under DIR, the deepest first.
root_unmount() {
    local dir=$1 m
    findmnt -rn -o TARGET | grep "^$dir\(/\|$\)" | sort -r | while read -r m; do
        umount -l "$m"
    done
    return 0
}

# Unmounts DIR's mounts and removes it, never following a mount left behind
# into the host's own folders.
root_remove() {
    root_unmount "$1"
    if ! findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)"; then
        rm -rf --one-file-system "$1"
    fi
}

# in_root DIR COMMAND...: runs COMMAND in the root with a clean environment.
in_root() {
    local dir=$1
    shift
    chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

# The root trusts the certificate authorities the host's administrator added
# (a network whose proxy signs with its own, npm included).
root_trust_host_certificates() {
    local dir=$1
    in_root "$dir" sh -c 'dpkg-query -W -f="\${Status}" ca-certificates 2>/dev/null | grep -q "install ok installed" ||
        { apt-get update -qq && apt-get install -y -qq --no-install-recommends ca-certificates >/dev/null; }'
    if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
        cp /usr/local/share/ca-certificates/*.crt "$dir/usr/local/share/ca-certificates/"
        in_root "$dir" update-ca-certificates >/dev/null
    fi
}
