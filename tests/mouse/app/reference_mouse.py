#!/usr/bin/env python3
"""Reference model of what the mouse program sends when it starts and applies a profile.

Written from the mouse's protocol description alone, as a check on the C++ code: given
config.ini, the mouse's identifier model and the level query's answer, it prints the reports
(G for the answer, S for every feature report sent) as hex byte lines.

usage: reference_mouse.py CONFIG MODEL ANSWER_HEX [FEATURE_LENGTH]
"""
import sys

DPI_TABLES = {
    0: [1, 2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15],
    1: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24],
}
LED_CODES = {0: 0, 1: 3, 2: 6, 3: 7}


def read_ini(path):
    sections = {}
    current = None
    with open(path, encoding="utf-8-sig") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("[") and "]" in line:
                current = sections.setdefault(line[1:line.index("]")].lower(), {})
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current.setdefault(key.strip().lower(), value.strip())
    return sections


def number(sections, section, key, width):
    text = sections.get(section.lower(), {}).get(key.lower(), "")[:width]
    digits = ""
    for i, ch in enumerate(text.lstrip()):
        if ch.isdigit() or (i == 0 and ch in "+-"):
            digits += ch
        else:
            break
    try:
        return int(digits)
    except ValueError:
        return 0


def models_codes_01(code):
    fixed = {6: 6, 11: 7, 12: 8, 13: 9, 14: 10, 15: 11, 16: 12}
    if 0 <= code <= 5:
        return code
    return fixed.get(code, 0)


def models_codes_2(code):
    fixed = {6: 31, 11: 7, 12: 31, 13: 9, 15: 31, 16: 31, 19: 31, 21: 10, 22: 11, 23: 12,
             24: 13, 25: 14, 26: 17, 27: 16, 28: 31, 29: 15}
    if 0 <= code <= 5:
        return code
    if code in fixed:
        return fixed[code]
    if 30 <= code <= 40:
        return 31
    if code >= 256 and code % 256 <= 11:
        return 31
    return None


def main():
    config_path, model, answer = sys.argv[1], int(sys.argv[2]), bytes.fromhex(sys.argv[3])
    length = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    ini = read_ini(config_path)
    out = []
    frame = bytearray(max(length, 8))

    def send(size=length):
        frame[0] = 7
        out.append("S " + " ".join("%02x" % b for b in frame[:size]))

    # Start: the level query reads eight bytes into the shared frame.
    frame[:8] = answer[:8]
    out.append("G " + " ".join("%02x" % b for b in answer[:8]))
    if (frame[3] & 0xFE) >= 8:
        frame[1], frame[2], frame[3] = 0x1C, 0x00, 0x20
        if model == 0:
            send(8)
            model = 3

    buttons = max(0, min(10, number(ini, "KEYNUM", "KeyNum", 14)))
    device_numbers = [number(ini, "KEYMAP", "K%d_MAP" % (i + 1), 14) & 0xFF for i in range(buttons)]
    section = "Config%d" % number(ini, "Init", "CurConfig", 4)
    codes = [number(ini, section, "K%d" % i, 4) for i in range(buttons)]
    level = number(ini, section, "DPI_LEVEL", 4)
    index_key = {0: "DPI_E_SET", 1: "DPI_F_SET", 2: "DPI_C_SET", 3: "DPI_F_SET"}.get(model)
    indexes = [number(ini, section, index_key + str(j), 9) & 0xFF if index_key else 0 for j in range(4)]
    mask = sum(1 << j for j in range(4) if number(ini, section, "DPI_SET_EN%d" % j, 9) != 0)
    led = number(ini, section, "LED_STATUS", 4) & 0xFF
    fire = number(ini, section, "FIRE_TIME", 4) & 0xFFFFFFFF
    fire = max(fire, 8)

    # Button map: models 0, 1 (and 3, configured like 1) and 2.
    if model in (0, 1, 3):
        for i in range(buttons):
            frame[1], frame[2], frame[3] = 0x10, device_numbers[i], models_codes_01(codes[i])
            send()
    elif model == 2:
        for i in range(buttons):
            code = models_codes_2(codes[i])
            if code is not None and (code <= 17 or code == 31):
                frame[1], frame[2], frame[3] = 0x10, device_numbers[i], code
                send()

    # Fire time, command 0x11, the four DPI levels.
    frame[1] = 0x12
    if model == 2:
        frame[2] = (fire // 8) & 0xFF
        frame[3:8] = bytes(5)
    else:
        units = fire // 16
        frame[2], frame[3] = (units // 256) & 0xFF, units % 256
        frame[4:8] = bytes(4)
    send()
    frame[1], frame[2], frame[3] = 0x11, 0, 0
    send()
    for k in range(4):
        if model == 2 or model not in (0, 1, 3):
            code = 0  # model 2 codes come from a lighting sequence that has not run yet
        else:
            table = DPI_TABLES[0 if model == 0 else 1]
            code = table[min(indexes[k], len(table) - 1)]
        frame[1] = 0x09
        frame[2] = ((code // 16) * 64 + level) % 256
        frame[3] = ((code % 16) * 16 + 8 + k) % 256
        frame[4] = mask
        send()

    # Lighting, and on model 2 the current level in its own form.
    if led in LED_CODES:
        frame[1], frame[2], frame[3] = 0x13, 0x7F, 0x10 + LED_CODES[led]
        send()
    if model == 2:
        codes2 = [0, 0, 0, 0]
        for j in range(4):
            if indexes[j] <= 3:
                codes2[j] = indexes[j] + 1
        frame[1] = 0x09
        frame[2] = level & 0xFF
        frame[3] = ((codes2[level & 3] + 8) * 16 + led) % 256
        send()
    print("\n".join(out))


if __name__ == "__main__":
    main()
