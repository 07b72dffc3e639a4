"""The SAUCE record an ANSI editor appends to what it saves, and reading it back.

The record is 128 bytes after an end-of-file byte 0x1A: "SAUCE" "00", title (35), author (20), group
(20), date (8, CCYYMMDD), the size of the file before the 0x1A (4, little-endian), data type (1), file
type (1), four 2-byte numbers whose meaning the type sets, the number of comment lines (1), flags (1)
and a 22-byte string. Text fields are code page 437 padded with spaces; the string is padded with
zeros. A piece that ends with a 0x1A of its own (the console draws it) keeps it: the record brings a
second one, as the content compiler reads it.
"""

import struct

EOF = b"\x1a"
SIZE = 128
FORMAT = "<5s2s35s20s20s8sIBB4HBB22s"
CHARACTER, BINARY_TEXT, XBIN = 1, 5, 6   # data types
ANSI = 1                                 # the character file type of an ANSI file
ICE, LS8, LS9, ASPECT = 0x01, 0x02, 0x04, 0x08   # the flags: bright backgrounds, 8- or 9-pixel letters, 4:3

# Flags for text shown as the VGA showed it: letters 9 pixels wide (bits 1-2 = 2) and the screen
# stretched to the 4:3 of a PC monitor (bits 3-4 = 1). Bit 0 (bright backgrounds instead of blinking)
# stays clear: blinking cells blink.
VGA_FLAGS = 2 << 1 | 1 << 3

assert struct.calcsize(FORMAT) == SIZE


class Record:
    def __init__(self, title, author, group, date, data_type=CHARACTER, file_type=ANSI, tinfo=(0, 0, 0, 0),
                 flags=VGA_FLAGS, file_size=0, font=""):
        self.title, self.author, self.group, self.date = title, author, group, date
        self.font = font             # the font the piece was drawn in, as editors name it ("IBM VGA50")
        self.data_type, self.file_type, self.tinfo, self.flags = data_type, file_type, tuple(tinfo), flags
        self.file_size = file_size

    def fields(self):
        return (self.title, self.author, self.group, self.date, self.file_size, self.data_type,
                self.file_type, self.tinfo, self.flags)


def ansi_record(title, author, group, date, rows):
    """An ANSI file of 80 columns and the given number of rows."""
    return Record(title, author, group, date, CHARACTER, ANSI, (80, rows, 0, 0))


def bin_record(title, author, group, date, columns=80):
    """A BIN file: its file type is half its width, its numbers unused."""
    return Record(title, author, group, date, BINARY_TEXT, columns // 2)


def _text(s, n):
    data = s.encode("cp437")
    assert len(data) <= n and b"$" not in data, (s, n)
    return data.ljust(n, b" ")


def append(data, record):
    """The file an editor saves: data, the end-of-file byte and the record."""
    assert len(record.date) == 8 and record.date.isdigit(), record.date
    raw = struct.pack(FORMAT, b"SAUCE", b"00", _text(record.title, 35), _text(record.author, 20),
                      _text(record.group, 20), record.date.encode(), len(data), record.data_type,
                      record.file_type, *record.tinfo, 0, record.flags, record.font.encode("ascii"))
    return data + EOF + raw


def split(data):
    """(what comes before the record and its 0x1A, the Record or None)."""
    if len(data) < SIZE + 1 or data[-SIZE:-SIZE + 5] != b"SAUCE" or data[-SIZE - 1:-SIZE] != EOF:
        return data, None
    f = struct.unpack(FORMAT, data[-SIZE:])
    text = [v.decode("cp437").rstrip(" ") for v in f[2:6]]
    rec = Record(*text, data_type=f[7], file_type=f[8], tinfo=f[9:13], flags=f[14], file_size=f[6])
    rec.comments, rec.version, rec.tinfos = f[13], f[1], f[15]
    rec.font = f[15].rstrip(b"\0").decode("ascii", "replace")
    return data[:-SIZE - 1], rec


def problems(data, author, group, font=""):
    """What is wrong with a file's record: missing, another artist or group, a size that is not the
    data's, a date that is no date, another font."""
    body, rec = split(data)
    if rec is None:
        return ["no SAUCE record after an end-of-file byte"]
    out = []
    if rec.version != b"00" or rec.comments != 0:
        out.append("a record not of the form written here")
    if rec.font != font:
        out.append("SAUCE font %r, not %r" % (rec.font, font))
    if rec.author != author:
        out.append("SAUCE author %r, not %r" % (rec.author, author))
    if rec.group != group:
        out.append("SAUCE group %r, not %r" % (rec.group, group))
    if not rec.title:
        out.append("SAUCE title empty")
    if rec.file_size != len(body):
        out.append("SAUCE file size %d, the data before it %d bytes" % (rec.file_size, len(body)))
    d = rec.date
    if not (len(d) == 8 and d.isdigit() and 1 <= int(d[4:6]) <= 12 and 1 <= int(d[6:]) <= 31):
        out.append("SAUCE date %r" % d)
    return out
