#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

Each seed is laid out as its target reads it (fuzz/checks.h): the text
targets start with a control byte, the type-2 transfer with the 2-byte count
of the bytes that overlay the image from DAI 0x02A1 on.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))


def block(data, declared=None):
    n = len(data) if declared is None else declared
    return bytes([n >> 8 & 0xFF, n & 0xFF, 0xA5]) + data + b"\xa5"


def filled(n, seed=1):
    return bytes((i * 13 + seed) % 256 for i in range(n))


def transfer(code, name, blocks):
    return code + block(name) + b"".join(blocks)


def le16(a):
    return bytes([a & 0xFF, a >> 8 & 0xFF])


def listing_line(address, values):
    return b"%04X" % address + b"".join(b" %02X" % v for v in values) + b"\r"


def listing(address, count):
    out = b""
    for line in range(0, count, 16):
        out += listing_line(address + line, [(address + line + i) * 7 & 0xFF for i in range(min(16, count - line))])
    return out + b"\0"


def entry(header, name, size, storage):
    return bytes([header]) + name + bytes([size]) + le16(storage)


def variable(overlay_first, table, name, vtype, data, declared=None, bounds=None, type_declared=None):
    """The table is overlaid from `overlay_first` on; its bounds are its
    first and last bytes unless told."""
    first, last = bounds or (overlay_first, overlay_first + len(table) - 1)
    overlay = le16(first) + le16(last) + table
    file = transfer(b"2", name, [block(bytes([vtype]), type_declared), block(data, declared)])
    return bytes([len(overlay) >> 8, len(overlay) & 0xFF]) + overlay + file


