"""PNG pictures compared loosely, with Python's standard library alone: a browser's picture and the desktop's
headless one of the same scene differ in small ways (font rasterising, anti-aliasing), and agree in where
everything is and what colour it has.

The comparison cuts both pictures into square cells and compares each cell's mean colour; a picture that misses
a button, the logo or its text has cells far off, one that is only drawn a little differently has none."""
import struct
import zlib


def decode_png(data):
    """(width, height, rows): rows[y] is a list of (r, g, b) for 8-bit RGB or RGBA, non-interlaced PNGs."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA, non-interlaced PNGs (this one: depth %d, colour %d)" % (depth, colour))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def cell_means(picture, cell):
    width, height, rows = picture
    means = []
    for top in range(0, height - cell + 1, cell):
        for left in range(0, width - cell + 1, cell):
            total = [0, 0, 0]
            for y in range(top, top + cell):
                for r, g, b in rows[y][left:left + cell]:
                    total[0] += r
                    total[1] += g
                    total[2] += b
            means.append(tuple(t / (cell * cell) for t in total))
    return means


def compare(a_png, b_png, cell=40):
    """{'mean': the mean cell difference, 'far': the share of cells whose mean colour is more than 24 (of 255)
    apart, 'cells': how many} for two PNGs of one size."""
    a, b = decode_png(a_png), decode_png(b_png)
    if a[:2] != b[:2]:
        raise ValueError("the pictures differ in size: %dx%d and %dx%d" % (a[0], a[1], b[0], b[1]))
    diffs = [sum(abs(x - y) for x, y in zip(p, q)) / 3 for p, q in zip(cell_means(a, cell), cell_means(b, cell))]
    return {"mean": sum(diffs) / len(diffs), "far": sum(d > 24 for d in diffs) / len(diffs), "cells": len(diffs)}


def alike(figures):
    """Whether compare()'s figures say the same scene: on average within 6 of 255, and at most 3% of cells off."""
    return figures["mean"] <= 6 and figures["far"] <= 0.03
