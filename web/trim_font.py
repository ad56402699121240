#!/usr/bin/env python3
"""Writes the game's font for the page: the same font without the outlines of the Chinese
characters (the game never shows one) and without the empty hinting-source tables that the
browser's font checker refuses. Glyph numbers, metrics and the character map stay as they are,
so every text the game shows lays out exactly as before.
Usage: trim_font.py IN.ttf OUT.ttf"""
import struct
import sys

UNUSED = [(0x2E80, 0x2FDF), (0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF)]


def tables(font):
    count = struct.unpack('>H', font[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack('>4sIII', font[12 + 16 * i:28 + 16 * i])
        out[tag] = (offset, length)
    return out


def cmap_glyphs(font, t):
    """Code point -> glyph from the Windows Unicode (3,1) format 4 subtable."""
    offset = t[b'cmap'][0]
    _, count = struct.unpack('>HH', font[offset:offset + 4])
    mapping = {}
    for i in range(count):
        pid, eid, sub = struct.unpack('>HHI', font[offset + 4 + 8 * i:offset + 12 + 8 * i])
        at = offset + sub
        if (pid, eid) != (3, 1) or struct.unpack('>H', font[at:at + 2])[0] != 4:
            continue
        segs = struct.unpack('>H', font[at + 6:at + 8])[0] // 2
        ends = struct.unpack('>%dH' % segs, font[at + 14:at + 14 + 2 * segs])
        starts_at = at + 16 + 2 * segs
        starts = struct.unpack('>%dH' % segs, font[starts_at:starts_at + 2 * segs])
        deltas = struct.unpack('>%dh' % segs, font[starts_at + 2 * segs:starts_at + 4 * segs])
        ranges_at = starts_at + 4 * segs
        ranges = struct.unpack('>%dH' % segs, font[ranges_at:ranges_at + 2 * segs])
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    p = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack('>H', font[p:p + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                mapping[c] = g
    return mapping


def main(src, dst):
    font = open(src, 'rb').read()
    t = tables(font)
    num_glyphs = struct.unpack('>H', font[t[b'maxp'][0] + 4:t[b'maxp'][0] + 6])[0]
    long_loca = struct.unpack('>h', font[t[b'head'][0] + 50:t[b'head'][0] + 52])[0] == 1
    lo, _ = t[b'loca']
    if long_loca:
        loca = list(struct.unpack('>%dI' % (num_glyphs + 1), font[lo:lo + 4 * (num_glyphs + 1)]))
    else:
        loca = [2 * x for x in struct.unpack('>%dH' % (num_glyphs + 1), font[lo:lo + 2 * (num_glyphs + 1)])]
    glyf = font[t[b'glyf'][0]:t[b'glyf'][0] + t[b'glyf'][1]]

    mapping = cmap_glyphs(font, t)
    unused = lambda c: any(a <= c <= b for a, b in UNUSED)
    keep = {g for c, g in mapping.items() if not unused(c)} | {0}
    drop = {g for c, g in mapping.items() if unused(c)} - keep
    # Parts of kept composite glyphs stay.
    stack = list(keep)
    while stack:
        g = stack.pop()
        data = glyf[loca[g]:loca[g + 1]]
        if len(data) < 10 or struct.unpack('>h', data[:2])[0] >= 0:
            continue
        p = 10
        while p + 4 <= len(data):
            flags, part = struct.unpack('>HH', data[p:p + 4])
            if part in drop:
                drop.discard(part)
            if part not in keep:
                keep.add(part)
                stack.append(part)
            p += 4 + (4 if flags & 1 else 2)
            p += 8 if flags & 0x80 else 4 if flags & 0x40 else 2 if flags & 8 else 0
            if not flags & 0x20:
                break

    new_glyf = bytearray()
    new_loca = []
    for g in range(num_glyphs):
        new_loca.append(len(new_glyf))
        if g not in drop:
            new_glyf += glyf[loca[g]:loca[g + 1]]
            new_glyf += b'\0' * (-len(new_glyf) % 4)
    new_loca.append(len(new_glyf))

    body = {}
    for tag, (offset, length) in t.items():
        if length == 0 or tag.startswith(b'TSI'):
            continue
        body[tag] = font[offset:offset + length]
    body[b'glyf'] = bytes(new_glyf)
    body[b'loca'] = struct.pack('>%dI' % len(new_loca), *new_loca)
    head = bytearray(body[b'head'])
    head[8:12] = b'\0\0\0\0'
    head[50:52] = struct.pack('>h', 1)
    body[b'head'] = bytes(head)

    def checksum(data):
        data = data + b'\0' * (-len(data) % 4)
        return sum(struct.unpack('>%dI' % (len(data) // 4), data)) & 0xFFFFFFFF

    tags = sorted(body)
    n = len(tags)
    power = 1 << (n.bit_length() - 1)
    header = font[:4] + struct.pack('>HHHH', n, power * 16, power.bit_length() - 1, n * 16 - power * 16)
    records = b''
    data = b''
    at = 12 + 16 * n
    for tag in tags:
        records += struct.pack('>4sIII', tag, checksum(body[tag]), at + len(data), len(body[tag]))
        data += body[tag] + b'\0' * (-len(body[tag]) % 4)
    out = bytearray(header + records + data)
    adjust = (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF
    head_at = 12 + 16 * n + sum(len(body[x]) + (-len(body[x]) % 4) for x in tags[:tags.index(b'head')])
    out[head_at + 8:head_at + 12] = struct.pack('>I', adjust)
    open(dst, 'wb').write(out)
    print('%s: %d of %d glyph outlines left out, %d -> %d bytes' % (dst, len(drop), num_glyphs, len(font), len(out)))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
