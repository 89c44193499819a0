# Sourced by the guest's cases script when caliperctl and the bridge's simulated mouse exist:
# the mouse cases, against the mouse presented through uhid. Uses the helpers of that script.
MP=/opt/tc/mouse-program
CALIPERCTL=$MP/caliperctl

# The bytes of the reports of one kind (S, G or I) in a --trace file, one report a line.
trace_bytes() { awk -v kind="$2" '$2 == kind { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' "$1"; }
# The set-feature reports the bridged mouse received, in the same form.
bridge_sets() { sed -n 's/^bridge: set node [0-9]*: //p' "$1"; }

# Two copies of the program folder with button 4 playing a multimedia key (code 21), which
# the program sends back through the mouse when the mouse reports the press.
prepare_mouse_folders() {
    rm -rf $W/mp-real $W/mp-sim
    cp -a $MP $W/mp-real
    for folder in $W/mp-real $W/mp-sim; do
        [ -d $folder ] || cp -a $MP $folder
        run $CALIPERCTL --dir $folder --simulate assign 4 21 --yes
        [ $STATUS -eq 0 ] || return 1
    done
}

case_mouse_apply() {
    if ! prepare_mouse_folders; then
        result caliperctl-apply FAIL assign failed; show $W/out $W/err
        return
    fi
    if ! start_bridge mouse-apply device=mouse --verbose; then
        result caliperctl-apply FAIL bridge did not start
        return
    fi
    run $CALIPERCTL --dir $W/mp-real --trace $W/apply.real apply
    stop_bridge
    run_sim $CALIPERCTL --dir $W/mp-sim --simulate --trace $W/apply.sim apply
    trace_bytes $W/apply.real S > $W/apply.real.S
    trace_bytes $W/apply.sim S > $W/apply.sim.S
    trace_bytes $W/apply.real G > $W/apply.real.G
    trace_bytes $W/apply.sim G > $W/apply.sim.G
    bridge_sets $W/mouse-apply.bridge.log > $W/apply.received
    if [ $STATUS -ne 0 ] || ! grep -q 'sent to the mouse (model 0)' $W/out; then
        result caliperctl-apply FAIL status $STATUS; show $W/out $W/err
    elif [ ! -s $W/apply.real.S ] || ! cmp -s $W/apply.real.S $W/apply.sim.S ||
         ! cmp -s $W/apply.real.G $W/apply.sim.G; then
        result caliperctl-apply FAIL reports differ from the simulated run
        show $W/apply.real $W/apply.sim
    elif ! cmp -s $W/apply.real.S $W/apply.received; then
        result caliperctl-apply FAIL the mouse did not receive what was sent
        show $W/apply.real.S $W/apply.received
    else
        result caliperctl-apply PASS
    fi
}

# The user presses button 4 of the bridged mouse: the mouse sends input report 6 through the
# kernel, caliperctl serve reads it from the hidraw node and sends the multimedia key back
# through the mouse, exactly as the in-process run does.
case_button_press() {
    run_sim $CALIPERCTL --dir $W/mp-sim --simulate --trace $W/press.sim press 4
    button=$(sed -n 's/.*(device button \([0-9]*\), code 21).*/\1/p' $W/sim.out)
    expected=$(trace_bytes $W/press.sim S | grep '^07 17 ' | head -1)
    if [ -z "$button" ] || [ -z "$expected" ]; then
        result button-press FAIL the simulated run sent no multimedia key; show $W/sim.out $W/press.sim
        return
    fi
    if ! start_bridge mouse-press device=mouse --verbose; then
        result button-press FAIL bridge did not start
        return
    fi
    log=$W/mouse-press.bridge.log
    # The shell empties the output files only once the background job runs: remove them first,
    # so the waits below never read the lines of the case before.
    rm -f $W/serve.out $W/serve.err
    timeout $LIMIT $CALIPERCTL --dir $W/mp-real --trace $W/press.real serve > $W/serve.out 2> $W/serve.err &
    serve=$!
    pressed=0
    if wait_for_line 'serving profile' 100 $W/serve.out; then
        control press $button
        usleep 100000
        control release $button
        wait_for_line "^bridge: set node [0-9]*: 07 17 " 50 $log && pressed=1
    fi
    kill -TERM $serve 2>/dev/null
    wait $serve
    STATUS=$?
    stop_bridge
    verbose $STATUS $W/serve.out $W/serve.err "caliperctl serve"
    received=$(bridge_sets $log | grep '^07 17 ' | head -1)
    if [ $pressed -ne 1 ]; then
        result button-press FAIL no multimedia key reached the mouse; show $W/serve.out $W/serve.err $log
    elif [ $STATUS -ne 0 ] || ! grep -q 'stopped' $W/serve.out; then
        result button-press FAIL serve status $STATUS; show $W/serve.out $W/serve.err
    elif ! grep -q "^bridge: input node 0: 06 f$button" $log ||
         ! trace_bytes $W/press.real I | grep -q "^06 f$button"; then
        result button-press FAIL the press did not come as an input report; show $W/press.real $log
    elif [ "$received" != "$expected" ]; then
        result button-press FAIL sent "$received", simulated run sent "$expected"
    else
        result button-press PASS
    fi
}

