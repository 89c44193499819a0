#!/usr/bin/env bash
# Runs the programs' real hidraw code against our simulated devices on a real kernel HID
# stack, and the mouse program's button functions through the kernel's uinput device: builds a
# small guest (Debian's generic kernel, busybox, our programs with their libraries), boots it
# with qemu under software emulation, and checks the result line of every case the guest
# prints on its serial console.
#
# usage: run-kernel-test.sh BUILD_FOLDER SOURCE_FOLDER_OF_THIS_SCRIPT
# Needs root on Debian: installs qemu-system-x86 and busybox-static when missing and
# downloads the kernel package once into BUILD_FOLDER/kernel-guest/cache.
# TC_KERNEL_TEST_VERBOSE=1 shows every program run of the guest with its output.
# TC_KERNEL_TEST_MEASURE=1 also times the button functions through uinput in the guest and
# prints the figures (lines starting with MEASURE); it adds a minute or more.
set -euo pipefail

build=$(realpath "$1")
here=$(realpath "$2")
guest=$build/kernel-guest
cache=$guest/cache
root=$guest/root
log=$guest/console.log
boot_limit=${TC_KERNEL_TEST_TIMEOUT:-420}

tesselctl=$build/keyboard-program/tesselctl
bridge=$build/bin/tc-uhid-bridge
relay=$build/bin/tc-uevent-relay
watcher=$build/bin/tc-hid-watch
caliperctl=$build/mouse-program/caliperctl
input_watcher=$build/bin/tc-input-watch
uinput_bench=$build/bench/bench_mouse_uinput

fail() { echo "kernel test: $*" >&2; exit 1; }

sudo_cmd() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

