#!/usr/bin/env bash
# The demo: installs what it needs, builds the service build, makes a demo
# data root inside the build tree, writes the bundled demo project as the
# start configuration and runs `qrvsvc NO` headless on it; an OPC UA watcher
# (node-opcua) and an IEC 104 master show the values it produces, and
# mosquitto_sub too when a broker accepts connections. Ctrl+C stops all.
#   bash scripts/demo.sh [--mqtt-port N] [--check] [--root DIR]
#                        [--build-dir DIR] [--no-setup] [--no-build]
# --check runs bounded on free ports and exits 0 only when every watcher saw
# what it should.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

check=0 setup=1 build=1 root="" build_dir="$repo/build/default" mqtt_port=1883
while [ $# -gt 0 ]; do
  case $1 in
    --check) check=1 ;;
    --no-setup) setup=0 ;;
    --no-build) build=0 ;;
    --root) root=$2; shift ;;
    --build-dir) build_dir=$2; shift ;;
    --mqtt-port) mqtt_port=$2; shift ;;
    *) echo "demo: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
check_seconds=60

if [ $setup = 1 ]; then
  bash "$repo/scripts/setup.sh" || exit 1
fi
if [ $build = 1 ]; then
  (cd "$repo" && cmake --preset default >/dev/null &&
    cmake --build --preset default --target qrvsvc qrvdemoproject iec104_demo_master) || exit 1
fi
for tool in "$build_dir/server/service/qrvsvc" "$build_dir/server/service/qrvdemoproject" \
            "$build_dir/tests/platform/iec104/iec104_demo_master"; do
  [ -x "$tool" ] || { echo "demo: $tool is missing (build first)" >&2; exit 1; }
done
[ -d "$repo/tests/peers/node_modules/node-opcua" ] || { echo "demo: run scripts/setup-peers.sh first" >&2; exit 1; }

# Everything the demo writes stays below this folder.
root=${root:-$build_dir/demo}
# Only a folder an earlier demo made (it holds the marker) is emptied.
if [ -e "$root" ] && [ -n "$(ls -A "$root" 2>/dev/null)" ] && [ ! -e "$root/.qrvdemo" ]; then
  echo "demo: $root exists and is no demo root: not touched" >&2
  exit 1
fi
rm -rf "$root"
mkdir -p "$root/programdata" "$root/home" "$root/runtime" || exit 1
touch "$root/.qrvdemo"
chmod 700 "$root/runtime"
data="$root/programdata/Kavro/Plurex SDK Tandil Server"

port_free() {
  python3 -c 'import socket,sys
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try: s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError: sys.exit(1)' "$1"
}
any_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
choose_port() {
  if [ $check = 0 ] && port_free "$1"; then echo "$1"; else any_port; fi
}
ua_port=$(choose_port 55000)
iec_port=$(choose_port 2404)
while [ "$iec_port" = "$ua_port" ]; do iec_port=$(any_port); done

mqtt=false
if (exec 3<>"/dev/tcp/127.0.0.1/$mqtt_port") 2>/dev/null; then mqtt=true; fi

"$build_dir/server/service/qrvdemoproject" "$repo/scripts/demo/demo-project.json" "$data" \
  "OPCUAPort=$ua_port" "IEC104_PORT=$iec_port" "MQTTEnable=$mqtt" "MQTT_HOST=127.0.0.1" "MQTT_PORT=$mqtt_port" || exit 1

echo "demo: data root $root/programdata (PROGRAMDATA), logs in $data/SERVERLOGS"
echo "demo: OPC UA opc.tcp://127.0.0.1:$ua_port (anonymous), IEC 104 127.0.0.1:$iec_port;" \
  "both listen on every network interface"
if [ $mqtt = true ]; then
  echo "demo: MQTT on: the server publishes demo/Counter and demo/Sine to 127.0.0.1:$mqtt_port"
else
  echo "demo: MQTT stays off: no broker accepts connections on 127.0.0.1:$mqtt_port"
fi

export PROGRAMDATA="$root/programdata" HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=offscreen
"$build_dir/server/service/qrvsvc" NO >"$root/server.out" 2>&1 &
server=$!
echo "demo: server started (pid $server)"

seconds=""
[ $check = 1 ] && seconds=$check_seconds
NODE_PATH="$repo/tests/peers/node_modules" node "$repo/scripts/demo/watch-opcua.js" \
  "opc.tcp://127.0.0.1:$ua_port" $seconds &
watcher=$!
"$build_dir/tests/platform/iec104/iec104_demo_master" "$iec_port" $seconds &
master=$!
subscriber=""
if [ $mqtt = true ] && command -v mosquitto_sub >/dev/null; then
  if [ $check = 1 ]; then
    # Six messages hold both topics: each publishes once a second.
    mosquitto_sub -h 127.0.0.1 -p "$mqtt_port" -t 'demo/#' -v -C 6 -W "$check_seconds" >"$root/mqtt.txt" 2>&1 &
  else
    mosquitto_sub -h 127.0.0.1 -p "$mqtt_port" -t 'demo/#' -v &
  fi
  subscriber=$!
fi

stop_server() {
  kill -TERM "$server" 2>/dev/null
  wait "$server"
  local status=$?
  echo "demo: the server ended with exit status $status"
  echo "demo: the last lines of $data/SERVERLOGS/Server.log:"
  tail -n 5 "$data/SERVERLOGS/Server.log" 2>/dev/null
  return $status
}

if [ $check = 0 ]; then
  stopped=0
  on_interrupt() {
    [ $stopped = 1 ] && return
    stopped=1
    for pid in $watcher $master $subscriber; do kill "$pid" 2>/dev/null; done
    stop_server
    exit $?
  }
  trap on_interrupt INT TERM
  while kill -0 "$server" 2>/dev/null; do sleep 1; done
  for pid in $watcher $master $subscriber; do kill "$pid" 2>/dev/null; done
  wait "$server"
  status=$?
  echo "demo: the server ended by itself with exit status $status; see $root/server.out"
  exit 1
fi

failed=0
wait "$watcher" || failed=1
wait "$master" || failed=1
if [ -n "$subscriber" ]; then
  wait "$subscriber"
  cat "$root/mqtt.txt"
  for topic in demo/Counter demo/Sine; do
    grep -q "^$topic " "$root/mqtt.txt" || { echo "demo: no MQTT message on $topic"; failed=1; }
  done
fi
stop_server || failed=1
grep -q "Завершение работы " "$data/SERVERLOGS/Server.log" || { echo "demo: Server.log lacks its end"; failed=1; }
if [ $failed = 0 ]; then echo "demo: check passed"; else echo "demo: check failed"; cat "$root/server.out"; fi
exit $failed
