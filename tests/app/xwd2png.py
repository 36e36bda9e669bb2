#!/usr/bin/env python3
"""Turns an X window dump (xwd, 24 or 32 bits a pixel) read from stdin into a PNG file.
With --not-black it fails (status 2) when every pixel of the dump is black; with --half the
picture is halved on both sides (each pixel the mean of a 2 x 2 block)."""
import struct
import sys
import zlib


def read_xwd(data):
    """The width, the height and a function giving the [r, g, b] of a pixel (x, y)."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("unsupported xwd: %d bits a pixel" % bits_per_pixel)
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]
    endian = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def at(x, y):
        start = y * bytes_per_line + x * step
        value = int.from_bytes(pixels[start:start + step], endian)
        return [(value >> s) & 0xFF for s in shifts]

    return width, height, at


def halved(width, height, at):
    def mean(x, y):
        block = [at(2 * x + i, 2 * y + j) for i in (0, 1) for j in (0, 1)]
        return [sum(p[k] for p in block) // 4 for k in range(3)]

    return width // 2, height // 2, mean


def main(out_path, not_black=False, half=False):
    width, height, at = read_xwd(sys.stdin.buffer.read())
    if half:
        width, height, at = halved(width, height, at)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(at(x, y))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6))
    png += chunk(b"IEND", b"")
    with open(out_path, "wb") as f:
        f.write(png)
    if not_black and not any(rows):  # the rows' filter bytes are 0 too
        sys.exit("the window is all black")


if __name__ == "__main__":
    main(sys.argv[1], "--not-black" in sys.argv[2:], "--half" in sys.argv[2:])
