#!/usr/bin/env bash
# scripts/play without a display: the message, exit status 2, and nothing built or installed.
set -u
repo="$(cd "$(dirname "$0")/../.." && pwd)"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
# A copy of the scripts in a tree of its own, so nothing can reach the real build folders.
mkdir -p "$stubs/repo/scripts"
cp "$repo/scripts/play" "$repo/scripts/deps.sh" "$stubs/repo/scripts/"
play="$stubs/repo/scripts/play"
for tool in cmake ninja apt-get sudo dpkg-query; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 0\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
output="$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" "$play" 2>&1)"
status=$?
expected="scripts/play needs a display; without one, run: xvfb-run -a scripts/play"
fail=0
if [ "$status" -ne 2 ]; then echo "exit status $status, expected 2"; fail=1; fi
if [ "$output" != "$expected" ]; then echo "output: $output"; fail=1; fi
if [ -e "$stubs/called" ]; then echo "ran: $(cat "$stubs/called")"; fail=1; fi
if [ -e "$stubs/repo/build" ]; then echo "made a build folder"; fail=1; fi
# With a display the same stubs are reached: the check above watches the right tools.
env DISPLAY=:99 PATH="$stubs:$PATH" "$play" > /dev/null 2>&1
if [ ! -e "$stubs/called" ]; then echo "the stubs were never reached with a display"; fail=1; fi
exit $fail
