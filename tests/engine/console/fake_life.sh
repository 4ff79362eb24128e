#!/usr/bin/env bash
# A stand-in game life for the supervisor tests: answers each line, keeps a count of the
# commands of this life, and reports the clock it was started with.
clock=0
while [ $# -gt 0 ]; do
  case "$1" in --clock-at) clock="$2"; shift 2 ;; *) shift ;; esac
done
n=0
while IFS= read -r line; do
  n=$((n + 1))
  case "$line" in
    quit) echo "{\"ok\":true,\"now\":$clock}"; exit 0 ;;
    crash) exit 3 ;;
    "clock +0") echo "{\"ok\":true,\"now\":$clock}" ;;
    *) echo "{\"ok\":true,\"line\":\"$line\",\"count\":$n,\"now\":$clock}" ;;
  esac
done
