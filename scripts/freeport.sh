#!/usr/bin/env bash
# Source it: pulmo_free_port prints a port of 127.0.0.1 that nothing listens on, or nothing when fifty tries
# found none. The ports are taken below the range the kernel hands out to outgoing connections
# (/proc/sys/net/ipv4/ip_local_port_range), so that a client's connection made meanwhile, by the tests
# or anything else on the machine, cannot be holding the port when the server binds it.
pulmo_free_port() {
    local candidate low=32768
    if [ -r /proc/sys/net/ipv4/ip_local_port_range ]; then
        read -r low _ </proc/sys/net/ipv4/ip_local_port_range
    fi
    [ "$low" -gt 21000 ] || low=45001
    for candidate in $(shuf -i 20000-$((low - 1)) -n 50); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            echo "$candidate"
            return
        fi
    done
}
