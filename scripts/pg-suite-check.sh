#!/usr/bin/env bash
# Loads the suite's PostgreSQL scripts into a fresh database, adds a small fixture
# and checks the server functions, the session state, the log-in check, the role
# password, the row policies and the program rights against hand-worked values.
#
#   scripts/pg-suite-check.sh PSQL_CONNECTION_ARGUMENTS...
#   e.g. scripts/pg-suite-check.sh -h /path/to/socket/dir -U postgres
#
# The arguments name the server and a superuser (the check creates a database and
# the login roles talvo_chk_a, _b, _c and _x, and drops them when it ends, passed
# or failed); do not pass -d. Passwords come from the environment (PGPASSWORD,
# ~/.pgpass). The suite's group role talvo_usuarios stays: it is the cluster's,
# shared with every suite database on it.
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
# The scripts the build makes from the schema written once (suite/sql/common):
# TALVO_SUITE_SQL_MADE (ctest sets it), else the default build folder's.
MADE_DIR="${TALVO_SUITE_SQL_MADE:-$ROOT/build/suite/made/sql/postgresql}"
DATABASE="talvo_suite_check_$$"

run_psql() {
    psql "$@" -X -q -v ON_ERROR_STOP=1
}

CHECK_ROLES=(talvo_chk_a talvo_chk_b talvo_chk_c talvo_chk_x)

# The database first: the roles hold grants in it until it is gone. A role that
# cannot be dropped (another database still names it) fails the run, which would
# otherwise leave it behind unnoticed.
cleanup() {
    local status=$? role left=()
    trap - EXIT INT TERM
    run_psql "${CONNECTION[@]}" -d postgres -c "DROP DATABASE IF EXISTS $DATABASE WITH (FORCE)" >/dev/null 2>&1 || true
    for role in "${CHECK_ROLES[@]}"; do
        run_psql "${CONNECTION[@]}" -d postgres -c "DROP ROLE IF EXISTS $role" >/dev/null 2>&1 || left+=("$role")
    done
    if [[ ${#left[@]} -gt 0 ]]; then
        echo "pg-suite-check: could not drop the roles ${left[*]}" >&2
        [[ $status -ne 0 ]] || status=1
    fi
    exit "$status"
}

CONNECTION=("$@")
run_psql "${CONNECTION[@]}" -d postgres -c "CREATE DATABASE $DATABASE"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

while read -r script; do
    case "$script" in ''|'#'*) continue ;; esac
    file="$SQL_DIR/$script"
    [[ -f "$file" ]] || file="$MADE_DIR/$script"
    if [[ ! -f "$file" ]]; then
        echo "pg-suite-check: $script not found in $SQL_DIR nor $MADE_DIR (build the suite first)" >&2
        exit 1
    fi
    run_psql "${CONNECTION[@]}" -d "$DATABASE" -f "$file"
done < "$SQL_DIR/load-order.txt"

run_psql "${CONNECTION[@]}" -d "$DATABASE" -o /dev/null -f "$ROOT/scripts/pg-suite-check.sql"
echo "pg-suite-check: every check passed"
