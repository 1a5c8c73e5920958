#!/bin/sh
# The program needs the terminfo library and the C library and nothing else:
# no curses drawing library, no maths library, no shared C++ runtime, in any
# build type. The loader (ld-linux-*) may stand there too. Usage: linked_libraries_test.sh PROGRAM
set -eu
program=$1
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-' | sort | tr '\n' ' ')
if [ "$needed" != "libc.so.6 libtinfo.so.6 " ]; then
  echo "$program needs: $needed(wanted: libc.so.6 libtinfo.so.6)"
  exit 1
fi
echo "needs: $needed"
