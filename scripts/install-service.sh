#!/usr/bin/env bash
# Installs or removes the systemd unit of the service build (qrvsvc runs it
# for /REGSERVERASSERVICE and /UNREGSERVER); see usage below.
set -uo pipefail

unit_dir=${QRV_UNIT_DIR:-/etc/systemd/system}
systemctl_cmd=${QRV_SYSTEMCTL:-systemctl}
useradd_cmd=${QRV_USERADD:-useradd}
id_cmd=${QRV_ID:-id}
user=qrv

usage() {
  cat <<'TEXT'
Usage: install-service.sh NAME "DISPLAY NAME" /absolute/path/to/qrvsvc
       install-service.sh --remove NAME
       install-service.sh --help

Writes the systemd unit NAME.service, which runs the program as user qrv
(made when missing, member of dialout), and reloads systemd; the unit is
not enabled or started. --remove deletes the unit and reloads systemd.
Needs root and a running systemd.

Exit status: 0 done, 2 bad arguments or a program path qrv cannot run,
69 systemd not running, 77 the unit folder not writable (not root), else
the status of the failing command.

The environment points the unit folder and the commands elsewhere:
  QRV_UNIT_DIR   the unit folder (/etc/systemd/system)
  QRV_SYSTEMCTL  systemctl, asked "is-system-running" and "daemon-reload"
  QRV_USERADD    useradd, run when user qrv is missing
  QRV_ID         id, asked whether user qrv exists and its groups
A dry run that changes nothing on the machine writes the unit into a
scratch folder and prints the commands instead of running them:
  mkdir -p /tmp/units
  QRV_UNIT_DIR=/tmp/units QRV_SYSTEMCTL=echo QRV_USERADD=echo \
    install-service.sh MySvc "My Service" /opt/qrv/lib/qrv/qrvsvc
TEXT
}

bad_arguments() {
  echo "install-service: bad arguments" >&2
  usage >&2
  exit 2
}

# Where systemd is not running no unit is ever started: nothing is written.
refuse_without_systemd() {
  local state
  state=$("$systemctl_cmd" is-system-running 2>/dev/null)
  [ -n "$state" ] && [ "$state" != offline ] && return
  echo "install-service: systemd is not running on this machine (systemctl is-system-running:" \
    "${state:-no answer}), so a service can be neither installed nor removed here" >&2
  exit 69
}

# A unit's file name holds at most 255 bytes, ".service" included.
valid_name() {
  [[ ${#1} -ge 1 && ${#1} -le 247 && $1 =~ ^[A-Za-z0-9:_.-]+$ && $1 != . && $1 != .. ]]
}

# systemd takes no quote, backslash, dollar or control character in the
# path of the program it starts, and only a normalised path.
systemd_takes() {
  case $1 in
    *[\"\'\\\$]* | *[[:cntrl:]]* | *//* | */./* | */../* | */. | */.. | */) return 1 ;;
  esac
}

# Whether user qrv may search or execute the path by its mode bits, as
# systemd's start as that user meets them: the owner's bit when qrv owns
# it, the group's when it is one of qrv's groups, else the others'.
qrv_may_execute() {
  local owner group mode
  read -r owner group mode < <(stat -Lc '%u %g %a' -- "$1" 2>/dev/null) || return 1
  mode=$((8#$mode))
  if [ "$owner" = "$qrv_uid" ]; then
    ((mode & 8#100))
  elif [[ " $qrv_gids " == *" $group "* ]]; then
    ((mode & 8#010))
  else
    ((mode & 8#001))
  fi
}

# Every folder down to the program, then the program; the first step
# closed to qrv is named. A user this script makes is in group dialout.
refuse_unreachable() {
  local real step=""
  real=$(readlink -e -- "$1") && [ -f "$real" ] || {
    echo "install-service: the program $1 does not exist" >&2
    exit 2
  }
  qrv_uid=$("$id_cmd" -u "$user" 2>/dev/null)
  qrv_gids="$("$id_cmd" -G "$user" 2>/dev/null) $(getent group dialout | cut -d: -f3)"
  local steps=(/) rest=${real#/}
  while [[ $rest == */* ]]; do
    step="$step/${rest%%/*}"
    rest=${rest#*/}
    steps+=("$step")
  done
  steps+=("$real")
  for step in "${steps[@]}"; do
    qrv_may_execute "$step" && continue
    echo "install-service: user $user cannot execute $1: $step (mode $(stat -Lc %a -- "$step")) is closed" \
      "to it; put a copy of the program where $user can run it, for example under /opt" >&2
    exit 2
  done
}

# The unit folder must be there and writable, which takes root.
refuse_unless_permitted() {
  if [ ! -d "$unit_dir" ]; then
    echo "install-service: the unit folder $unit_dir does not exist" >&2
    exit 77
  fi
  [ -w "$unit_dir" ] && return
  echo "install-service: user $(id -un 2>/dev/null || echo "$EUID") may not write the unit folder $unit_dir;" \
    "run it as root, for example with sudo" >&2
  exit 77
}

reload() {
  "$systemctl_cmd" daemon-reload && return
  local status=$?
  echo "install-service: systemctl daemon-reload failed with status $status" >&2
  exit $status
}

case ${1:-} in -h | --help) usage; exit 0 ;; esac

if [ "${1:-}" = --remove ]; then
  [ $# -eq 2 ] && valid_name "$2" || bad_arguments
  refuse_without_systemd
  refuse_unless_permitted
  unit="$unit_dir/$2.service"
  [ -e "$unit" ] || { echo "install-service: $unit does not exist" >&2; exit 1; }
  rm -f -- "$unit" || exit 77
  reload
  exit 0
fi

[ $# -eq 3 ] && valid_name "$1" || bad_arguments
name=$1 display=$2 program=$3
case $program in /*) ;; *) echo "install-service: the program path must be absolute" >&2; exit 2 ;; esac
case $display$program in *$'\n'*|*$'\r'*) echo "install-service: line break in an argument" >&2; exit 2 ;; esac
systemd_takes "$program" || {
  echo "install-service: systemd cannot start a program whose path holds a quote, a backslash, a \$," \
    "a control character or an empty, \".\" or \"..\" step: $program; put a copy of the program under a plain path," \
    "for example under /opt" >&2
  exit 2
}
refuse_unreachable "$program"
refuse_without_systemd
refuse_unless_permitted

if ! "$id_cmd" -u "$user" >/dev/null 2>&1; then
  "$useradd_cmd" --system --user-group --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin --groups dialout "$user"
  status=$?
  if [ $status -ne 0 ]; then
    echo "install-service: user $user cannot be made: $useradd_cmd ended with status $status" >&2
    exit $status
  fi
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
  printf 'ExecStart="%s" /RUN\n' "${program//%/%%}"
  printf 'SyslogIdentifier=%s\n' "$name"
  printf 'TimeoutStopSec=60\n'
  # Started on demand until an administrator enables it for the boot.
  printf '\n[Install]\n'
  printf 'WantedBy=multi-user.target\n'
} >"$temp" && chmod 0644 "$temp" && mv -f -- "$temp" "$unit" || {
  rm -f -- "$temp"
  echo "install-service: $unit cannot be written" >&2
  exit 1
}
reload
exit 0
