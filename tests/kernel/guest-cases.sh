#!/bin/sh
# Runs inside the test machine, against the kernel's hidraw nodes made by tc-uhid-bridge.
# Every case prints exactly one line "RESULT <case> PASS|FAIL|SKIP [details]" on the console;
# the host checks the lines. Each program run has a time limit, so a hang shows as a failure.
KB=/opt/tc/keyboard-program
TESSELCTL=$KB/tesselctl
BRIDGE=/opt/tc/bin/tc-uhid-bridge
W=/tmp/work
LIMIT=30
HAVE_APPLY=0
HAVE_MOUSE=0
HAVE_UINPUT=0
MEASURE=0
VERBOSE=0
. /etc/tc-capabilities
mkdir -p $W
chmod 755 $W

# The identity string the keyboard holds: KBCOMPANY_NAME then KB_NAME of [Init] in config.ini.
ini_value() {
    awk -F= -v key="$1" '
        /^\[/ { section = tolower($0) }
        section == "[init]" && tolower($1) == tolower(key) { sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit }
    ' $KB/config/config.ini
}
IDENTITY="$(ini_value KBCOMPANY_NAME | cut -c1-17)$(ini_value KB_NAME | cut -c1-17)"

result() { echo "RESULT $*"; }

# Starts a bridge in the background and waits until its hidraw nodes are usable the way
# the programs see them: listed by the real backend's search with their identifiers, and
# open for reading and writing. BRIDGE_NAME and BRIDGE_PID are set.
start_bridge() {
    BRIDGE_NAME=$1
    shift
    rm -f $W/$BRIDGE_NAME.ready
    $BRIDGE "$@" --ready $W/$BRIDGE_NAME.ready --control $W/$BRIDGE_NAME.ctl \
        > $W/$BRIDGE_NAME.bridge.log 2>&1 &
    BRIDGE_PID=$!
    n=0
    while [ ! -s $W/$BRIDGE_NAME.ready ]; do
        n=$((n + 1))
        if [ $n -gt 500 ] || ! kill -0 $BRIDGE_PID 2>/dev/null; then
            echo "bridge $BRIDGE_NAME did not come up:"
            cat $W/$BRIDGE_NAME.bridge.log
            return 1
        fi
        usleep 10000
    done
    # The ready file says the kernel made the nodes; the programs need more than that.
    if ! /opt/tc/bin/tc-hid-watch --usable $(cat $W/$BRIDGE_NAME.ready) > $W/$BRIDGE_NAME.usable 2>&1; then
        echo "bridge $BRIDGE_NAME: its nodes did not become usable:"
        cat $W/$BRIDGE_NAME.usable
        return 1
    fi
    return 0
}

# Waits up to $2 tenths of a second for a line matching $1 in file $3.
wait_for_line() {
    n=0
    until grep -q "$1" "$3" 2>/dev/null; do
        n=$((n + 1))
        [ $n -gt $2 ] && return 1
        usleep 100000
    done
}

# Sends a command to the running bridge. Only while it runs: a FIFO without a reader would
# block the writer for good.
control() {
    kill -0 $BRIDGE_PID 2>/dev/null && echo "$*" > $W/$BRIDGE_NAME.ctl
}

# Asks the bridge to end (it writes its memory dump then) and waits for it, killing it after 5 s.
stop_bridge() {
    control quit
    n=0
    while kill -0 $BRIDGE_PID 2>/dev/null; do
        n=$((n + 1))
        [ $n -gt 500 ] && { kill -9 $BRIDGE_PID; echo "bridge $BRIDGE_NAME had to be killed"; }
        usleep 10000
    done
    wait $BRIDGE_PID 2>/dev/null
    # The kernel takes the device's nodes away only after the bridge has gone, and a new
    # device gets the freed node name at once: wait until this device's nodes are gone, so
    # the next case never meets one of them (in sysfs or in /dev) half removed.
    for stale_node in $(cat $W/$BRIDGE_NAME.ready 2>/dev/null); do
        stale=${stale_node##*/}
        n=0
        while [ -e /sys/class/hidraw/$stale ] || [ -e $stale_node ]; do
            n=$((n + 1))
            [ $n -gt 1000 ] && { echo "node $stale_node of $BRIDGE_NAME stayed 10 s after the bridge ended"; break; }
            usleep 10000
        done
    done
}

# Runs a program with the time limit; output in $W/out, errors in $W/err, status in STATUS.
run() {
    timeout $LIMIT "$@" > $W/out 2> $W/err
    STATUS=$?
    verbose "$STATUS" $W/out $W/err "$*"
}

# With VERBOSE=1 every run is shown with its status, output and the guest's uptime.
verbose() {
    [ "$VERBOSE" = 1 ] || return 0
    echo "[$(cut -d' ' -f1 /proc/uptime)] $4 -> $1"
    cat $2 $3
}

# Same for the in-process simulated keyboard; output in $W/sim.out.
run_sim() {
    timeout $LIMIT "$@" > $W/sim.out 2> $W/sim.err
    SIM_STATUS=$?
    verbose "$SIM_STATUS" $W/sim.out $W/sim.err "$*"
}

show() {
    for f in "$@"; do
        echo "--- $f"
        cat $f
    done
}

normalise() { sed -e 's#/dev/hidraw[0-9]*#NODE#g' -e 's#sim:[0-9]*\.[0-9]*#NODE#g' "$1"; }

identity_hex() {
    printf '%s' "$IDENTITY" | hexdump -v -e '1/1 "%02x "' > $W/identity.hex
    count=$(printf '%s' "$IDENTITY" | wc -c)
    while [ $count -lt 64 ]; do printf '00 ' >> $W/identity.hex; count=$((count + 1)); done
    sed 's/ $//' $W/identity.hex
}

# devices and read against one collection layout; also the identity probe at memory top 8191.
case_layout() {
    layout=$1
    if ! start_bridge $layout layout=$layout top=8191 "identity=$IDENTITY"; then
        result devices-$layout FAIL bridge did not start
        result read-$layout FAIL bridge did not start
        return
    fi
    run $TESSELCTL --dir $KB devices
    run_sim $TESSELCTL --dir $KB --simulate=layout=$layout,top=8191 devices
    normalise $W/out > $W/real.n
    normalise $W/sim.out > $W/sim.n
    expected_nodes=2
    [ $layout = one-node ] && expected_nodes=1
    if [ $STATUS -ne 0 ]; then
        result devices-$layout FAIL status $STATUS; show $W/out $W/err
    elif [ "$(grep -c '^/dev/hidraw' $W/out)" -ne $expected_nodes ]; then
        result devices-$layout FAIL expected $expected_nodes nodes; show $W/out
    elif ! grep -q 'collection ff00:0001  input 9  feature 0' $W/out ||
         ! grep -q 'collection ff01:0001  input 0  feature 33' $W/out ||
         ! grep -q 'feature report 33 bytes' $W/out; then
        result devices-$layout FAIL wrong collections or report lengths; show $W/out
    elif ! cmp -s $W/real.n $W/sim.n; then
        result devices-$layout FAIL differs from the simulated run; show $W/real.n $W/sim.n
    else
        result devices-$layout PASS
    fi
    if [ $layout = two-nodes ]; then
        if [ $STATUS -eq 0 ] && grep -q 'memory top 8191$' $W/out; then
            result identity-probe-8191 PASS
        else
            result identity-probe-8191 FAIL; show $W/out $W/err
        fi
    fi

    run $TESSELCTL --dir $KB read 8128 64
    run_sim $TESSELCTL --dir $KB --simulate=layout=$layout,top=8191 read 8128 64
    stop_bridge
    expected=$(identity_hex)
    if [ $STATUS -ne 0 ]; then
        result read-$layout FAIL status $STATUS; show $W/out $W/err
    elif [ "$(cat $W/out)" != "$expected" ]; then
        result read-$layout FAIL not the identity string; show $W/out; echo "expected $expected"
    elif ! cmp -s $W/out $W/sim.out; then
        result read-$layout FAIL differs from the simulated run; show $W/out $W/sim.out
    elif ! grep -q '^bridge: set-feature sizes: 33 bytes x [0-9]*$' $W/$layout.bridge.log; then
        # Every frame goes out in a whole feature report: report id and 32 bytes.
        result read-$layout FAIL feature reports of another length reached the device
        grep 'set-feature sizes' $W/$layout.bridge.log
    else
        result read-$layout PASS
    fi
}

case_second_pair() {
    if ! start_bridge second product=0x2130 identity=; then
        result second-pair FAIL bridge did not start
        return
    fi
    run $TESSELCTL --dir $KB devices
    cp $W/out $W/devices.out
    devices_status=$STATUS
    run $TESSELCTL --dir $KB read 0x400 8
    run_sim $TESSELCTL --dir $KB --simulate=product=0x2130,identity= read 0x400 8
    stop_bridge
    if [ $devices_status -ne 0 ] || ! grep -q '30fa:2130  second pair' $W/devices.out ||
       ! grep -q 'memory top not probed' $W/devices.out; then
        result second-pair FAIL devices; show $W/devices.out
    elif [ $STATUS -ne 0 ] || ! cmp -s $W/out $W/sim.out; then
        result second-pair FAIL read status $STATUS; show $W/out $W/err $W/sim.out
    else
        result second-pair PASS
    fi
}

# The bridge leaves its nodes to root alone; an ordinary user gets a clear message.
case_no_permission() {
    if ! start_bridge denied deny "identity=$IDENTITY"; then
        result no-permission FAIL bridge did not start
        return
    fi
    run su -s /bin/sh tester -c "$TESSELCTL --dir $KB devices"
    stop_bridge
    if [ $STATUS -eq 0 ] || [ $STATUS -ge 124 ]; then
        result no-permission FAIL status $STATUS; show $W/out $W/err
    elif ! grep -qi 'permission' $W/err || ! grep -q 'no permission' $W/out; then
        result no-permission FAIL no clear message; show $W/out $W/err
    else
        result no-permission PASS
    fi
}

# The real backend's hot-plug monitor (libudev) reports both nodes of a keyboard as they come,
# go when the keyboard is pulled out, and come again.
case_hotplug() {
    rm -f $W/watch.out # emptied by the background job only when it runs
    /opt/tc/bin/tc-hid-watch > $W/watch.out 2>&1 &
    watcher=$!
    wait_for_line '^watching' 50 $W/watch.out
    if ! start_bridge hotplug "identity=$IDENTITY"; then
        kill $watcher
        result hotplug-monitor FAIL bridge did not start
        return
    fi
    nodes=$(cat $W/hotplug.ready)
    control unplug
    for node in $nodes; do wait_for_line "^removal $node\$" 30 $W/watch.out; done
    control plug
    for node in $nodes; do wait_for_line "^arrival $node\$" 30 $W/watch.out; done
    stop_bridge
    kill $watcher
    wait $watcher
    verbose $? $W/watch.out /dev/null "tc-hid-watch"
    missing=
    for node in $nodes; do
        [ "$(grep -c "^arrival $node\$" $W/watch.out)" -eq 2 ] || missing="$missing arrival:$node"
        [ "$(grep -c "^removal $node\$" $W/watch.out)" -ge 1 ] || missing="$missing removal:$node"
    done
    if [ -n "$missing" ]; then
        result hotplug-monitor FAIL missing$missing; show $W/watch.out
    else
        result hotplug-monitor PASS
    fi
}

# The device goes away after a number of reports in the middle of a run: the program must
# end, not hang or crash.
# Statuses from 124 up mean a time-out or a signal.
case_unplug() {
    name=$1
    after=$2
    shift 2
    if ! start_bridge $name unplug-after=$after "identity=$IDENTITY"; then
        result $name FAIL bridge did not start
        return
    fi
    run "$@"
    stop_bridge
    if [ $STATUS -ge 124 ]; then
        result $name FAIL status $STATUS; show $W/out $W/err
    elif ! grep -q "unplug-after reached at $after reports" $W/$name.bridge.log; then
        result $name FAIL the device was not unplugged; show $W/$name.bridge.log
    else
        result $name PASS status $STATUS
    fi
}

# A full synchronisation through the kernel leaves the keyboard's memory exactly as the same
# synchronisation does in-process.
case_apply() {
    if [ "$HAVE_APPLY" != 1 ]; then
        result apply-memory-dump SKIP tesselctl has no apply command
        return
    fi
    rm -rf $W/kb-real $W/kb-sim
    cp -a $KB $W/kb-real
    cp -a $KB $W/kb-sim
    if ! start_bridge apply "identity=$IDENTITY" --dump-memory $W/memory.real; then
        result apply-memory-dump FAIL bridge did not start
        return
    fi
    control dump $W/memory.before
    wait_for_line '^bridge: dump done' 50 $W/apply.bridge.log
    run $TESSELCTL --dir $W/kb-real apply
    stop_bridge
    APPLY_REPORTS=$(sed -n 's/^bridge: served \([0-9]*\) reports.*/\1/p' $W/apply.bridge.log)
    [ -n "$APPLY_REPORTS" ] && [ "$APPLY_REPORTS" -gt 300 ] || APPLY_REPORTS=1500
    run_sim $TESSELCTL --dir $W/kb-sim --simulate --dump-memory $W/memory.sim apply
    if [ $STATUS -ne 0 ] || [ $SIM_STATUS -ne 0 ]; then
        result apply-memory-dump FAIL status $STATUS, simulated $SIM_STATUS
        show $W/out $W/err $W/sim.err
    elif [ ! -s $W/memory.real ] || [ ! -s $W/memory.sim ]; then
        result apply-memory-dump FAIL no memory dump; show $W/apply.bridge.log
    elif cmp -s $W/memory.before $W/memory.real; then
        result apply-memory-dump FAIL nothing was written
    elif ! cmp $W/memory.real $W/memory.sim; then
        result apply-memory-dump FAIL memory differs from the simulated run
    else
        result apply-memory-dump PASS
    fi
}

case_mouse() {
    if [ "$HAVE_MOUSE" != 1 ]; then
        result caliperctl-apply SKIP no caliperctl or simulated mouse
        result button-press SKIP no caliperctl or simulated mouse
        result mouse-removal SKIP no caliperctl or simulated mouse
        result uinput-functions SKIP no caliperctl or simulated mouse
        return
    fi
    . /opt/tc/mouse-cases.sh
}

# Other HID devices come and go while the programs look for theirs: every search must still
# find the keyboard that stays plugged in. A second bridge's mouse is unplugged and plugged
# again in a loop while tesselctl lists the devices ten times.
case_search_during_churn() {
    if ! start_bridge steady product=0x2130 identity=; then
        result search-during-churn FAIL bridge did not start
        return
    fi
    steady_name=$BRIDGE_NAME
    steady_pid=$BRIDGE_PID
    if ! start_bridge churn device=mouse; then
        BRIDGE_NAME=$steady_name BRIDGE_PID=$steady_pid stop_bridge
        result search-during-churn FAIL churn bridge did not start
        return
    fi
    touch $W/churn.on
    (
        # One replug at a time: the next only after the bridge has said the last one is done.
        while [ -e $W/churn.on ] && kill -0 $BRIDGE_PID 2>/dev/null; do
            done_before=$(grep -cE 'bridge: plug (done|failed)' $W/churn.bridge.log)
            echo unplug > $W/churn.ctl
            echo plug > $W/churn.ctl
            n=0
            while [ "$(grep -cE 'bridge: plug (done|failed)' $W/churn.bridge.log)" -le "$done_before" ]; do
                n=$((n + 1))
                [ $n -gt 500 ] && break
                usleep 10000
            done
        done
    ) &
    churner=$!
    missed=0
    runs=0
    while [ $runs -lt 10 ]; do
        runs=$((runs + 1))
        run $TESSELCTL --dir $KB devices
        if [ $STATUS -ne 0 ] || ! grep -q '^keyboard: /dev/hidraw' $W/out; then
            missed=$((missed + 1))
            cp $W/out $W/churn-missed.out
            cp $W/err $W/churn-missed.err
        fi
    done
    rm -f $W/churn.on
    wait $churner
    churns=$(grep -c 'bridge: plug done' $W/churn.bridge.log)
    stop_bridge
    BRIDGE_NAME=$steady_name BRIDGE_PID=$steady_pid stop_bridge
    if [ $missed -ne 0 ]; then
        result search-during-churn FAIL $missed of $runs searches missed the keyboard, $churns replugs
        show $W/churn-missed.out $W/churn-missed.err
    elif [ "$churns" -lt 3 ]; then
        result search-during-churn FAIL the other device was replugged only $churns times
    else
        result search-during-churn PASS $runs searches, $churns replugs
    fi
}

# With udev running, a node the kernel has just made is not ready for the programs until udev
# has set it up (its access rights among others). A search waits for it, within a bound. The
# guest has no udev daemon: the case plays its part, announcing it runs and writing its record
# of the node a moment after the search began.
case_udev_settle() {
    if ! start_bridge settle product=0x2130 identity= layout=one-node; then
        result udev-settle FAIL bridge did not start
        return
    fi
    node=$(head -1 $W/settle.ready)
    devnum=$(cat /sys/class/hidraw/${node##*/}/dev)
    mkdir -p /run/udev/data
    touch /run/udev/control
    # udev at work changes the node; keep it changing until the search has seen it, however
    # slowly the guest starts the program.
    touch $W/settle.working
    ( while [ -e $W/settle.working ]; do chmod 600 $node; usleep 100000; done ) &
    worker=$!
    rm -f $W/settle.out $W/settle.err # emptied by the background job only when it runs
    timeout $LIMIT $TESSELCTL --dir $KB devices > $W/settle.out 2> $W/settle.err &
    search=$!
    waited=0
    wait_for_line "waiting for udev to finish setting up $node" 200 $W/settle.err && waited=1
    rm -f $W/settle.working
    wait $worker
    echo "I:1" > /run/udev/data/c$devnum
    wait $search
    STATUS=$?
    run $TESSELCTL --dir $KB devices
    rm -rf /run/udev
    stop_bridge
    if [ $waited -ne 1 ]; then
        result udev-settle FAIL the search did not wait for udev; show $W/settle.out $W/settle.err
    elif [ $STATUS -ne 0 ] || ! grep -q "^keyboard: $node" $W/settle.out; then
        result udev-settle FAIL status $STATUS; show $W/settle.out $W/settle.err
    elif grep -q 'waiting for udev' $W/err || ! grep -q "^keyboard: $node" $W/out; then
        result udev-settle FAIL a node udev had set up was waited for; show $W/out $W/err
    else
        result udev-settle PASS
    fi
}

case_layout one-node
case_layout two-nodes
case_second_pair
case_no_permission
case_hotplug
case_search_during_churn
case_udev_settle
# The identity probe at memory top 8191 takes about 1040 reports; the read of 512 bytes
# another 1660, so the device goes away in the middle of the read.
case_unplug unplug-during-read 1500 $TESSELCTL --dir $KB read 0 512
case_apply
if [ "$HAVE_APPLY" = 1 ]; then
    # 150 reports before the end of a whole apply, as measured by the case before: inside
    # the synchronisation whatever the opening of the keyboard took.
    rm -rf $W/kb-unplug
    cp -a $KB $W/kb-unplug
    case_unplug unplug-during-sync $((APPLY_REPORTS - 150)) $TESSELCTL --dir $W/kb-unplug apply
else
    result unplug-during-sync SKIP tesselctl has no apply command
fi
case_mouse

# Two tesselctl processes apply two different profiles to one keyboard at the same time. Each
# Apply holds the keyboard's lock for its whole sequence, so the keyboard's memory afterwards
# is one of the two profiles whole (as a simulated Apply of it leaves the memory), never a mix.
# The second profile has the functions of the first 40 keys moved one key on.
case_concurrent_apply() {
    if [ "$HAVE_APPLY" != 1 ]; then
        result concurrent-apply SKIP tesselctl has no apply command
        return
    fi
    rm -rf $W/kb-first $W/kb-second
    cp -a $KB $W/kb-first
    cp -a $KB $W/kb-second
    awk '
        /^\[/ { section = tolower($0); sub(/\r$/, "", section) }
        { text[NR] = $0 }
        section == "[config1]" && match($0, /^KU_[0-9]+=/) {
            n = substr($0, 4, RLENGTH - 4) + 0
            if (n < 40) { value[n] = substr($0, RLENGTH + 1); keyline[NR] = n }
        }
        END { for (i = 1; i <= NR; i++) if (i in keyline) { n = keyline[i]; print "KU_" n "=" value[(n + 1) % 40] } else print text[i] }
    ' $KB/config/config.ini > $W/kb-second/config/config.ini
    for which in first second; do
        rm -rf $W/kb-$which-sim
        cp -a $W/kb-$which $W/kb-$which-sim
        run_sim $TESSELCTL --dir $W/kb-$which-sim --simulate --dump-memory $W/memory.$which apply
        if [ $SIM_STATUS -ne 0 ]; then
            result concurrent-apply FAIL simulated apply of the $which profile: status $SIM_STATUS
            show $W/sim.err
            return
        fi
    done
    if cmp -s $W/memory.first $W/memory.second; then
        result concurrent-apply FAIL the two profiles leave the same memory
        return
    fi
    if ! start_bridge together "identity=$IDENTITY" --dump-memory $W/memory.together; then
        result concurrent-apply FAIL bridge did not start
        return
    fi
    # One waits for the other: twice the time limit of one run.
    timeout $((2 * LIMIT)) $TESSELCTL --dir $W/kb-first apply > $W/first.out 2> $W/first.err &
    first=$!
    timeout $((2 * LIMIT)) $TESSELCTL --dir $W/kb-second apply > $W/second.out 2> $W/second.err &
    second=$!
    wait $first
    FIRST_STATUS=$?
    wait $second
    SECOND_STATUS=$?
    stop_bridge
    if [ $FIRST_STATUS -ne 0 ] || [ $SECOND_STATUS -ne 0 ]; then
        result concurrent-apply FAIL status $FIRST_STATUS and $SECOND_STATUS
        show $W/first.err $W/second.err
    elif [ ! -s $W/memory.together ]; then
        result concurrent-apply FAIL no memory dump; show $W/together.bridge.log
    elif cmp -s $W/memory.together $W/memory.first; then
        result concurrent-apply PASS the first profile
    elif cmp -s $W/memory.together $W/memory.second; then
        result concurrent-apply PASS the second profile
    else
        result concurrent-apply FAIL the memory is a mix of both profiles
        cmp -l $W/memory.together $W/memory.first | head -20
    fi
}
case_concurrent_apply

echo "CASES-DONE"
