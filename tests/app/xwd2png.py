#!/usr/bin/env python3
"""Turns an X window dump (xwd, 24 or 32 bits a pixel) read from stdin into a PNG file.
With --not-black it fails (status 2) when every pixel of the dump is black; with --half the
picture is halved on both sides (each pixel the mean of a 2 x 2 block)."""
import struct
import sys
import zlib


def read_xwd(data):
    """The width, the height and a function giving a row y as bytes of r, g, b per pixel."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("unsupported xwd: %d bits a pixel" % bits_per_pixel)
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]
    # Each channel is one byte of the pixel: its place follows from its mask and the byte order.
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    if any(s % 8 or (m >> s) != 0xFF for s, m in zip(shifts, masks)):
        sys.exit("unsupported xwd: channels of other than whole bytes")
    places = [s // 8 if byte_order == 0 else step - 1 - s // 8 for s in shifts]

    def row(y):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        rgb = bytearray(width * 3)
        for channel, place in enumerate(places):
            rgb[channel::3] = line[place::step]
        return rgb

    return width, height, row


def halved(width, height, row):
    def mean(y):
        top, bottom = row(2 * y), row(2 * y + 1)
        out = bytearray(width // 2 * 3)
        for channel in range(3):
            # The sum of the 2 x 2 block: two pixels a row, two rows.
            sums = [a + b + c + d for a, b, c, d in zip(top[channel::6], top[channel + 3::6],
                                                        bottom[channel::6], bottom[channel + 3::6])]
            out[channel::3] = bytes(v // 4 for v in sums[:width // 2])
        return out

    return width // 2, height // 2, mean


def main(out_path, not_black=False, half=False):
    width, height, row = read_xwd(sys.stdin.buffer.read())
    if half:
        width, height, row = halved(width, height, row)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(row(y))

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
