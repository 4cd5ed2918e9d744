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
systemd_takes "$program" || {
  echo "install-service: systemd cannot start a program whose path holds a quote, a backslash, a \$," \
    "a control character or an empty, \".\" or \"..\" step: $program; put a copy of the program under a plain path," \
    "for example under /opt" >&2
  exit 2
}
refuse_unreachable "$program"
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
  printf 'ExecStart="%s" /RUN\n' "${program//%/%%}"
  printf 'SyslogIdentifier=%s\n' "$name"
  printf 'TimeoutStopSec=60\n'
  # Started on demand until an administrator enables it for the boot.
  printf '\n[Install]\n'
  printf 'WantedBy=multi-user.target\n'
} >"$temp" && chmod 0644 "$temp" && mv -f -- "$temp" "$unit" || { rm -f -- "$temp"; exit 1; }
"$systemctl_cmd" daemon-reload || exit $?
exit 0
