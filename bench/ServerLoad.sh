#!/usr/bin/env bash
# Load and attack figures for marbleth-server on loopback: wrk on /get_time
# at 50 connections, /get_time latency from 50 clients while 5,000 idle and
# 1,000 slow-header connections are held open, 50 pipelined requests, a
# 256 MiB chunked body and endless header lines (with the server's memory
# before, at the peak and after), 10,000 quick connections, and 10,000
# event-stream attempts with one push token while 50 clients call /get_time
# on fresh connections.
#
#   bench/ServerLoad.sh [SERVER_BINARY] [LOAD_BINARY]
#
# Defaults: build/release/server/marbleth-server and build/release/bench/
# ServerLoad (cmake --preset release && cmake --build --preset release).
# Pass another server binary to compare builds. SECONDS_PER_RUN (10),
# IDLE (5000) and SLOW (1000) change the runs.
set -euo pipefail
cd "$(dirname "$0")/.."

SERVER="${1:-build/release/server/marbleth-server}"
LOAD="${2:-build/release/bench/ServerLoad}"
SECONDS_PER_RUN="${SECONDS_PER_RUN:-10}"
IDLE="${IDLE:-5000}"
SLOW="${SLOW:-1000}"
for tool in "$SERVER" "$LOAD"; do
  [ -x "$tool" ] || { echo "ServerLoad.sh: $tool not found (build the release preset)" >&2; exit 2; }
done
command -v wrk >/dev/null || { echo "ServerLoad.sh: wrk is missing (scripts/install-deps)" >&2; exit 2; }

# 5,000 + 1,000 + 50 connections on each side, plus spare.
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$SERVER" serve --host 127.0.0.1 --port 0 --data "$work/data" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/^marbleth-server listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "ServerLoad.sh: the server did not start:"; cat "$work/server.log"; exit 1; }
echo "server: $SERVER (pid $server_pid, port $port)"

echo; echo "== wrk: GET /get_time, 50 connections, ${SECONDS_PER_RUN} s"
wrk -t4 -c50 -d"${SECONDS_PER_RUN}s" --latency "http://127.0.0.1:$port/get_time" |
  grep -E "Requests/sec|99%|50%|Socket errors|requests in"

run() { echo; echo "== $*"; "$LOAD" --port "$port" --pid "$server_pid" "$@"; }
run latency --clients 50 --seconds "$SECONDS_PER_RUN" --idle "$IDLE" --slow "$SLOW"
run pipeline
run chunked --attackers 10
run headers --attackers 10
run accept --connections 10000
run streams --connections 10000 --clients 50 --seconds 5
echo; echo "server log: $(wc -l <"$work/server.log") lines"
