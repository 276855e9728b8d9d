#!/usr/bin/env bash
# redis-benchmark's figures for the operations of a leaderboard, on a
# sorted set of the size bench/LeaderboardLoad uses: ZADD of random players
# and ZREVRANGE of the top 100 with scores, 32 clients, on a redis-server of
# its own on a free loopback port. Compare with LeaderboardLoad's batches
# per second and board-read latency (run it with --storage for Redis).
#
#   bench/LeaderboardRedis.sh [ROWS] [REQUESTS]     (100000, 100000)
set -euo pipefail
ROWS="${1:-100000}"
REQUESTS="${2:-100000}"
for tool in redis-server redis-cli redis-benchmark; do
  command -v "$tool" >/dev/null || { echo "LeaderboardRedis.sh: $tool is missing (redis-tools, redis-server)" >&2; exit 2; }
done
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
redis-server --port "$port" --bind 127.0.0.1 --save "" --appendonly no >/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
until redis-cli -p "$port" ping >/dev/null 2>&1; do sleep 0.1; done

# The board: ROWS players with scores 0..4999.
awk -v n="$ROWS" 'BEGIN { for (i = 0; i < n; i++) printf "ZADD board %d filler-%d\n", (i * 7919) % 5000, i }' |
  redis-cli -p "$port" --pipe >/dev/null
echo "board: $(redis-cli -p "$port" zcard board) rows"
redis-benchmark -p "$port" -q -c 32 -n "$REQUESTS" -r "$ROWS" zadd board __rand_int__ player:__rand_int__ |
  tr '\r' '\n' | grep -v '^$' | tail -1
redis-benchmark -p "$port" -q -c 32 -n "$REQUESTS" zrevrange board 0 99 withscores |
  tr '\r' '\n' | grep -v '^$' | tail -1