# The mouse is pulled out while caliperctl serve runs: the kernel's removal event reaches the
# program's libudev monitor and serve ends by itself, saying why.
case_mouse_removal() {
    if ! start_bridge mouse-removal device=mouse; then
        result mouse-removal FAIL bridge did not start
        return
    fi
    rm -f $W/serve.out $W/serve.err # (see the button-press case)
    timeout $LIMIT $CALIPERCTL --dir $W/mp-real serve > $W/serve.out 2> $W/serve.err &
    serve=$!
    wait_for_line 'serving profile' 100 $W/serve.out && control unplug
    wait_for_line 'stopped' 100 $W/serve.out
    kill -TERM $serve 2>/dev/null
    wait $serve
    STATUS=$?
    stop_bridge
    verbose $STATUS $W/serve.out $W/serve.err "caliperctl serve (mouse pulled out)"
    if [ $STATUS -ne 0 ] || ! grep -q 'the mouse was removed; stopped' $W/serve.out; then
        result mouse-removal FAIL status $STATUS
        show $W/serve.out $W/serve.err $W/mouse-removal.bridge.log /tmp/relay.log
    else
        result mouse-removal PASS
    fi
}

# The key events of the virtual input device, one "CODE VALUE" a line, SYN_REPORT included;
# from an output of tc-input-watch.
input_events() { awk '$2 ~ /^EV_/ { print $3, $4 }' "$1"; }
# The time stamps, in microseconds, of the events of an output of tc-input-watch matching $2.
event_times() { awk -v pattern="$2" '$2 ~ /^EV_/ && $0 ~ pattern { print $1 }' "$1"; }

# Median and 99th percentile of the numbers on standard input, one a line.
percentiles() {
    sort -n | awk '{ value[NR] = $1 }
        END { if (NR == 0) { print "no samples"; exit }
              p99 = int(NR * 99 / 100) + 1; if (p99 > NR) p99 = NR
              printf "median %d us, p99 %d us, %d samples\n", value[int(NR / 2) + 1], value[p99], NR }'
}

