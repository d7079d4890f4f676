#!/usr/bin/env bash
# Starts and stops a private Firebird 3 server on 127.0.0.1 for the tests.
#
#   firebird_server.sh start ENV_FILE    (needs FIREBIRD_TEST_DBA_PASSWORD in the environment)
#   firebird_server.sh stop  ENV_FILE
#   firebird_server.sh kill  ENV_FILE    (a crash: SIGKILL, its files kept)
#   firebird_server.sh revive ENV_FILE   (the killed server started again on the same port)
#
# The server never touches the machine's own Firebird installation:
#  - everything lives in a fresh folder /tmp/credenciador-fb.XXXXXX:
#      srv/   root folder of the server (FIREBIRD): its own firebird.conf and databases.conf,
#             links to the packaged plugins and messages, and a copy of the character set
#             module (see below);
#      cli/   root folder for clients (FIREBIRD of a test process): points the client at this
#             server's port, so that "host:service_mgr" and the local "service_mgr" (through
#             the loopback provider; the embedded engine is left out) both reach it;
#      data/  its own security database (security3.fdb) and room for test databases;
#      lock/, tmp/  its own lock and temporary folders (FIREBIRD_LOCK, FIREBIRD_TMP).
#  - the security database is created from the packaged security.sql with the embedded
#    engine, and SYSDBA gets FIREBIRD_TEST_DBA_PASSWORD there (read from stdin by isql-fb,
#    never on a command line); the system's security3.fdb and SYSDBA password stay as they are;
#  - it listens on a free port other than 3050 (RemoteServicePort) and only on 127.0.0.1;
#  - it runs in the background as the user "firebird" (when started by root), without
#    FIREBIRD_TEST_DBA_PASSWORD in its environment, and is stopped by its process id.
#
# Character sets other than the built-in ones (WIN1252, ...) live in the module libfbintl.so.
# The packaged engine always reads the packaged intl/fbintl.conf, whose "filename =
# $(root)/intl/fbintl" points into FIREBIRD, i.e. into srv/. The engine keeps the real path of
# the module it loads and refuses its symbols when the path the loader reports differs, so a
# symbolic link there leaves every such character set "not installed": srv/intl is a real
# folder with a real copy of the module, and the root folder is named by its physical path.
#
# ENV_FILE (mode 0600) tells other tests how to reach the server, one KEY=VALUE a line:
#   FIREBIRD_TEST_HOST, FIREBIRD_TEST_PORT, FIREBIRD_TEST_DBA_USER, FIREBIRD_TEST_DBA_PASSWORD,
#   FIREBIRD_TEST_CLIENT_DIR (use as FIREBIRD for clients), FIREBIRD_TEST_DATA_DIR (databases
#   may be created there as 127.0.0.1/PORT:DIR/name.fdb), FIREBIRD_TEST_PID, FIREBIRD_TEST_ROOT.
set -euo pipefail

action=${1:-}
env_file=${2:-}
if [ -z "$action" ] || [ -z "$env_file" ]; then
  echo "uso: $0 start|stop ARQUIVO_ENV" >&2
  exit 2
fi

fb_lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$fb_lib" ] || fb_lib=$(dirname "$(dpkg -L firebird3.0-server-core 2>/dev/null | grep '/firebird.msg$' | head -1)")
fb_server=/usr/sbin/firebird
security_sql=/usr/share/firebird/3.0/security.sql

# Reads one value of the environment file.
value_of() {
  sed -n "s/^$1=//p" "$env_file" 2>/dev/null | head -1
}

# Alive and not merely waiting to be reaped by whoever adopted it.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The state follows the command name, which is in parentheses.
  stat=${stat##*) }
  [ -n "$stat" ] && [ "${stat:0:1}" != "Z" ]
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

stop_server() {
  [ -f "$env_file" ] || return 0
  local pid root
  pid=$(value_of FIREBIRD_TEST_PID)
  root=$(value_of FIREBIRD_TEST_ROOT)
  if [ -n "$pid" ] && running "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      running "$pid" || break
      sleep 0.2
    done
    if running "$pid"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  case "$root" in
    /tmp/credenciador-fb.*) rm -rf -- "$root" ;;
  esac
  rm -f -- "$env_file"
}

