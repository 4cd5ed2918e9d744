#!/usr/bin/env bash
# Installs the test peers from the npm registry, pinned by the committed
# lockfile in tests/peers. Node.js and npm come from Debian when missing.
# Quick and offline when the installed peers match the lockfile.
set -euo pipefail
cd "$(dirname "$0")/../tests/peers"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing nodejs npm"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm \
    >/tmp/qrv-setup-peers.log 2>&1 || { tail -n 20 /tmp/qrv-setup-peers.log >&2; exit 1; }
fi

stamp=node_modules/.qrv-lock.sha256
wanted=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  exit 0
fi
echo "setup: installing the test peers (npm ci in tests/peers)"
npm ci --no-audit --no-fund --loglevel=error
echo "$wanted" >"$stamp"