# Button functions reach the desktop through the kernel's uinput device. A model 2 mouse's
# button 4 plays the macro "Crouch jump" of the Gaming group (Space down, 40 ms, Space up,
# 160 ms, left Ctrl down, 400 ms, left Ctrl up) and button 5 the mute key; caliperctl serve
# with --input=uinput plays them when the bridged mouse reports the presses, and the virtual
# device's event node gives back exactly those keys, in order, each closed by SYN_REPORT, with
# the macro's pauses kept.
case_uinput_functions() {
    if [ "$HAVE_UINPUT" != 1 ]; then
        result uinput-functions SKIP no input reader or caliperctl without uinput
        return
    fi
    if [ ! -c /dev/uinput ]; then
        result uinput-functions FAIL no /dev/uinput: the uinput module did not load
        return
    fi
    folder=$W/mp-uinput
    rm -rf $folder
    cp -a $MP $folder
    run $CALIPERCTL --dir $folder --simulate=model=2 assign 4 513 --yes
    run $CALIPERCTL --dir $folder --simulate=model=2 assign 5 28 --yes
    run_sim $CALIPERCTL --dir $folder --simulate=model=2 press 4
    macro_button=$(sed -n 's/.*(device button \([0-9]*\), code 513).*/\1/p' $W/sim.out)
    run_sim $CALIPERCTL --dir $folder --simulate=model=2 press 5
    mute_button=$(sed -n 's/.*(device button \([0-9]*\), code 28).*/\1/p' $W/sim.out)
    if [ $STATUS -ne 0 ] || [ -z "$macro_button" ] || [ -z "$mute_button" ]; then
        result uinput-functions FAIL the buttons could not be given their functions
        show $W/out $W/err $W/sim.out $W/sim.err
        return
    fi
    if ! start_bridge mouse-uinput device=mouse model=2 --verbose; then
        result uinput-functions FAIL bridge did not start
        return
    fi
    log=$W/mouse-uinput.bridge.log
    events=$W/uinput.events
    # (see the button-press case for why the output files go first)
    rm -f $W/uinput.serve.out $W/uinput.serve.err $events
    timeout $((LIMIT * 4)) $CALIPERCTL --dir $folder --input=uinput serve \
        > $W/uinput.serve.out 2> $W/uinput.serve.err &
    serve=$!
    watcher=
    ready=0
    if wait_for_line 'serving profile' 100 $W/uinput.serve.out; then
        /opt/tc/bin/tc-input-watch "caliper virtual input" > $events 2>&1 &
        watcher=$!
        wait_for_line '^ready ' 120 $events && ready=1
    fi
    # The mute key first: a press that comes while a macro still runs its last pause is
    # dropped, and nothing outside the program says when that pause is over.
    if [ $ready = 1 ]; then
        control press $mute_button
        usleep 20000
        control release $mute_button
        wait_for_line ' KEY_MUTE 0$' 100 $events
        control press $macro_button
        usleep 20000
        control release $macro_button
        wait_for_line ' KEY_LEFTCTRL 0$' 100 $events
    fi
    cp $events $W/uinput.functions 2>/dev/null
    [ $ready = 1 ] && [ "$MEASURE" = 1 ] && measure_bridged_press $mute_button $events $log
    [ -n "$watcher" ] && kill $watcher 2>/dev/null && wait $watcher
    kill -TERM $serve 2>/dev/null
    wait $serve
    STATUS=$?
    stop_bridge
    verbose $STATUS $W/uinput.serve.out $W/uinput.serve.err "caliperctl --input=uinput serve"
    verbose 0 $W/uinput.functions /dev/null "tc-input-watch"

    input_events $W/uinput.functions > $W/uinput.got
    printf '%s\n' 'KEY_MUTE 1' 'SYN_REPORT 0' 'KEY_MUTE 0' 'SYN_REPORT 0' \
        'KEY_SPACE 1' 'SYN_REPORT 0' 'KEY_SPACE 0' 'SYN_REPORT 0' \
        'KEY_LEFTCTRL 1' 'SYN_REPORT 0' 'KEY_LEFTCTRL 0' 'SYN_REPORT 0' > $W/uinput.expected
    # Each macro key's time after the first one, in milliseconds, against the macro's schedule.
    # The player keeps absolute deadlines from the moment it starts, so a key is early only by
    # as much as the first key's write was late (a few milliseconds seen on the emulated
    # machine); late by no more than a busy emulated machine can explain.
    pauses=$(event_times $W/uinput.functions ' KEY_(SPACE|LEFTCTRL) ' |
        awk 'NR == 1 { first = $1; next } { printf "%s%.1f", (NR > 2 ? " " : ""), ($1 - first) / 1000 }')
    late=$(echo "$pauses" | awk '{ split("40 200 600", planned, " ")
        for (i = 1; i <= 3; ++i) if ($i == "" || $i < planned[i] - 30 || $i > planned[i] + 250) { print "yes"; exit } }')
    if [ $ready != 1 ]; then
        result uinput-functions FAIL the virtual input device did not appear
        show $W/uinput.serve.out $W/uinput.serve.err $events
    elif [ $STATUS -ne 0 ] || ! grep -q 'stopped' $W/uinput.serve.out; then
        result uinput-functions FAIL serve status $STATUS; show $W/uinput.serve.out $W/uinput.serve.err
    elif ! cmp -s $W/uinput.got $W/uinput.expected; then
        result uinput-functions FAIL not the expected events
        show $W/uinput.got $W/uinput.expected $W/uinput.functions $W/uinput.serve.out $W/uinput.serve.err
    elif [ -n "$late" ]; then
        result uinput-functions FAIL macro keys at $pauses ms after the first, planned 40 200 600
    else
        result uinput-functions PASS macro keys at $pauses ms after the first, planned 40 200 600
    fi
}

# From the bridge's write of the mouse's input report to the virtual device's first event, over
# many presses of the mute button: the bridge and the event node stamp on the same clock.
measure_bridged_press() {
    button=$1
    events=$2
    log=$3
    presses=200
    i=0
    base=$(grep -c ' KEY_MUTE 1$' $events)
    retries=0
    while [ $i -lt $presses ]; do
        i=$((i + 1))
        control press $button
        n=0
        until [ "$(grep -c ' KEY_MUTE 1$' $events)" -ge $((base + i)) ]; do
            n=$((n + 1))
            if [ $n -gt 500 ]; then
                # Dropped (it came while the macro before ran its last pause): press again.
                # Only the write just before each key counts below.
                retries=$((retries + 1))
                [ $retries -gt 5 ] && { echo "MEASURE the mute button gave no key; stopped"; i=$presses; break; }
                control release $button
                usleep 20000
                control press $button
                n=0
            fi
            usleep 2000
        done
        control release $button
        usleep $((3000 + 700 * (i % 3)))
    done
    {
        sed -n 's/^bridge: input node [0-9]* written at \([0-9]*\) us$/W \1/p' $log
        event_times $events ' KEY_MUTE 1$' | sed 's/^/E /'
    } | sort -n -k2 | awk '$1 == "W" { written = $2 } $1 == "E" && written { print $2 - written; written = 0 }' |
        percentiles > $W/uinput.latency
    echo "MEASURE bridged mouse report to first uinput event (real kernel, emulated): $(cat $W/uinput.latency)"
}

# The benchmark of button functions against the real /dev/uinput of this kernel, in the same
# run against the pipe that stands in for it on machines without uinput.
measure_bench() {
    timeout 600 /opt/tc/bin/bench_mouse_uinput > $W/bench.out 2>&1
    echo "MEASURE bench_mouse_uinput in the guest (status $?):"
    sed 's/^/MEASURE   /' $W/bench.out
}

case_mouse_apply
case_button_press
case_mouse_removal
case_uinput_functions
[ "$MEASURE" = 1 ] && measure_bench
