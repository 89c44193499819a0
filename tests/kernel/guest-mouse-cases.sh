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

case_mouse_apply
case_button_press
case_mouse_removal
