#!/usr/bin/env bash
# Writes a HAProxy configuration for pellamor-server processes and runs HAProxy with it, in the
# foreground (HAProxy's own process; stop it with SIGTERM). TLS stays in the servers: HAProxy works
# at TCP level, sends each connection to a process's balancer port (its "proxy_port") with the PROXY
# protocol header, and sends players only to processes whose /Pellamor/health/ready answers 200
# (checked every second over TLS, with a PROXY header of its own).
#   bash server/balancer.sh LISTEN_PORT PROXY_PORT [PROXY_PORT ...]   (the processes on 127.0.0.1)
#   CONFIG=file   where the configuration goes (default a temporary file)
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: balancer.sh LISTEN_PORT PROXY_PORT [PROXY_PORT ...]" >&2
  exit 2
fi
listen=$1
shift
config=${CONFIG:-$(mktemp /tmp/pellamor-haproxy-XXXXXX.cfg)}
# Two descriptors a connection (the player's and the server's): as many as the machine allows.
limit=$(ulimit -Hn)
[ "$limit" = unlimited ] && limit=20000
maxconn=$(( (limit - 100) / 2 ))
[ "$maxconn" -gt 8000 ] && maxconn=8000
{
  cat <<CFG
global
    maxconn $maxconn
    log stderr format short local0 warning

defaults
    mode tcp
    log global
    option dontlognull
    timeout connect 2s
    timeout client 120s
    timeout server 120s
    # A connection refused by a process that is stopping is tried on another.
    retries 2
    option redispatch

frontend players
    bind 127.0.0.1:$listen
    default_backend pellamor

backend pellamor
    balance roundrobin
    option httpchk
    http-check send meth GET uri /Pellamor/health/ready ver HTTP/1.1 hdr Host 127.0.0.1
    http-check expect status 200
    default-server send-proxy-v2 check check-ssl verify none check-send-proxy inter 1s fall 1 rise 1
CFG
  n=0
  for port in "$@"; do
    n=$((n + 1))
    echo "    server process$n 127.0.0.1:$port"
  done
} > "$config"
exec haproxy -db -f "$config"
