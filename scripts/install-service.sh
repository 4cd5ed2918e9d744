#!/usr/bin/env bash
# Installs or removes the systemd unit of the service build.
#   install-service.sh NAME "DISPLAY NAME" /abs/path/to/qrvsvc
#   install-service.sh --remove NAME
# Exit status 0 done, 77 not permitted, 2 bad arguments, other: the failing
# command's. The unit folder and the commands come from the environment
# (tests point them at a temporary folder and recording fakes).
set -uo pipefail

unit_dir=${QRV_UNIT_DIR:-/etc/systemd/system}
systemctl_cmd=${QRV_SYSTEMCTL:-systemctl}
useradd_cmd=${QRV_USERADD:-useradd}
id_cmd=${QRV_ID:-id}
user=qrv

# A unit's file name holds at most 255 bytes, ".service" included.
valid_name() {
  [[ ${#1} -ge 1 && ${#1} -le 247 && $1 =~ ^[A-Za-z0-9:_.-]+$ && $1 != . && $1 != .. ]]
}

# Unit-file escaping: specifiers (%) and variables ($) are doubled; inside
# double quotes a backslash and a quote take a backslash.
escape_quoted() {
  local s=$1
  s=${s//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//%/%%}
  s=${s//\$/\$\$}
  printf '%s' "$s"
}

permitted() {
  [ -d "$unit_dir" ] && [ -w "$unit_dir" ]
}

if [ "${1:-}" = --remove ]; then
  [ $# -eq 2 ] && valid_name "$2" || { echo "install-service: bad arguments" >&2; exit 2; }
  permitted || exit 77
  unit="$unit_dir/$2.service"
  [ -e "$unit" ] || { echo "install-service: $unit does not exist" >&2; exit 1; }
  rm -f -- "$unit" || exit 77
  "$systemctl_cmd" daemon-reload || exit $?
  exit 0
fi

[ $# -eq 3 ] && valid_name "$1" || { echo "install-service: bad arguments" >&2; exit 2; }
name=$1 display=$2 program=$3
case $program in /*) ;; *) echo "install-service: the program path must be absolute" >&2; exit 2 ;; esac
case $display$program in *$'\n'*|*$'\r'*) echo "install-service: line break in an argument" >&2; exit 2 ;; esac
permitted || exit 77

if ! "$id_cmd" -u "$user" >/dev/null 2>&1; then
  "$useradd_cmd" --system --user-group --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin --groups dialout "$user" || exit $?
fi

unit="$unit_dir/$name.service"
temp=$(mktemp "$unit_dir/.qrvunit.XXXXXX") || exit 77
description=${display//%/%%}
{
  printf '[Unit]\n'
  printf 'Description=%s\n' "$description"
  printf '\n[Service]\n'
  printf 'Type=notify\n'
  printf 'NotifyAccess=main\n'
  printf 'User=%s\nGroup=%s\n' "$user" "$user"
  printf 'SupplementaryGroups=dialout\n'
  printf 'Environment=PROGRAMDATA=/var/lib\n'
  printf 'StateDirectory=Kavro\n'
  printf 'ExecStart="%s" /RUN\n' "$(escape_quoted "$program")"
  printf 'SyslogIdentifier=%s\n' "$name"
  printf 'TimeoutStopSec=60\n'
} >"$temp" && chmod 0644 "$temp" && mv -f -- "$temp" "$unit" || { rm -f -- "$temp"; exit 1; }
"$systemctl_cmd" daemon-reload || exit $?
exit 0
