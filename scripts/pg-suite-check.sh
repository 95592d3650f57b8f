#!/usr/bin/env bash
# Loads the suite's PostgreSQL scripts into a fresh database, adds a small fixture
# and checks the server functions, the session state, the log-in check, the role
# password, the row policies and the program rights against hand-worked values.
#
#   scripts/pg-suite-check.sh PSQL_CONNECTION_ARGUMENTS...
#   e.g. scripts/pg-suite-check.sh -h /path/to/socket/dir -U postgres
#
# The arguments name the server and a superuser (the check creates a database and
# the login roles talvo_chk_a, _b, _c and _x, left in place for the next run); do
# not pass -d. Passwords come from the environment (PGPASSWORD, ~/.pgpass).
#
# Without arguments it connects to TALVO_PG_SERVER ("host:port", the host may be a
# socket folder), else to the cluster whose folder TALVO_PG_CLUSTER names
# (scripts/pg-cluster.sh writes "host:port" to its file "server"), as
# TALVO_PG_USER (default talvo); with neither it reports the check skipped (77).
set -euo pipefail

if [[ $# -eq 0 ]]; then
    where="${TALVO_PG_SERVER:-}"
    if [[ -z "$where" && -n "${TALVO_PG_CLUSTER:-}" && -f "$TALVO_PG_CLUSTER/server" ]]; then
        where="$(<"$TALVO_PG_CLUSTER/server")"
    fi
    if [[ -z "$where" ]]; then
        echo "pg-suite-check: skipped, no server (TALVO_PG_SERVER or TALVO_PG_CLUSTER)" >&2
        exit 77
    fi
    set -- -h "${where%:*}" -p "${where##*:}" -U "${TALVO_PG_USER:-talvo}"
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SQL_DIR="$ROOT/suite/sql/postgresql"
DATABASE="talvo_suite_check_$$"

run_psql() {
    psql "$@" -X -q -v ON_ERROR_STOP=1
}

cleanup() {
    run_psql "${CONNECTION[@]}" -d postgres -c "DROP DATABASE IF EXISTS $DATABASE" >/dev/null 2>&1 || true
}

CONNECTION=("$@")
run_psql "${CONNECTION[@]}" -d postgres -c "CREATE DATABASE $DATABASE"
trap cleanup EXIT

while read -r script; do
    case "$script" in ''|'#'*) continue ;; esac
    run_psql "${CONNECTION[@]}" -d "$DATABASE" -f "$SQL_DIR/$script"
done < "$SQL_DIR/load-order.txt"

run_psql "${CONNECTION[@]}" -d "$DATABASE" -o /dev/null -f "$ROOT/scripts/pg-suite-check.sql"
echo "pg-suite-check: every check passed"
