#!/usr/bin/env bash
# Copies a pellamor-server SQLite deployment into an empty PostgreSQL database, for a move to several
# processes on one database. Stop the server first (a copy of a database in use is a copy of some
# moment of it). The target's schema is made by the server itself (--migrate-database); every table
# of the file is copied in one transaction, the id counters are set past the copied ids, and the row
# count of every table is compared. A target that already holds rows is refused, and so is a file of
# another schema version (start the current server on it once: it upgrades the file).
#   bash server/copy-sqlite-to-postgres.sh FILE.db 'postgresql://user@host:5432/name'
#   SERVER=path/to/pellamor-server (default build/server/pellamor-server)
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: copy-sqlite-to-postgres.sh FILE.db POSTGRESQL_URI" >&2
  exit 2
fi
source=$1 target=$2
server=${SERVER:-build/server/pellamor-server}
[ -f "$source" ] || { echo "copy: no such SQLite file: $source" >&2; exit 1; }
want=$("$server" --migrate-database "$target" 2>&1 | sed -n 's/.*schema at version \([0-9]*\).*/\1/p')
[ -n "$want" ] || { echo "copy: the PostgreSQL database could not be opened" >&2; exit 1; }
have=$(sqlite3 -readonly "$source" "PRAGMA user_version")
if [ "$have" != "$want" ]; then
  echo "copy: $source is at schema version $have, not $want: start the current server on it once" >&2
  exit 1
fi
# Every table of the file, accounts and rounds first for the rows that refer to them; a table the
# PostgreSQL schema lacks stops the copy (nothing may be left behind).
tables=$(sqlite3 -readonly "$source" "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'
  ORDER BY name = 'accounts' DESC, name = 'rounds' DESC, name")
psql_() { psql -X -q -v ON_ERROR_STOP=1 "$target" "$@"; }
copied=""
for table in $tables; do
  if [ "$(psql_ -At -c "SELECT to_regclass('$table') IS NOT NULL")" != t ]; then
    echo "copy: the target has no table $table: nothing was copied" >&2
    exit 1
  fi
  copied="$copied $table"
done
for table in $copied; do
  if [ "$(psql_ -At -c "SELECT COUNT(*) FROM \"$table\"")" != 0 ]; then
    echo "copy: the target already holds rows in $table: copy into an empty database only" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/copy.sql"
echo "BEGIN;" > "$script"
for table in $copied; do
  columns=$(sqlite3 -readonly "$source" "SELECT group_concat('\"' || name || '\"', ',') FROM pragma_table_info('$table')")
  # NULL as \N unquoted, an empty text as "" quoted: CSV keeps the two apart.
  sqlite3 -readonly -csv -nullvalue '\N' "$source" "SELECT * FROM \"$table\"" > "$work/$table.csv"
  echo "\\copy \"$table\" ($columns) FROM '$work/$table.csv' WITH (FORMAT csv, NULL '\\N')" >> "$script"
  # An identity column counts on from the highest id copied.
  echo "SELECT setval(pg_get_serial_sequence('\"$table\"', 'id'), COALESCE(MAX(id), 1), MAX(id) IS NOT NULL)
    FROM \"$table\" WHERE pg_get_serial_sequence('\"$table\"', 'id') IS NOT NULL;" >> "$script"
done
echo "COMMIT;" >> "$script"
# Only tables that have an id column get the setval; the others skip it.
for table in $copied; do
  if [ "$(sqlite3 -readonly "$source" "SELECT COUNT(*) FROM pragma_table_info('$table') WHERE name = 'id'")" = 0 ]; then
    sed -i "/pg_get_serial_sequence('\"$table\"', 'id'), COALESCE/,+1d" "$script"
  fi
done
psql_ -f "$script" >/dev/null
status=0
for table in $copied; do
  from=$(sqlite3 -readonly "$source" "SELECT COUNT(*) FROM \"$table\"")
  to=$(psql_ -At -c "SELECT COUNT(*) FROM \"$table\"")
  if [ "$from" = "$to" ]; then
    echo "$table: $to rows"
  else
    echo "copy: $table has $from rows in the file but $to in the target" >&2
    status=1
  fi
done
exit $status
