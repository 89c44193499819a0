#!/usr/bin/env python3
"""What "tesselctl --simulate apply" must do to a keyboard, computed apart from the C++ code.

For a program folder it computes the keyboard memory after one synchronisation (the settings
through ../app/kb_reference_model.py, the macro area here) and the reports the keyboard must
receive from the start of the tool to its end, each with the least time that must pass before
it. The test compares both with the simulated keyboard's memory dump and the tool's trace.

usage: kb_apply_reference.py FOLDER MEMORY_BEFORE BASE TOP MEMORY_AFTER FRAMES [FOLDER ...]
(any number of runs, six arguments each)

FRAMES gets one line per report: the wait in microseconds that must pass before it, S or G,
and for S the first eight bytes in hex.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "app"))
import kb_reference_model as settings_model  # noqa: E402

MACRO_SLOT_CODES = list(range(165, 176)) + list(range(184, 193))
PROBE_TOPS = [511, 1023, 2047, 4095, 8191, 16383]


# ---- Macro group files -------------------------------------------------------------------

def stored_to_code(vk):
    """The test's group files hold letters, digits, the mouse buttons and the special kinds."""
    if vk == 0 or 0xF6 <= vk <= 0xFB:
        return vk
    if 0x41 <= vk <= 0x5A:
        return vk - 0x41 + 4
    if 0x31 <= vk <= 0x39:
        return vk - 0x31 + 30
    if vk == 0x30:
        return 39
    buttons = {0xF0: 0xF1, 0xF1: 0xF3, 0xF2: 0xF2}
    if vk in buttons:
        return buttons[vk]
    raise ValueError("the reference knows no key for virtual key %d" % vk)


def read_macro(folder, group, index):
    group_list = settings_model.read_ini(folder / "macroGrp.ini")
    name = settings_model.value(group_list, "MACRO_GROUP_NAME", str(group), 59)
    group_file = settings_model.read_ini(folder / (name + ".dat"))
    assert settings_model.value(group_file, "Init", "DAT_VER", 2) == "3"
    text = settings_model.value(group_file, "Macros", str(index), 26648)
    tokens = [int(text[i:i + 3]) for i in range(0, len(text), 3)]
    tokens += [0] * (2621 - len(tokens))
    word = lambda at: tokens[at] | tokens[at + 1] << 8
    macro = {"mode": tokens[60], "repeat": word(61), "count": word(63), "moves": word(65),
             "f7": word(67), "sens": word(69), "fa": word(71), "led_a": tokens[73],
             "led_b": tokens[74], "events": []}
    for k in range(275):
        t = tokens[81 + 8 * k:89 + 8 * k]
        macro["events"].append({"type": t[0], "kind": stored_to_code(t[1]), "x": t[2] | t[3] << 8,
                                "y": t[4] | t[5] << 8, "pause": t[6] | t[7] << 8})
    macro["bank_a"] = [tokens[2281 + 68 * b:2281 + 68 * (b + 1)] for b in range(5)]
    return macro


# ---- Macro encoding ----------------------------------------------------------------------

def up8(n):
    return (n + 7) // 8 * 8


def image_size(block):
    return up8(4 * block[0] + 4)


def sizes(macro):
    count = macro["count"] or 3
    n = count
    for k in range(count):
        units = min(macro["events"][k]["pause"], 10000) // 9
        if units >= 128:
            n += units // 127
    event_area = up8(2 + 2 * n + 4 * macro["moves"] +
                     2 * (macro["f7"] + macro["sens"] + macro["fa"] + macro["led_a"] + macro["led_b"]))
    led_a = sum(image_size(macro["bank_a"][b]) for b in range(macro["led_a"]))
    return n, event_area, led_a


def signed16(value):
    return [value & 0xFF, (value >> 8) & 0xFF]


def event_entry(event, units, lighting_mode, led):
    kind, kind_type = event["kind"], event["type"]
    if kind == 0:
        return [units, 0]
    if kind == 0xF6:
        sign = {3: (-1, -1), 4: (-1, 1), 5: (1, -1), 6: (1, 1)}.get(kind_type)
        if sign is None:
            return [units, 0xF6]
        return [units, 0xF6] + signed16(sign[0] * event["x"]) + signed16(sign[1] * event["y"])
    if kind == 0xF9:
        if lighting_mode in (1, 2):
            return [0, 0]
        address = led["address"]
        block = led["macro"]["bank_a"][event["x"]]
        image = [block[0] - 1] + [b if lighting_mode == 0 else 0 for b in block[1:4 * block[0] + 4]]
        size = image_size(block)
        led["buffer"][led["position"]:led["position"] + len(image)] = image
        led["position"] += size
        led["address"] += size
        return [units, 0xF9, address & 0xFF, ((kind_type - 13) << 6) + ((address >> 8) & 0x3F)]
    assert kind < 0xF6, "the test's macros hold no kind %d" % kind
    if kind_type == 1:
        return [units + 0x80, kind]
    if kind_type == 2:
        return [units, kind]
    return []