SEEDS = {
    "stage1": {
        "basic": b"\x00" + b'10 PRINT "A"\r\n20 GOTO 10\r\n',
        "crlf": b"\x00\r\n",
        "lone": b"\x00A\rB\nC\r\r\n\n\r\n\x00",
        "longest": b"\x87" + b"10 REM\r\n",
        "too-long": b"\x88" + b"X\r\n",
        "no-destination": b"\x40abc\r\n",
        "long-destination": b"\x20ab",
    },
    "edit_image": {
        "basic": b"\x00" + b'10 PRINT "A"\r20 GOTO 10\r\0',
        "one": b"\x00Z",
        "longest": b"\x87" + b"10 REM\r",
        "too-long": b"\x88" + b"10 REM\r",
        "short-image": b"\x45" + b"10 PRINT\r\0",
    },
    "listing": {
        "nominal": b"\x00" + listing(0x0400, 40),
        "address-only": b"\x00" + b"0400\r\0",
        "top": b"\x00" + listing(0xFFF0, 16),
        "past-top": b"\x00" + listing(0xFFF1, 16),
        "bad-digits": b"\x00" + b"0400 5 c3 G1  \r\0",
        "skipped": b"\x00" + b"0400 ABC 1234 12\r\0",
        # The empty field reports the digit value 7 left in FieldBuffer: a bell.
        "bell-leftover": b"\x00" + b"0400 07  \r\0",
        "leftovers": b"\x20" + bytes([0x31, 3, 0x45, 7, 0x0D]) + b"0000 C3 \r\0",
        "short-field": b"\x00" + b"400 01\r\0",
        "too-long": b"\x00" + b"0400 12345\r\0",
        "no-line-end": b"\x00" + b"0400 C3",
        "windows": b"\x00" + b"0400 C3 01\r\n0402 02\r\n",
        "longest": b"\x87" + listing_line(0x1000, list(range(16))),
        "high-image": b"\x40" + listing(0x7FF0, 32),
    },
    "transfer0": {
        "basic": transfer(b"0", b"DEMO", [block(b"\x01\x02\x03\x04\x05"), block(b"\x41\x42\x43\x44")]),
        "empty": transfer(b"0", b"", [block(b""), block(b"")]),
        "zero": b"0",
        "program-only": transfer(b"0", b"P", [block(b"ab")]),
        "negative": transfer(b"0", b"P", [block(b"abc", 0x8000), block(b"")]),
        "far-table": transfer(b"0", b"", [block(filled(32758)), block(b"")]),
        "late-table": transfer(b"0", b"", [block(filled(32757)), block(b"t")]),
        "top": transfer(b"0", b"", [block(filled(32000)), block(filled(0xFC14 - 32000, 2))]),
        "past-top": transfer(b"0", b"", [block(filled(32000)), block(filled(0xFC15 - 32000, 2))]),
        "wrong-type": transfer(b"1", b"X", [block(le16(0x400)), block(b"\xc9")]),
        # Files cut short: inside the program, inside the table, after the
        # high byte of the table's length, before the last framing byte.
        "cut-program": transfer(b"0", b"P", [block(b"abcdef")])[:-4],
        "cut-table": transfer(b"0", b"P", [block(b"ab"), block(b"wxyz")])[:-3],
        "cut-length": transfer(b"0", b"P", [block(b"ab"), block(filled(300))])[:-303],
        "no-framing": transfer(b"0", b"P", [block(b"ab"), block(b"wxyz")])[:-1],
        # Inside the name, after the high byte of the program's length.
        "cut-name": transfer(b"0", b"PROG", [block(b"ab")])[:-9],
        "cut-program-length": transfer(b"0", b"P", [block(b"ab")])[:-5],
        # After the table length's high byte 0; right after the program.
        "cut-length-zero": transfer(b"0", b"P", [block(b"ab"), block(b"wxyz")])[:-7],
        "ends-after-program": transfer(b"0", b"P", [block(b"ab"), block(b"wxyz")])[:-8],
    },
    "transfer1": {
        "basic": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x3e\x01\xc9")]),
        "high": transfer(b"1", b"MC", [block(le16(0x8000)), block(b"\x01\x02")]),
        "top": transfer(b"1", b"T", [block(le16(0xFFFD)), block(b"\x11\x22\x33")]),
        "past-top": transfer(b"1", b"T", [block(le16(0xFFFE)), block(b"\x11\x22\x33")]),
        "empty": transfer(b"1", b"E", [block(le16(0x1234)), block(b"")]),
        "negative": transfer(b"1", b"N", [block(le16(0x1000)), block(b"x", 0x8000)]),
        "long": transfer(b"1", b"L", [block(le16(0x1000)), block(filled(32767))]),
        "wrong-type": transfer(b"0", b"X", [block(b"a"), block(b"")]),
        # 16 code bytes declared, 4 held.
        "cut-code": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x01\x02\x03\x04", 16)])[:-1],
        "cut-length": transfer(b"1", b"MC", [block(le16(0x0400)), block(filled(300))])[:-303],
        "no-framing": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x3e\x01\xc9")])[:-1],
        # Inside the name, inside the load address; a block 2 whose length
        # field, never read, declares 300 bytes.
        "cut-name": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x3e\x01\xc9")])[:-15],
        "cut-address": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x3e\x01\xc9")])[:-9],
        "long-address-block": transfer(b"1", b"MC", [block(le16(0x0400), 300), block(b"\x3e\x01\xc9")]),
        # After the code length's high byte 0; right after the load address.
        "cut-length-zero": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x3e\x01\xc9")])[:-6],
        "ends-after-address": transfer(b"1", b"MC", [block(le16(0x0400)), block(b"\x3e\x01\xc9")])[:-7],
    },
    "transfer2": {
        "int": variable(0x02A5, entry(0x52, b"AB", 0x12, 0x1000), b"ABC", 0x10, b"\x11\x22\x33"),
        "fpt": variable(0x02A5, entry(0x52, b"AB", 0x02, 0x1000) + entry(0x43, b"ABC", 0x02, 0x2000), b"ABC", 0x00, b"\x44"),
        "str": variable(0x02A5, entry(0x61, b"S", 0xF2, 0xA000), b"S$", 0x20, b"xy"),
        "size": variable(0x02A5, entry(0x42, b"AB", 0x04, 0x1000), b"AB", 0x00, b"x"),
        "no-storage": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x0000), b"AB", 0x00, b"x"),
        "absent": variable(0x02A5, entry(0x42, b"AC", 0x02, 0x1000), b"AB", 0x00, b"x"),
        "top": variable(0x02A5, entry(0x61, b"S", 0x02, 0xFFFC), b"S$", 0x20, b"pq"),
        "past-top": variable(0x02A5, entry(0x42, b"AB", 0x02, 0xFFFC), b"AB", 0x00, b"xyz"),
        "negative": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"x", 0x8000),
        "empty-name": variable(0x02A5, b"\x4f\x4f\x4f", b"", 0x10, b"x"),
        "not-data": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x05, b"x"),
        "cut-data": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz")[:-3],
        "no-framing": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz")[:-1],
        # Inside the name, before the type byte; a block 2 whose length field,
        # never read, declares 300 bytes.
        "cut-name": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz")[:-14],
        "cut-type": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz")[:-9],
        "long-type-block": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz", type_declared=300),
        # After the data length's high byte 0; right after the type byte.
        "cut-length-zero": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz")[:-6],
        "ends-after-type": variable(0x02A5, entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00, b"xyz")[:-7],
        # The table runs up to DAI FFFF: an entry that ends on FFFF, and one a
        # byte higher whose storage address would lie past it.
        "top-entry": variable(0x02A5, bytes(0xFFFA - 0x02A5) + entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00,
                              b"x", bounds=(0xFFF0, 0xFFFF)),
        "past-top-entry": variable(0x02A5, bytes(0xFFFB - 0x02A5) + entry(0x42, b"AB", 0x02, 0x1000), b"AB", 0x00,
                                   b"x", bounds=(0xFFF0, 0xFFFF)),
    },
}

for target, seeds in SEEDS.items():
    folder = os.path.join(HERE, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
