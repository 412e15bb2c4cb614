#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server (pg_virtualenv from
# postgresql-common), with PGHOST, PGPORT, PGUSER, PGPASSWORD and PGDATABASE
# set for it and LARKPOST_TEST_POSTGRES=1 telling the tests that the server is
# there. The server goes when the command ends. A missing server fails: the
# shared store's tests are never skipped. Leading "-o NAME=VALUE" pairs set the
# server's settings: pg_virtualenv turns fsync off, and a benchmark turns it
# on again with -o fsync=on.
set -euo pipefail
if ! command -v pg_virtualenv >/dev/null || ! ls /usr/lib/postgresql/*/bin/postgres >/dev/null 2>&1; then
    echo "No PostgreSQL server to test against: run scripts/install-deps.sh (postgresql, postgresql-common)." >&2
    exit 1
fi
# -t: the cluster lives in a temporary folder, as root too.
settings=()
while [ $# -ge 2 ] && [ "$1" = -o ]; do
    settings+=(-o "$2")
    shift 2
done
exec pg_virtualenv -t "${settings[@]}" env LARKPOST_TEST_POSTGRES=1 "$@"
