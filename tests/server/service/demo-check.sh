#!/usr/bin/env bash
# Runs the README's demo in its check mode with its data root in a
# temporary folder; with --mqtt a mosquitto of its own on a free port.
#   demo-check.sh <repository> <build folder> [--mqtt]
set -uo pipefail
repo=$1 build=$2 mqtt=${3:-}
temp=$(mktemp -d /tmp/qrvdemo.XXXXXX) || exit 1
broker=""
cleanup() {
  [ -n "$broker" ] && kill "$broker" 2>/dev/null && wait "$broker" 2>/dev/null
  rm -rf "$temp"
}
trap cleanup EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
if [ "$mqtt" = --mqtt ]; then
  mkdir -p "$temp/broker"
  printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" >"$temp/broker/mosquitto.conf"
  mosquitto -c "$temp/broker/mosquitto.conf" >"$temp/broker/log.txt" 2>&1 &
  broker=$!
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
fi
bash "$repo/scripts/demo.sh" --check --no-setup --no-build --build-dir "$build" --root "$temp/root" \
  --mqtt-port "$port" | tee "$temp/demo.txt"
status=${PIPESTATUS[0]}
if [ "$mqtt" = --mqtt ] && ! grep -q "^demo: MQTT on" "$temp/demo.txt"; then
  echo "demo-check: the demo did not take the broker"; cat "$temp/broker/log.txt"; exit 1
fi
exit $status
