#!/usr/bin/env bash
# Starts a throwaway CUPS print server for the tests: a temporary folder, its own socket in that folder and a
# free port on 127.0.0.1, and one queue "pulmo-pdf" with the generic PDF printer's driver file of cups-filters
# whose device writes each job into a file. Source it: it exports CUPS_SERVER (so that the programs it starts
# see that server alone), PULMO_TEST_PRINTER (the queue) and PULMO_TEST_PRINTER_FILE (the file the queue writes
# every job into), and stops the server and removes its folder when the sourcing shell exits.
pulmo_cups_ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
for pulmo_cups_need in /usr/sbin/cupsd /usr/sbin/lpadmin "$pulmo_cups_ppd"; do
    if [ ! -e "$pulmo_cups_need" ]; then
        echo "testcups: $pulmo_cups_need is missing (scripts/setup.sh installs cups-daemon, cups-client and cups-filters)" >&2
        return 1 2>/dev/null || exit 1
    fi
done
pulmo_cups_dir="$(mktemp -d "${TMPDIR:-/tmp}/pulmo-cups.XXXXXX")"
mkdir -p "$pulmo_cups_dir"/{spool/tmp,cache,state,log,ppd,out}
chmod 755 "$pulmo_cups_dir"
# The filters and the device run as the server's unprivileged user when it is started as root.
pulmo_cups_user=lp
if [ "$(id -u)" -eq 0 ]; then
    chown lp "$pulmo_cups_dir/out" "$pulmo_cups_dir/spool/tmp"
    chmod 1777 "$pulmo_cups_dir/spool/tmp"
else
    pulmo_cups_user="$(id -un)"
fi
# shellcheck source=freeport.sh
source "$(dirname "${BASH_SOURCE[0]}")/freeport.sh"
pulmo_cups_port="$(pulmo_free_port)"
cat >"$pulmo_cups_dir/cups-files.conf" <<EOF
ServerRoot $pulmo_cups_dir
RequestRoot $pulmo_cups_dir/spool
TempDir $pulmo_cups_dir/spool/tmp
CacheDir $pulmo_cups_dir/cache
StateDir $pulmo_cups_dir/state
ErrorLog $pulmo_cups_dir/log/error_log
AccessLog $pulmo_cups_dir/log/access_log
PageLog $pulmo_cups_dir/log/page_log
FileDevice Yes
Sandboxing Relaxed
User $pulmo_cups_user
EOF
cat >"$pulmo_cups_dir/cupsd.conf" <<EOF
LogLevel warn
Listen $pulmo_cups_dir/cups.sock
Listen 127.0.0.1:$pulmo_cups_port
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
/usr/sbin/cupsd -f -c "$pulmo_cups_dir/cupsd.conf" -s "$pulmo_cups_dir/cups-files.conf" \
    >"$pulmo_cups_dir/log/cupsd.out" 2>&1 &
pulmo_cups_pid=$!
pulmo_stop_test_cups() {
    kill "$pulmo_cups_pid" 2>/dev/null && wait "$pulmo_cups_pid" 2>/dev/null
    rm -rf "$pulmo_cups_dir"
}
export CUPS_SERVER="$pulmo_cups_dir/cups.sock"
for _ in $(seq 1 100); do
    [ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done
if ! /usr/sbin/lpadmin -p pulmo-pdf -E -v "file://$pulmo_cups_dir/out/job.pdf" -P "$pulmo_cups_ppd" \
    -o printer-error-policy=abort-job 2>"$pulmo_cups_dir/log/lpadmin.err"; then
    cat "$pulmo_cups_dir/log/lpadmin.err" "$pulmo_cups_dir/log/cupsd.out" "$pulmo_cups_dir/log/error_log" >&2 2>/dev/null
    pulmo_stop_test_cups
    return 1 2>/dev/null || exit 1
fi
export PULMO_TEST_PRINTER=pulmo-pdf
export PULMO_TEST_PRINTER_FILE="$pulmo_cups_dir/out/job.pdf"
# After the test server's own stop, when that was sourced first.
pulmo_cups_before="$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//")"
trap 'pulmo_stop_test_cups; eval "$pulmo_cups_before"' EXIT
echo "testcups: CUPS queue $PULMO_TEST_PRINTER on $CUPS_SERVER and 127.0.0.1:$pulmo_cups_port (throwaway, $pulmo_cups_dir)"
