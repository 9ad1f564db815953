#!/usr/bin/env bash
# Source it: pulmo_free_port prints a port of 127.0.0.1 that nothing listens on (from 20000 to 45000), or
# nothing when fifty tries found none.
pulmo_free_port() {
    local candidate
    for candidate in $(shuf -i 20000-45000 -n 50); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            echo "$candidate"
            return
        fi
    done
}
