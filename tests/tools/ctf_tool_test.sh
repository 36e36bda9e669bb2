#!/usr/bin/env bash
# The ctf tool round trip: a BGRA file written here -> PNG -> CTF gives the same bytes back;
# block-compressed files with mip levels in both layouts decode at every level; bad input fails.
set -euo pipefail
ctf="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# 4 x 2 BGRA, one level: short header, then the 4-byte length 32 and the pixels.
{
  printf 'CTF\x00\x00\x00\x00\x02\x01\x01'
  printf '\x20\x00\x00\x00'
  printf '\x00\x00\xff\xff\x00\xff\x00\xff\xff\x00\x00\xff\xff\xff\xff\xff'
  printf '\x10\x20\x30\x80\x00\x00\x00\x00\x40\x50\x60\xff\x01\x02\x03\x04'
} > "$dir/in.ctf"

"$ctf" decode "$dir/in.ctf" "$dir/picture.png"
"$ctf" encode "$dir/picture.png" "$dir/out.ctf" --format bgra
cmp "$dir/in.ctf" "$dir/out.ctf"

for format in dxt1 dxt5; do
  "$ctf" encode "$dir/picture.png" "$dir/$format.ctf" --format "$format" --mipmaps --long
  for level in 0 1 2; do
    "$ctf" decode "$dir/$format.ctf" "$dir/$format-$level.png" --level "$level"
  done
  if "$ctf" decode "$dir/$format.ctf" "$dir/none.png" --level 3 2>/dev/null; then
    echo "level 3 of a 4 x 2 picture should not exist" >&2
    exit 1
  fi
done

head -c 20 "$dir/in.ctf" > "$dir/cut.ctf"
if "$ctf" decode "$dir/cut.ctf" "$dir/cut.png" 2> "$dir/error.txt"; then
  echo "a cut file was accepted" >&2
  exit 1
fi
grep -q "Invalid CTF data: level 0 is cut short" "$dir/error.txt"
if "$ctf" encode "$dir/missing.png" "$dir/x.ctf" 2>/dev/null; then
  echo "a missing picture was accepted" >&2
  exit 1
fi
echo "ctf tool: 1 passed, 0 failed"
