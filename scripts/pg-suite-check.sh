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
set -euo pipefail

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
