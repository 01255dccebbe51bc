# A throwaway PostgreSQL cluster, for scripts/test and scripts/bench (sourced).
#
#   start_cluster   initdb + pg_ctl start on 127.0.0.1 with a free port of its
#                   own (or the one QS_TEST_PG_PORT names, on a machine whose
#                   ports are handed out) and a generated password; exports
#                   QS_TEST_PG_HOST, _PORT, _USER and _PASSWORD. Returns
#                   non-zero when it cannot.
#   stop_cluster    stops it and removes its folder; safe to call twice.
#
# Sourcing it sets the traps that stop the cluster however the script ends.
# Messages are prefixed with $pg_cluster_who.

pg_cluster_who=${pg_cluster_who:-pg-cluster}
pg_bin=""
for dir in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [[ -x "$dir/initdb" && -x "$dir/pg_ctl" ]]; then
    pg_bin=$dir
    break
  fi
done

cluster_dir=""
pg_running=0

# Runs a PostgreSQL program as the cluster's owner: initdb refuses root.
as_owner() {
  if ((EUID == 0)); then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  if ((pg_running)); then
    as_owner "$pg_bin/pg_ctl" stop -D "$cluster_dir/data" -m immediate -s >/dev/null 2>&1 || true
    pg_running=0
  fi
  if [[ -n "$cluster_dir" && -d "$cluster_dir" ]]; then
    rm -rf -- "$cluster_dir"
  fi
}
trap stop_cluster EXIT
trap 'exit 130' INT TERM

# A port is taken when something accepts a connection on it.
port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_cluster() {
  # A port given is the cluster's, never a server already there: it must be free.
  local wanted_port=${QS_TEST_PG_PORT:-}
  if [[ -n $wanted_port && ! $wanted_port =~ ^[0-9]+$ ]]; then
    echo "$pg_cluster_who: QS_TEST_PG_PORT is '$wanted_port', not a port number" >&2
    return 1
  fi
  # Never fall back on another server than ours, also when this one fails.
  unset QS_TEST_PG_HOST QS_TEST_PG_PORT QS_TEST_PG_USER QS_TEST_PG_PASSWORD
  if [[ -z "$pg_bin" ]]; then
    echo "$pg_cluster_who: no PostgreSQL server programs (initdb, pg_ctl) found" >&2
    return 1
  fi
  if ((EUID == 0)) && ! id postgres >/dev/null 2>&1; then
    echo "$pg_cluster_who: running as root but there is no 'postgres' user to own the cluster" >&2
    return 1
  fi

  # /var/tmp rather than a 0700 folder of root's: the owner must reach it.
  cluster_dir=$(mktemp -d /var/tmp/qs-test-pg.XXXXXX)
  chmod 0755 "$cluster_dir"
  if ((EUID == 0)); then
    chown postgres: "$cluster_dir"
  fi

  pg_user=qs_ci
  pg_password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  (umask 077 && printf '%s\n' "$pg_password" >"$cluster_dir/pwfile")
  if ((EUID == 0)); then
    chown postgres: "$cluster_dir/pwfile"
  fi

  # The bootstrap superuser is the test role; every connection, also the
  # local ones, needs its password.
  if ! as_owner "$pg_bin/initdb" -D "$cluster_dir/data" -U "$pg_user" --pwfile="$cluster_dir/pwfile" \
    --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$cluster_dir/initdb.log" 2>&1; then
    echo "$pg_cluster_who: initdb failed:" >&2
    cat "$cluster_dir/initdb.log" >&2
    return 1
  fi
  rm -f -- "$cluster_dir/pwfile"

  local attempt port attempts=5
  [[ -n $wanted_port ]] && attempts=1
  for ((attempt = 1; attempt <= attempts; ++attempt)); do
    port=${wanted_port:-$((20000 + RANDOM % 30000))}
    if [[ -z $wanted_port && "$port" == 55432 ]]; then continue; fi
    if ! port_is_free "$port"; then
      [[ -n $wanted_port ]] && echo "$pg_cluster_who: port $port (QS_TEST_PG_PORT) is already taken" >&2
      continue
    fi
    if as_owner "$pg_bin/pg_ctl" start -D "$cluster_dir/data" -l "$cluster_dir/server.log" -w -t 30 -s \
      -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$cluster_dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=250" \
      >/dev/null 2>&1; then
      pg_running=1
      export QS_TEST_PG_HOST=127.0.0.1
      export QS_TEST_PG_PORT=$port
      export QS_TEST_PG_USER=$pg_user
      export QS_TEST_PG_PASSWORD=$pg_password
      echo "$pg_cluster_who: PostgreSQL $("$pg_bin/postgres" -V | awk '{print $3}') running on 127.0.0.1:$port"
      return 0
    fi
    # Most likely someone took the port between the check and the start.
    echo "$pg_cluster_who: PostgreSQL did not start on port $port (attempt $attempt)" >&2
    tail -n 5 "$cluster_dir/server.log" >&2 || true
  done
  return 1
}
