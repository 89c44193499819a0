#!/usr/bin/env python3
"""Reference encoder for the keyboard's macro area, kept apart from the C++ encoder so that
the two can be compared on random macros.

Input (stdin), one item per line:
  settings DIRECTORY MEMORY_TOP LIGHTING_MODE
  slot none
  slot MODE REPEAT EVENTS MOVEMENTS F7 SENSITIVITY FA LED_A LED_B
  e TYPE KIND X Y PAUSE            (EVENTS lines after a bound slot)
  a HEX68 / b HEX68                (5 lines each, the two LED banks)
  end                              (closes one scenario; several may follow each other)
Output: one line per device write "W ADDRESS HEXBYTES" and per warning "T NUMBER", in order,
and "end" after each scenario.
Pauses above 10000 ms count as 10000 ms everywhere.
"""
import sys


class Macro:
    def __init__(self, fields):
        (self.mode, self.repeat, self.count, self.movements, self.f7, self.sens, self.fa,
         self.led_a, self.led_b) = fields
        self.events = []  # (type, kind, x, y, pause)
        self.bank_a = []
        self.bank_b = []

    def pause(self, k):
        return self.events[k][4] if k < len(self.events) else 0


def units(pause):
    return min(pause, 10000) // 9


def pad8(n):
    return -(-n // 8) * 8


def image_size(block):
    entries = min(block[0], 16)
    return pad8(4 * entries + 4)


def parse(lines):
    settings = None
    slots = []
    for line in lines:
        parts = line.split()
        if not parts:
            continue
        tag = parts[0]
        if tag == "settings":
            settings = tuple(int(p) for p in parts[1:4])
        elif tag == "slot":
            slots.append(None if parts[1] == "none" else Macro([int(p) for p in parts[1:10]]))
        elif tag == "e":
            slots[-1].events.append(tuple(int(p) for p in parts[1:6]))
        elif tag == "a":
            slots[-1].bank_a.append(bytes.fromhex(parts[1]))
        elif tag == "b":
            slots[-1].bank_b.append(bytes.fromhex(parts[1]))
    return settings, slots


def first_pass(slots, directory):
    layouts = []
    address = pad8(directory + 100)
    for m in slots:
        if m is None:
            layouts.append(dict(n=0, E=0, A=0, B=0, L=0, address=address))
            continue
        c = m.count if m.count else 3
        n = c
        for k in range(c):
            u = units(m.pause(k))
            if u >= 128:
                n += u // 127
        E = pad8(2 + 2 * n + 4 * m.movements + 2 * (m.f7 + m.sens + m.fa + m.led_a + m.led_b))
        A = sum(image_size(m.bank_a[i]) for i in range(min(m.led_a, 5)))
        B = sum(image_size(m.bank_b[i]) for i in range(min(m.led_b, 5)))
        layouts.append(dict(n=n, E=E, A=A, B=B, L=E + A + B, address=address))
        address += E + A + B
    return layouts


class Stop(Exception):
    pass


def encode_slot(m, lay, light, top, out):
    L = lay["L"]
    buf = bytearray(L)
    pos = [0]

    def put(*values):
        for v in values:
            if 0 <= pos[0] < L:
                buf[pos[0]] = v & 0xFF
            pos[0] += 1

    def warn(number):
        out.append("T %d" % number)

    mode = m.mode & 3
    rep = 1 if mode in (1, 2) else m.repeat
    put(rep & 0xFF, rep >> 8)
    led = {"a": [lay["E"], lay["address"] + lay["E"]],
           "b": [lay["E"] + lay["A"], lay["address"] + lay["E"] + lay["A"]]}

    def block_image(block, at, with_contents):
        entries = min(block[0], 16)
        img = [(entries - 1) & 0xFF] + [block[i] if with_contents else 0
                                         for i in range(1, 4 * entries + 4)]
        for i, v in enumerate(img):
            if 0 <= at + i < L:
                buf[at + i] = v

    count = len(m.events)
    for k, (typ, kind, x, y, pause) in enumerate(m.events):
        u = units(pause)
        extras = []
        if k == count - 1:
            u = 1
        else:
            if u >= 128:
                for _ in range(u // 127):
                    if u > 127:
                        u -= 127
                        extras.append(0x7F)
                    else:
                        extras.append(0x00)
            u = max(u, 1)
        if kind == 0:
            put(u, 0)
        elif kind == 0xF6:
            put(u, 0xF6)
            if 3 <= typ <= 6:
                sx = x if typ in (5, 6) else -x
                sy = y if typ in (4, 6) else -y
                put(sx & 0xFF, (sx >> 8) & 0xFF, sy & 0xFF, (sy >> 8) & 0xFF)
        elif kind == 0xF7:
            put(u, 0xF7)
            if typ == 7:
                put(x, 0)
            elif typ == 8:
                put(256 - x, 0)
            else:
                warn(15)
        elif kind == 0xF8:
            put(0, 0)
        elif kind == 0xFA:
            if typ == 11:
                first = u
            elif typ == 12:
                first = u + 0x80
            else:
                warn(16)
                first = 0
            put(first, 0xFA, x & 0xFF, x >> 8)
        elif kind in (0xF9, 0xFB):
            bank_b = kind == 0xFB
            blocks = m.bank_b if bank_b else m.bank_a
            have = m.led_b if bank_b else m.led_a
            if not bank_b and light in (1, 2):
                put(0, 0)
            elif have == 0 or x >= 5:
                warn(20 if bank_b else 17)
            else:
                cur = led["b" if bank_b else "a"]
                if bank_b:
                    top_bits = (typ << 6) & 0xFF
                elif 13 <= typ <= 15:
                    top_bits = (typ - 13) << 6
                else:
                    warn(18)
                    top_bits = 0
                put(u, kind, cur[1] & 0xFF, top_bits + ((cur[1] >> 8) & 0x3F))
                block = blocks[x]
                block_image(block, cur[0], bank_b or light == 0)
                size = image_size(block)
                cur[0] += size
                cur[1] += size
                if not bank_b and cur[1] - 1 > 16384:
                    warn(19)
                    raise Stop()
                if bank_b and cur[1] > 16384:
                    warn(21)
                    raise Stop()
        else:
            if typ == 1:
                put(u + 0x80, kind)
            elif typ == 2:
                put(u, kind)
        for e in extras:
            put(e, 0)
    if lay["address"] + 8 * (-(-L // 8)) >= top - 72:
        warn(22)
        raise Stop()
    for off in range(0, L, 8):
        chunk = buf[off:off + 8]
        out.append("W %d %s" % (lay["address"] + off, chunk.hex()))


def encode(settings, slots):
    directory, top, light = settings
    out = []
    if not slots:
        return out
    layouts = first_pass(slots, directory)
    table = bytearray(-(-5 * len(slots) // 8) * 8)
    for s, (m, lay) in enumerate(zip(slots, layouts)):
        mode = m.mode if m else 0
        n, address = lay["n"], lay["address"]
        table[5 * s:5 * s + 5] = bytes([
            8,
            (0x80 if mode & 3 == 2 else 0) | (n & 0x7F),
            address & 0xFF,
            (0x80 if mode & 3 == 1 else 0) | (0x40 if mode & 4 else 0) | ((address >> 8) & 0x3F),
            n & 0x80,
        ])
    for off in range(0, len(table), 8):
        out.append("W %d %s" % (directory + off, table[off:off + 8].hex()))
    try:
        for m, lay in zip(slots, layouts):
            if m is not None:
                encode_slot(m, lay, light, top, out)
    except Stop:
        pass
    return out


def main():
    scenario = []
    for line in sys.stdin.read().splitlines():
        if line.strip() != "end":
            scenario.append(line)
            continue
        settings, slots = parse(scenario)
        sys.stdout.write("".join(line + "\n" for line in encode(settings, slots)) + "end\n")
        scenario = []


if __name__ == "__main__":
    main()