start_server() {
  : "${FIREBIRD_TEST_DBA_PASSWORD:?defina FIREBIRD_TEST_DBA_PASSWORD}"
  [ -x "$fb_server" ] || { echo "firebird_server: $fb_server não encontrado" >&2; exit 1; }
  [ -f "$security_sql" ] || { echo "firebird_server: $security_sql não encontrado" >&2; exit 1; }

  # A server left by an interrupted run is stopped first.
  stop_server

  # Neither the isql run below nor the server needs the password in its environment.
  local dba_password=$FIREBIRD_TEST_DBA_PASSWORD
  unset FIREBIRD_TEST_DBA_PASSWORD

  local root
  root=$(mktemp -d /tmp/credenciador-fb.XXXXXX)
  root=$(cd "$root" && pwd -P)
  chmod 755 "$root"
  mkdir -p -m 755 "$root"/{srv,cli,data,lock,tmp}
  for entry in firebird.msg plugins.conf fbtrace.conf intl UDF lib plugins; do
    if [ -e "$fb_lib/$entry" ]; then
      [ "$entry" = intl ] || ln -s "$fb_lib/$entry" "$root/srv/$entry"
      ln -s "$fb_lib/$entry" "$root/cli/$entry"
    fi
  done
  mkdir -m 755 "$root/srv/intl"
  for entry in "$fb_lib"/intl/*; do
    case "$entry" in
      *.so) install -m 644 "$entry" "$root/srv/intl/" ;;
      *) ln -s "$entry" "$root/srv/intl/" ;;
    esac
  done
  printf 'security.db = %s/data/security3.fdb\n' "$root" > "$root/srv/databases.conf"
  cp "$root/srv/databases.conf" "$root/cli/databases.conf"

  # Run as "firebird" when we are root; otherwise as ourselves.
  local run_as=()
  if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
    run_as=(setpriv --reuid=firebird --regid=firebird --init-groups)
  fi

  local sql_password=${dba_password//\'/\'\'}
  local port pid="" attempt
  for attempt in 1 2 3 4 5; do
    port=$((20000 + (RANDOM % 20000)))
    [ "$port" -eq 3050 ] && continue
    port_in_use "$port" && continue

    cat > "$root/srv/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/data/security3.fdb
UdfAccess = None
CONF
    cat > "$root/cli/firebird.conf" <<CONF
RemoteServicePort = $port
Providers = Remote, Loopback
CONF

    if [ ! -f "$root/data/security3.fdb" ]; then
      FIREBIRD="$root/srv" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp" \
        isql-fb -q -bail -user SYSDBA > "$root/isql.log" 2>&1 <<SQL || { grep -vF -- "$dba_password" "$root/isql.log" >&2; exit 1; }
create database '$root/data/security3.fdb';
input $security_sql;
create or alter user SYSDBA password '$sql_password' using plugin Srp;
commit;
SQL
      if [ ${#run_as[@]} -gt 0 ]; then
        chown -R firebird:firebird "$root/data" "$root/lock" "$root/tmp"
      fi
    fi

    "${run_as[@]}" env FIREBIRD="$root/srv" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp" \
      "$fb_server" > "$root/server.log" 2>&1 < /dev/null &
    pid=$!
    for _ in $(seq 1 100); do
      running "$pid" || break
      port_in_use "$port" && break
      sleep 0.1
    done
    if running "$pid" && port_in_use "$port"; then
      break
    fi
    kill -KILL "$pid" 2>/dev/null || true
    pid=""
  done
  if [ -z "$pid" ]; then
    echo "firebird_server: o servidor não subiu; registro:" >&2
    cat "$root/server.log" >&2 || true
    rm -rf -- "$root"
    exit 1
  fi

  (
    umask 077
    {
      echo "FIREBIRD_TEST_HOST=127.0.0.1"
      echo "FIREBIRD_TEST_PORT=$port"
      echo "FIREBIRD_TEST_DBA_USER=SYSDBA"
      echo "FIREBIRD_TEST_DBA_PASSWORD=$dba_password"
      echo "FIREBIRD_TEST_CLIENT_DIR=$root/cli"
      echo "FIREBIRD_TEST_DATA_DIR=$root/data"
      echo "FIREBIRD_TEST_PID=$pid"
      echo "FIREBIRD_TEST_ROOT=$root"
    } > "$env_file"
  )
  echo "firebird_server: 127.0.0.1:$port (pid $pid), dados em $env_file"
}

# A crash of the server: every attachment loses its connection; the files stay.
kill_server() {
  local pid
  pid=$(value_of FIREBIRD_TEST_PID)
  [ -n "$pid" ] || { echo "firebird_server: nenhum servidor em $env_file" >&2; exit 1; }
  kill -KILL "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    running "$pid" || return 0
    sleep 0.1
  done
  echo "firebird_server: o servidor $pid não terminou" >&2
  exit 1
}

# The killed server started again with the same folders and port.
revive_server() {
  local root port pid
  root=$(value_of FIREBIRD_TEST_ROOT)
  port=$(value_of FIREBIRD_TEST_PORT)
  pid=$(value_of FIREBIRD_TEST_PID)
  [ -d "$root/srv" ] || { echo "firebird_server: nenhum servidor em $env_file" >&2; exit 1; }
  if running "$pid"; then
    return 0
  fi
  local run_as=()
  if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
    run_as=(setpriv --reuid=firebird --regid=firebird --init-groups)
  fi
  # The killed server's listening socket may linger a moment.
  for _ in $(seq 1 100); do
    "${run_as[@]}" env FIREBIRD="$root/srv" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp" \
      "$fb_server" >> "$root/server.log" 2>&1 < /dev/null &
    pid=$!
    for _ in $(seq 1 50); do
      running "$pid" || break
      port_in_use "$port" && break
      sleep 0.1
    done
    if running "$pid" && port_in_use "$port"; then
      sed -i "s/^FIREBIRD_TEST_PID=.*/FIREBIRD_TEST_PID=$pid/" "$env_file"
      return 0
    fi
    kill -KILL "$pid" 2>/dev/null || true
    sleep 0.2
  done
  echo "firebird_server: o servidor não voltou; registro:" >&2
  cat "$root/server.log" >&2 || true
  exit 1
}

case "$action" in
  start) start_server ;;
  stop) stop_server ;;
  kill) kill_server ;;
  revive) revive_server ;;
  *) echo "uso: $0 start|stop|kill|revive ARQUIVO_ENV" >&2; exit 2 ;;
esac
