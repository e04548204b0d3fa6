#!/usr/bin/env bash
# scripts/check-play-packages over small caches: what it refuses, with the line it prints, and
# what it lets be. The rows name files of packages that the test suite itself installs.
set -u
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-play-packages"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
lib=/usr/lib/$(gcc -print-multiarch)
fail=0

# case: cache line, expected status, expected text in the output
cases=(
  "ZLIB_LIBRARY_RELEASE:FILEPATH=$lib/libz.so|0|1 packages and libraries"
  "pkgcfg_lib_SDL2_SDL2:FILEPATH=$lib/libSDL2.so|0|each from a package installed for playing"
  "GTEST_LIBRARY:FILEPATH=$lib/libgtest.a|1|comes from libgtest-dev, which YVO_PLAY_PACKAGES"
  "GTest_DIR:PATH=$lib/cmake/GTest|1|comes from libgtest-dev"
  "FOO_LIBRARY:FILEPATH=$work/libfoo.so|1|$work/libfoo.so belongs to no Debian package"
  "BAR_LIBRARY:FILEPATH=BAR_LIBRARY-NOTFOUND|0|0 packages and libraries"
  "JPEG_INCLUDE_DIR:PATH=/usr/include|0|0 packages and libraries"
)
touch "$work/libfoo.so"
for row in "${cases[@]}"; do
  IFS='|' read -r line status text <<<"$row"
  printf '# a cache\n%s\n' "$line" >"$work/CMakeCache.txt"
  output="$("$check" "$work/CMakeCache.txt" 2>&1)"
  got=$?
  if [ "$got" -ne "$status" ] || [[ "$output" != *"$text"* ]]; then
    echo "FAILED: $line: status $got (wanted $status), output: $output"
    fail=1
  fi
done
exit $fail
