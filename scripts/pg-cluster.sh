#!/usr/bin/env bash
# A private PostgreSQL 15 cluster for tests and benchmarks.
#
#     scripts/pg-cluster.sh start|stop|status DIR
#
# DIR/data holds the cluster, DIR/socket its unix socket; the server also listens on
# 127.0.0.1 at a free port. DIR/server tells clients where it is ("SOCKET_DIR:PORT",
# the form of TALVO_PG_SERVER). The database talvo_template has orafce and is a
# template: each test makes its own database from it.
#
# Authentication: on the socket, whoever can reach it (the folder is owner-only)
# logs in as the superuser talvo without a password; over TCP every role needs its
# scram-sha-256 password. With TALVO_PG_PASSWORD set, start gives talvo that
# password (read by psql from the environment, never on a command line).
#
# Run as root, the server runs as the user postgres (or nobody), owner of DIR.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
action=${1:-}
dir=${2:-}
if [[ -z "$action" || -z "$dir" ]]; then
    echo "usage: $0 start|stop|status DIR" >&2
    exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

server_user() {
    if [[ $(id -u) -ne 0 ]]; then
        id -un
    elif id postgres >/dev/null 2>&1; then
        echo postgres
    else
        echo nobody
    fi
}

# The server's own files live in DIR, unless root runs this for a DIR the server's
# user cannot reach (a checkout under /root): then in an owner-only folder of /tmp
# named after DIR. DIR/server says where it listens either way.
server_home() {
    if [[ $(id -u) -eq 0 ]] && ! runuser -u "$(server_user)" -- test -x "$dir" 2>/dev/null; then
        echo "/tmp/talvo-pg-$(printf '%s' "$dir" | sha1sum | cut -c1-12)"
    else
        echo "$dir"
    fi
}

as_server() {
    local user
    user=$(server_user)
    if [[ $(id -un) == "$user" ]]; then
        "$@"
    else
        runuser -u "$user" -- "$@"
    fi
}

home=$(server_home)
data="$home/data"
socket="$home/socket"

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

psql_admin() {
    local port
    port=$(cut -d: -f2 "$dir/server")
    "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$socket" -p "$port" -U talvo "$@"
}

init_cluster() {
    local user
    user=$(server_user)
    mkdir -p "$data" "$socket"
    chmod 700 "$home" "$data" "$socket"
    if [[ $(id -u) -eq 0 ]]; then
        chown -R "$user" "$home"
    fi
    as_server "$PG_BIN/initdb" -D "$data" -U talvo --auth-local=trust --auth-host=scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 >"$home/initdb.log"
    cat >>"$data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$socket'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 64MB
max_connections = 60
EOF
}

# Whoever reaches the owner-only socket folder owns the cluster anyway, so the
# socket trusts the role asked for: the tests log in as the suite's users (login
# roles without passwords) as well as the owner. Over TCP every role needs its
# scram-sha-256 password.
trust_socket() {
    as_server sed -i -E 's/^(local +all +all +)peer( map=talvo)?$/\1trust/' "$data/pg_hba.conf"
}

start() {
    [[ -f "$data/PG_VERSION" ]] || init_cluster
    trust_socket
    if as_server "$PG_BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        echo "running: $(cat "$dir/server")"
        return 0
    fi
    local port
    port=$(free_port)
    as_server "$PG_BIN/pg_ctl" -D "$data" -l "$home/server.log" -w -o "-p $port" start >/dev/null
    echo "$socket:$port" >"$dir/server"
    if [[ -n "${TALVO_PG_PASSWORD:-}" ]]; then
        psql_admin -d postgres <<'EOF'
\getenv talvo_password TALVO_PG_PASSWORD
ALTER ROLE talvo PASSWORD :'talvo_password';
EOF
    fi
    if [[ -z $(psql_admin -d postgres -At -c "SELECT 1 FROM pg_database WHERE datname = 'talvo_template'") ]]; then
        psql_admin -d postgres -c "CREATE DATABASE talvo_template"
        psql_admin -d talvo_template -c "CREATE EXTENSION orafce"
        psql_admin -d postgres -c "ALTER DATABASE talvo_template IS_TEMPLATE true"
    fi
    # The test fixtures' templates and copies of an earlier run may hold an older suite.
    psql_admin -d postgres -At -c "SELECT datname FROM pg_database WHERE datname ~ '^talvo_(fx|t)_[a-z0-9_]+$'" |
        while read -r name; do
            psql_admin -d postgres -c "DROP DATABASE \"$name\" WITH (FORCE)" >/dev/null
        done
    echo "running: $socket:$port"
}

stop() {
    if [[ -f "$data/PG_VERSION" ]] && as_server "$PG_BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        as_server "$PG_BIN/pg_ctl" -D "$data" -m fast -w stop >/dev/null
    fi
    rm -f "$dir/server"
    echo "stopped"
}

status() {
    if [[ -f "$data/PG_VERSION" ]] && as_server "$PG_BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        echo "running: $(cat "$dir/server")"
    else
        echo "stopped"
        return 3
    fi
}

case "$action" in
start) start ;;
stop) stop ;;
status) status ;;
*)
    echo "usage: $0 start|stop|status DIR" >&2
    exit 2
    ;;
esac