def encode(macro, address, lighting_mode):
    n, event_area, led_a = sizes(macro)
    buffer = [0] * (event_area + led_a)
    mode = macro["mode"] & 3
    buffer[0:2] = signed16(1 if mode in (1, 2) else macro["repeat"])
    led = {"macro": macro, "buffer": buffer, "position": event_area, "address": address + event_area}
    position = 2
    count = macro["count"]
    for k in range(count):
        event = macro["events"][k]
        units = min(event["pause"], 10000) // 9
        extras = []
        if k == count - 1:
            units = 1
        elif units >= 128:
            for _ in range(units // 127):
                if units > 127:
                    units -= 127
                    extras.append([0x7F, 0])
                else:
                    extras.append([0, 0])
        else:
            units = max(units, 1)
        for entry in [event_entry(event, units, lighting_mode, led)] + extras:
            buffer[position:position + len(entry)] = entry
            position += len(entry)
    assert len(buffer) == event_area + led_a, "every lighting event must have its own block"
    return n, buffer


def macro_area(folder, profile_get, lighting_mode, base, top):
    """The macro area's writes: a list of (address, bytes)."""
    macro_keys = sum(1 for i in range(160) if profile_get("KU_%d" % i) in MACRO_SLOT_CODES)
    if macro_keys == 0:
        return []
    directory = base + 248
    address = up8(directory + 100)
    entries, bodies = [], []
    for slot in range(macro_keys):
        group, index = profile_get("MACROGRP_MAP%d" % slot), profile_get("MACRO_MAP%d" % slot)
        if group == 255 or index == 255:
            # An unbound slot takes no room: its entry names no events at the next address.
            entries += [8, 0, address & 0xFF, (address >> 8) & 0x3F, 0]
            continue
        macro = read_macro(folder, group, index)
        n, body = encode(macro, address, lighting_mode)
        mode = macro["mode"]
        entries += [8, (0x80 if mode & 3 == 2 else 0) | (n & 0x7F), address & 0xFF,
                    (0x80 if mode & 3 == 1 else 0) | (0x40 if mode & 4 else 0) | ((address >> 8) & 0x3F),
                    0x80 if n & 0x80 else 0]
        assert address + up8(len(body)) < top - 72, "the test's macros must fit the memory"
        bodies.append((address, body))
        address += len(body)
    entries += [0] * (up8(len(entries)) - len(entries))
    writes = [(directory + i, entries[i:i + 8]) for i in range(0, len(entries), 8)]
    for start, body in bodies:
        writes += [(start + i, body[i:i + 8]) for i in range(0, len(body), 8)]
    return writes


# ---- Reports -----------------------------------------------------------------------------

def frame(command, index, address, data, count):
    return [0x07, 0x18, command, index, address & 0xFF, address >> 8, data, count]


def write_reports(address, data):
    n = len(data)
    reports = [(0, "S", frame(0x03, i, address, data[i], n - 1)) for i in range(n)]
    reports.append((2000, "S", frame(0x09, 0, address, 0, n - 1)))
    reports.append((10000, "S", frame(0x01, 0, address, 0, 0)))
    return reports


def read_reports(address, n):
    reports = [(0, "S", frame(0x03, i, address, 0, n - 1)) for i in range(n)]
    reports.append((1000, "S", frame(0x00, 0, address, 0, 0)))
    for i in range(n):
        reports.append((1000 if i == 0 else 0, "S", frame(0x05, i, address, 0, n - 1)))
        reports.append((1000, "G", None))
    reports.append((1000, "S", frame(0x01, 0, 0, 0, 0)))
    return reports


def apply_reports():
    return [(0, "S", frame(0x11, 0, 0, 0, 0)), (10000, "S", frame(0x00, 0, 0, 0, 0))]


def synchronise(folder, before, base, top, after, frames_file):
    settings_model.synchronise(folder, before, base, after)
    memory = bytearray(after.read_bytes())
    config = settings_model.read_ini(folder / "config" / "config.ini")
    version = settings_model.value(config, "Init", "VER_SEL", 4)
    index = settings_model.number(version)
    language = folder / version / "skins" / settings_model.LANGUAGE_FOLDERS[index]
    section = "Config%d" % settings_model.number(settings_model.value(config, "Init", "CurConfig", 4))
    profile_get = lambda key: settings_model.number(settings_model.value(config, section, key, 4))
    lighting_mode = settings_model.number(settings_model.value(config, section + "_LED_COLOR", "HR_LED_MODE", 4))
    macro_writes = macro_area(language / "macro", profile_get, lighting_mode, base, top)
    for address, data in macro_writes:
        memory[address:address + len(data)] = bytes(data)
    after.write_bytes(bytes(memory))

    reports = []
    for probe_top in PROBE_TOPS:
        for chunk in range(8):
            reports += read_reports(probe_top - 63 + 8 * chunk, 8)
        if probe_top == top:
            break
    reports += apply_reports()
    reports += [(0, "S", [0x07, 0x09, 0x41, 0, 0, 0, 0, 0]), (200000, "G", None)]
    reports += write_reports(0xD0, list(memory[0xD0:0xD8]))
    reports += read_reports(base, 1)
    settings_writes = [(base + offset, 8) for offset in (0, 8, 16, 24)] + [(base + 32, 1)]
    settings_writes += [(base + 72 + 8 * column, 8) for column in range(20)]
    settings_writes += [(base + 232, 8), (base + 240, 8)]
    for address, n in settings_writes:
        reports += write_reports(address, list(memory[address:address + n]))
    for address, data in macro_writes:
        reports += write_reports(address, data)
    reports += apply_reports()
    reports.append((0, "S", [0x07, 0x20, 0, 0, 0, 0, 0, 0]))  # release when the tool ends
    with open(frames_file, "w") as out:
        for wait, kind, data in reports:
            out.write("%d %s%s\n" % (wait, kind, "" if data is None else " " + " ".join("%02x" % b for b in data)))


def main():
    arguments = sys.argv[1:]
    for run in range(0, len(arguments) - 5, 6):
        folder, before, base, top, after, frames_file = arguments[run:run + 6]
        synchronise(Path(folder), Path(before), int(base, 0), int(top, 0), Path(after), Path(frames_file))


if __name__ == "__main__":
    main()
