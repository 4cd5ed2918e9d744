#!/usr/bin/env bash
# Installs every Debian package the build and the tests need.
# Quick and offline when everything is already present.
set -euo pipefail
bash "$(dirname "$0")/setup-peers.sh"

packages=(
  # build tools
  g++ cmake ninja-build pkg-config clang libclang-rt-14-dev ccache gettext
  # libraries
  qt6-base-dev libqscintilla2-qt6-dev
  # the toolkit's own dialogs in the interface language
  qt6-translations-l10n
  libluajit-5.1-dev lua-cjson-dev lua-filesystem-dev
  libcjson-dev libtinyxml-dev libexpat1-dev libminizip-dev zlib1g-dev libsqlite3-dev
  unixodbc-dev libsqliteodbc libmosquitto-dev libssl-dev libmodbus-dev
  # tests, peers and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  mosquitto mosquitto-clients openssl ca-certificates socat tshark unzip libxlsxwriter-dev xlsx2csv
  # the named time zones of the time tests
  tzdata
  # the network namespace of the service's unanswered-ping test
  iproute2
  # the journeys through our windows: an X server with a window manager,
  # and its test extension for the UI driver's pointer and keys
  xvfb openbox libx11-dev libxtst-dev
  # the main window's start place given to the window manager
  libxcb1-dev
  # the service build: the verifier of its unit files
  systemd python3
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/qrv-setup.log 2>&1; then
  tail -n 20 /tmp/qrv-setup.log >&2
  for p in "${missing[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || echo "setup: package $p could not be installed" >&2
  done
  exit 1
fi