ensure_packages() {
    local missing=()
    command -v qemu-system-x86_64 >/dev/null || missing+=(qemu-system-x86)
    dpkg-query -W -f='${Status}' busybox-static 2>/dev/null | grep -q "install ok installed" ||
        missing+=(busybox-static)
    ((${#missing[@]})) || return 0
    echo "kernel test: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
        { sudo_cmd apt-get update -qq &&
          sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; } ||
        fail "cannot install ${missing[*]}"
}

# The package that linux-image-amd64 points at, as the package lists know it. The generic
# kernel, not the smaller cloud one: only it has the uinput and evdev modules that the
# button-function case needs, and it reaches /init only about 3.5 s later under emulation,
# so one boot serves every case.
kernel_package_name() {
    apt-cache depends linux-image-amd64 2>/dev/null |
        awk '/Depends: linux-image-[0-9]/ { print $2; exit }'
}

# Downloads and unpacks the guest kernel once; later runs use the unpacked copy.
fetch_kernel() {
    mkdir -p "$cache"
    local package
    package=$(kernel_package_name)
    if [ -z "$package" ] && ! ls "$cache"/*/.unpacked >/dev/null 2>&1; then
        sudo_cmd apt-get update -qq || true
        package=$(kernel_package_name)
    fi
    if [ -z "$package" ]; then
        # No package lists (offline): take what an earlier run unpacked.
        package=$(basename "$(dirname "$(ls -t "$cache"/*/.unpacked 2>/dev/null | head -1)")")
        [ "$package" != "." ] && [ -n "$package" ] || fail "cannot find the kernel package"
    fi
    kernel_dir=$cache/$package
    [ -e "$kernel_dir/.unpacked" ] && return 0
    echo "kernel test: downloading $package"
    rm -rf "$kernel_dir" "$cache"/download
    mkdir -p "$cache"/download
    # apt's download user may not write into the build folder; fetch as the caller then.
    (cd "$cache"/download && apt-get download "$package" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
    local deb
    deb=$(ls "$cache"/download/"$package"_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "apt-get download $package failed"
    dpkg-deb -x "$deb" "$kernel_dir"
    rm -rf "$cache"/download
    # The guest needs the kernel and a few HID and input modules: drop the rest (some 380 MB).
    find "$kernel_dir"/lib/modules/*/kernel -mindepth 1 -maxdepth 1 ! -name drivers -exec rm -rf {} +
    find "$kernel_dir"/lib/modules/*/kernel/drivers -mindepth 1 -maxdepth 1 \
        ! -name hid ! -name input -exec rm -rf {} +
    rm -rf "$kernel_dir"/usr
    touch "$kernel_dir/.unpacked"
    # Only the current kernel is kept.
    find "$cache" -mindepth 1 -maxdepth 1 ! -path "$kernel_dir" -exec rm -rf {} +
}

copy_with_libraries() {
    local program=$1 destination=$2
    mkdir -p "$(dirname "$root$destination")"
    cp "$program" "$root$destination"
    # No debugger runs in the guest; without their debug sections the programs take a tenth of
    # the room, and the cases copy whole program folders into the guest's memory.
    strip --strip-debug "$root$destination"
    local library
    for library in $(ldd "$program" | awk '/=> \// { print $3 } /^[[:space:]]*\/lib/ { print $1 }'); do
        [ -e "$root$library" ] && continue
        mkdir -p "$(dirname "$root$library")"
        cp -L "$library" "$root$library"
    done
}

# The program folder without pictures and window programs: the command-line tools need
# only the settings and text files.
copy_program_folder() {
    local source=$1 destination=$2
    mkdir -p "$root$destination"
    tar -C "$source" --exclude='*.png' --exclude='*.jpg' --exclude='*.bmp' \
        --exclude=./tessel --exclude=./caliper --exclude=./tesselctl --exclude=./caliperctl \
        -cf - . | tar -C "$root$destination" -xf -
}

# Whether a tool lists a command in its help (grep reads it all, so no writer meets a
# closed pipe).
has_command() { "$1" help 2>/dev/null | grep -E "^  $2( |\$)" >/dev/null; }

build_root() {
    rm -rf "$root"
    mkdir -p "$root"/{bin,dev,proc,sys,tmp,etc,modules,opt/tc/bin,lib64}
    cp /bin/busybox "$root/bin/busybox"
    ln -s busybox "$root/bin/sh"
    # The kernel opens it before /init runs; /init reopens it from devtmpfs in any case.
    mknod -m 600 "$root/dev/console" c 5 1 2>/dev/null || true
    local version drivers module
    version=$(ls "$kernel_dir/lib/modules" | head -1)
    drivers=$kernel_dir/lib/modules/$version/kernel/drivers
    # None of them depends on another module but hid.
    for module in hid/hid hid/hid-generic hid/uhid input/evdev input/misc/uinput; do
        [ -e "$drivers/$module.ko" ] || fail "no $module.ko in $version"
        cp "$drivers/$module.ko" "$root/modules/"
    done
    kernel_image=$(ls "$kernel_dir"/boot/vmlinuz-* | head -1)

    copy_with_libraries "$tesselctl" /opt/tc/keyboard-program/tesselctl
    copy_program_folder "$build/keyboard-program" /opt/tc/keyboard-program
    copy_with_libraries "$bridge" /opt/tc/bin/tc-uhid-bridge
    copy_with_libraries "$relay" /opt/tc/bin/tc-uevent-relay
    copy_with_libraries "$watcher" /opt/tc/bin/tc-hid-watch
    local have_apply=0 have_mouse=0
    has_command "$tesselctl" apply && have_apply=1
    if [ -x "$caliperctl" ] && "$bridge" --devices 2>/dev/null | grep -w mouse >/dev/null; then
        have_mouse=1
        copy_with_libraries "$caliperctl" /opt/tc/mouse-program/caliperctl
        copy_program_folder "$build/mouse-program" /opt/tc/mouse-program
        cp "$here/guest-mouse-cases.sh" "$root/opt/tc/mouse-cases.sh"
    fi
    # Button functions through uinput: a build with libevdev has the reader and a caliperctl
    # that says how it reaches the desktop.
    local have_uinput=0 measure=0
    if ((have_mouse)) && [ -x "$input_watcher" ] && has_command "$caliperctl" doctor; then
        have_uinput=1
        copy_with_libraries "$input_watcher" /opt/tc/bin/tc-input-watch
        if [ "${TC_KERNEL_TEST_MEASURE:-0}" = 1 ] && [ -x "$uinput_bench" ]; then
            measure=1
            copy_with_libraries "$uinput_bench" /opt/tc/bin/bench_mouse_uinput
        fi
    fi
    printf 'HAVE_APPLY=%s\nHAVE_MOUSE=%s\nHAVE_UINPUT=%s\nMEASURE=%s\nVERBOSE=%s\n' \
        $have_apply $have_mouse $have_uinput $measure "${TC_KERNEL_TEST_VERBOSE:-0}" \
        > "$root/etc/tc-capabilities"
    expected=(devices-one-node read-one-node devices-two-nodes identity-probe-8191 read-two-nodes
              second-pair no-permission hotplug-monitor search-during-churn udev-settle unplug-during-read)
    ((have_apply)) && expected+=(unplug-during-sync apply-memory-dump concurrent-apply)
    ((have_mouse)) && expected+=(caliperctl-apply button-press mouse-removal)
    ((have_uinput)) && expected+=(uinput-functions)

    printf 'root:x:0:0:root:/:/bin/sh\ntester:x:1000:1000:tester:/tmp:/bin/sh\n' > "$root/etc/passwd"
    printf 'root:x:0:\ntester:x:1000:\n' > "$root/etc/group"
    cp "$here/guest-cases.sh" "$root/cases.sh"
    cat > "$root/init" <<'INIT'
#!/bin/sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp
chmod 1777 /tmp
exec </dev/console >/dev/console 2>&1
echo "GUEST-UP"
for module in hid hid-generic uhid evdev uinput; do
    insmod /modules/$module.ko || echo "insmod $module failed"
done
# No udev daemon here: the relay passes device events on to the programs' libudev monitors.
/opt/tc/bin/tc-uevent-relay > /tmp/relay.log 2>&1 &
sh /cases.sh
sync
poweroff -f
INIT
    chmod 755 "$root/init" "$root/cases.sh"
    (cd "$root" && find . | busybox cpio -o -H newc 2>/dev/null) | gzip -1 > "$guest/initrd.gz"
}

# Boots the guest once; its console goes to $log.
boot_once() {
    rm -f "$log"
    local status=0
    # no_timer_check: under software emulation on a busy host the kernel's early check of the
    # timer interrupt can miss its window and panic ("IO-APIC + timer doesn't work"), which
    # says nothing about the code under test.
    timeout --kill-after=10 "$boot_limit" qemu-system-x86_64 -accel tcg -m 1024 -smp 1 \
        -display none -monitor none -serial "file:$log" -no-reboot \
        -kernel "$kernel_image" -initrd "$guest/initrd.gz" \
        -append 'console=ttyS0 quiet panic=-1 no_timer_check rdinit=/init' </dev/null || status=$?
    [ "$status" -eq 124 ] && echo "kernel test: the guest did not end within $boot_limit s"
    return 0
}

# A guest kernel that dies before it reaches our /init has not run a single case: boot it
# once more. Anything after that point counts.
boot() {
    local attempt
    for attempt in 1 2 3; do
        boot_once
        grep -q '^GUEST-UP' "$log" 2>/dev/null && return 0
        echo "kernel test: the guest kernel did not reach /init (boot $attempt):"
        tr -d '\r' < "$log" 2>/dev/null | grep -iE 'panic|error' | head -3
    done
}

check() {
    local failed=0 case line
    tr -d '\r' < "$log" > "$log.txt"
    for case in "${expected[@]}"; do
        line=$(grep -m1 "^RESULT $case " "$log.txt" || true)
        if [ -z "$line" ]; then
            echo "MISSING $case"
            failed=1
        elif [[ "$line" != "RESULT $case PASS"* ]]; then
            echo "$line"
            failed=1
        else
            echo "$line"
        fi
    done
    grep '^RESULT .* SKIP' "$log.txt" || true
    grep '^MEASURE ' "$log.txt" || true
    grep -q '^CASES-DONE' "$log.txt" || { echo "the guest did not finish its cases"; failed=1; }
    if ((failed)); then
        echo "---- guest console ----"
        cat "$log.txt"
        fail "failed"
    fi
    echo "kernel test: all ${#expected[@]} cases passed"
}

[ -x "$tesselctl" ] || fail "$tesselctl is missing: build the project first"
[ -x "$bridge" ] || fail "$bridge is missing: build the project first"
[ -x "$relay" ] || fail "$relay is missing: build the project first"
[ -x "$watcher" ] || fail "$watcher is missing: build the project first"
ensure_packages
fetch_kernel
build_root
start=$(date +%s)
boot
echo "kernel test: guest ran $(( $(date +%s) - start )) s"
check
