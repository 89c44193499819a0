#!/usr/bin/env python3
"""Reference model of one keyboard synchronisation, written apart from the C++ code.

Given a program folder (config/config.ini, config/KBconfig.ini and the language folder's
KbIndexText.ini and KB.ini), the keyboard memory before the run, and the settings base the
keyboard reports, it computes the memory after one run without macro keys.

usage: kb_reference_model.py FOLDER MEMORY_BEFORE BASE MEMORY_AFTER [FOLDER ...]
(any number of runs, four arguments each)
"""
import sys
from pathlib import Path

LANGUAGE_FOLDERS = ["0_INI_CN", "1_INI_EN", "2_INI_FR", "3_INI_BILI", "4_INI_DE", "5_INI_SP",
                    "6_INI_IT", "7_INI_RU", "8_INI_TU", "9_INI_PO", "10_INI_TH", "11_INI_KR",
                    "12_INI_JP", "13_INI_AR", "14_INI_PL", "15_INI_CZ", "16_INI_SE", "17_INI_NL",
                    "18_INI_POBR", "19_INI_CNTW", "20_INI_NLBE", "21_INI_DA", "22_INI_SL",
                    "23_INI_FA", "24_INI_UA"]


def read_ini(path):
    """Sections and keys without regard to case; the first occurrence wins."""
    sections = {}
    if not Path(path).exists():
        return sections
    current = None
    for raw in Path(path).read_text(encoding="utf-8-sig").splitlines():
        line = raw.strip()
        if line.startswith("[") and "]" in line:
            current = sections.setdefault(line[1:line.index("]")].lower(), {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current.setdefault(key.strip().lower(), value.strip())
    return sections


def value(ini, section, key, width):
    return ini.get(section.lower(), {}).get(key.lower(), "")[:width]


def number(text):
    text = text.lstrip()
    sign, digits = 1, ""
    if text[:1] in "+-" and text[:1]:
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    for ch in text:
        if not ch.isdigit():
            break
        digits += ch
    return sign * int(digits) if digits else 0


def record_field(text, n):
    parts = text.split(",")
    if len(parts) == 1:
        return text if n == 0 else ""
    return parts[n] if n < len(parts) - 1 else ""


KEY_LIST = {4: 59, 5: 79, 6: 77, 7: 61, 8: 40, 9: 62, 10: 63, 11: 64, 12: 45, 13: 65, 14: 66, 15: 67,
            16: 81, 17: 80, 18: 46, 19: 47, 20: 38, 21: 41, 22: 60, 23: 42, 24: 44, 25: 78, 26: 39,
            27: 76, 28: 43, 29: 75, 30: 17, 31: 18, 32: 19, 33: 20, 34: 21, 35: 22, 36: 23, 37: 24,
            38: 25, 39: 26, 40: 50, 41: 0, 42: 29, 43: 37, 44: 94, 45: 27, 46: 28, 47: 48, 48: 49,
            50: 70, 51: 68, 52: 69, 53: 16, 54: 82, 55: 83, 56: 84, 57: 58, 70: 13, 71: 14, 72: 15,
            73: 30, 74: 31, 75: 32, 76: 51, 77: 52, 78: 53, 83: 33, 84: 34, 85: 35, 86: 36, 87: 57,
            88: 90, 89: 87, 90: 88, 91: 89, 92: 71, 93: 72, 94: 73, 95: 54, 96: 55, 97: 56,
            98: 102, 99: 103, 101: 97, 224: 91, 225: 74, 226: 93, 227: 92, 228: 98, 229: 85,
            230: 95, 241: 96}
UNIQUE = {201: 0, 202: 1, 203: 2, 204: 4, 205: 3, 206: 5, 207: 6, 208: 7, 209: 8, 210: 9,
          211: 10, 212: 11, 213: 12, 214: 13, 215: 14, 216: 15, 217: 16, 218: 17, 232: 20,
          233: 19, 234: 23, 235: 24, 236: 21, 237: 22, 240: 25, 243: 18}
LITERAL = {49: "|\\", 79: "→", 80: "←", 81: "↓", 82: "↑", 100: "<>", 102: "Power",
           103: "KeyPad =", 133: "K107", 135: "K56", 136: "Roma", 137: "K14", 138: "N-Chg",
           139: "Chg", 140: "INT6", 141: "INT7", 142: "INT8", 143: "INT9", 144: "K150",
           145: "K151", 153: "Alter Erase", 154: "SysReq/Attention", 155: "Cancel", 156: "Clear",
           157: "Prior", 158: "Return", 159: "Separator", 160: "Out", 161: "Oper",
           162: "Clear/Again", 163: "CrSel/Props", 164: "ExSel", 176: "SysPower", 177: "Sleep",
           178: "Wakeup", 179: "BOSS", 180: "€", 181: "¥", 182: "000", 183: "00", 219: "Record",
           220: "Rewind", 221: "Eject", 222: "Min", 223: "Screen Save", 231: "R-Win",
           238: "Exchange 4Keys", 239: "Led Config", 242: "Mode", 244: "KBD Mode",
           245: "KBD Mode Reset", 246: "WINLOCK", 254: "User Define", 255: "NO FUNCTION"}
LITERAL.update({57 + f: "F%d" % f for f in range(1, 13)})
LITERAL.update({91 + f: "F%d" % f for f in range(13, 25)})
LITERAL.update({143 + n: "LANG%d" % n for n in range(3, 10)})


class Names:
    def __init__(self, texts):
        self.keys = [record_field(value(texts, "BUTTONPOS", str(i), 259), 1) for i in range(125)]
        self.unique = [record_field(value(texts, "UniqueName", str(i), 259), 1) for i in range(110)]

    def name(self, code):
        if code in LITERAL:
            return LITERAL[code]
        if code in KEY_LIST:
            return self.keys[KEY_LIST[code]]
        if code in UNIQUE:
            return self.unique[UNIQUE[code]]
        if 256 <= code <= 265:
            return self.keys[104 + code - 256]
        return ""

    def match_name(self, code):
        return "G%d" % (code - 255) if 256 <= code <= 265 else self.name(code)

    def code_from_name(self, text):
        macro_codes = set(range(165, 176)) | set(range(184, 193))
        for code in range(256):
            if code not in macro_codes and text and self.name(code) == text:
                return code
        return 255


def device_key_map(profile_get, layout, labels, names):
    defaults = [[number(value(layout, "KBconfig", "%d_%d" % (r, c), 9)) for c in range(20)] for r in range(8)]
    factory = [0] * 160
    for r in range(8):
        for c in range(20):
            n = names.match_name(defaults[r][c])
            for i in range(160):
                if n and labels[i] == n:
                    factory[i] = defaults[r][c]
    mode = profile_get("KEYSMODE")
    device = [row[:] for row in defaults]
    for i in range(160):
        if not labels[i]:
            continue
        code = profile_get("KU_%d" % i) if mode == 1 else factory[i]
        if 0 <= code <= 255:
            sent = code
        elif 256 <= code <= 265:
            sent = names.code_from_name(names.keys[104 + code - 256]) & 0xFF
        else:
            continue
        for r in range(8):
            for c in range(20):
                if names.match_name(defaults[r][c]) == labels[i]:
                    device[r][c] = sent
    return device


def lighting_bytes(led_get, profile_get, kept, base):
    nib = lambda v: v & 0x0F
    colours = [(led_get("LED_COL_R%d" % k), led_get("LED_COL_G%d" % k), led_get("LED_COL_B%d" % k)) for k in range(1, 8)]
    enables = [led_get("RGB_HR_COLOR_EN%d" % k) for k in range(7)]
    mode = led_get("HR_LED_MODE")
    single = led_get("SINGLECOL")
    selected = led_get("HR_COLOR_SEL")
    first_enabled = next((k + 1 for k in range(7) if enables[k]), 0)
    if not single and mode != 2:               # the rule after loading a profile
        selected = 0
    elif selected == 0:
        selected = first_enabled
    if 1 <= selected <= 7:                     # the colour actually sent
        for step in range(7):
            candidate = (selected - 1 + step) % 7 + 1
            if enables[candidate - 1]:
                selected = candidate
                break
    reaction = led_get("HR_REACT_TYPE")
    bright = led_get("HR_BRIGHT")
    if mode in (1, 4, 5, 9, 10, 11) or (mode == 3 and reaction == 0):
        bright = 0
    colour_mask = sum(1 << k for k in range(7) if enables[k])
    current_mode = 1                           # modes 1-11 are enabled at every run
    pair = lambda hi, lo: (nib(hi) << 4) | nib(lo)
    flags = ((profile_get("KEYSMODE") & 1) << 7) | ((profile_get("BALTF4") & 1) << 6) | (kept & 0x30) \
        | ((profile_get("BWINLOCK") & 1) << 2) | (profile_get("BALLKEYSLOCK") & 1)
    c = colours
    block1 = [flags, pair(c[0][0], c[0][1]), pair(current_mode, c[0][2]), pair(c[1][0], c[1][1]),
              pair(0, c[1][2]), pair(c[2][0], c[2][1]), pair(0, c[2][2]), pair(c[3][0], c[3][1])]
    block2 = [pair(0x7, c[3][2]), pair(c[4][0], c[4][1]), pair(0, c[4][2]), pair(c[5][0], c[5][1]),
              pair(0, c[5][2]), pair(c[6][0], c[6][1]), pair(0, c[6][2]), 0x80 | (reaction & 3)]
    program1 = [((led_get("HR_DIRECTION") & 3) << 6) | ((bright & 7) << 3) | (led_get("HR_SPEED") & 7),
                ((led_get("HR_SYMMETRY") & 1) << 7) | ((selected & 7) << 4) | (mode & 0x0F),
                0x80 | colour_mask, 0xFF,
                (base + 72) & 0xFF, (base + 72) >> 8, (base + 248) & 0xFF, (base + 248) >> 8]
    return block1 + block2 + [0] * 8 + program1


def main():
    arguments = sys.argv[1:]
    for run in range(0, len(arguments) - 3, 4):
        folder, before, base, after = arguments[run:run + 4]
        synchronise(Path(folder), Path(before), int(base, 0), Path(after))


def synchronise(folder, before, base, after):
    memory = bytearray(before.read_bytes())
    config = read_ini(folder / "config" / "config.ini")
    version = value(config, "Init", "VER_SEL", 4)
    index = number(version)
    language = folder / version / "skins" / (LANGUAGE_FOLDERS[index] if 0 <= index < 25 else "")
    names = Names(read_ini(language / "KbIndexText.ini"))
    kb_ini = read_ini(language / "KB.ini")
    labels = [record_field(value(kb_ini, "BUTTONPOS", str(i), 259), 5) for i in range(160)]
    section = "Config%d" % number(value(config, "Init", "CurConfig", 4))
    profile_get = lambda key: number(value(config, section, key, 4))
    led_get = lambda key: number(value(config, section + "_LED_COLOR", key, 4))
    keys_mode = 1                              # the program starts with the key-map mode 1
    get = lambda key: keys_mode if key == "KEYSMODE" else profile_get(key)

    kept = memory[base]
    memory[0xD0:0xD8] = bytes([0xE1, 0x1E, base & 0xFF, base >> 8, 0xF0, 0x0F, 0, 0])
    memory[base:base + 32] = bytes(lighting_bytes(led_get, get, kept, base))
    memory[base + 32] = (get("USCROLL0") & 0x0F) << 4 | (get("USCROLL1") & 0x0F)
    device = device_key_map(get, read_ini(folder / "config" / "KBconfig.ini"), labels, names)
    for c in range(20):
        for r in range(8):
            memory[base + 72 + 8 * c + r] = device[r][c] & 0xFF
    fn = [get("UFN_F%d" % f) & 0xFF for f in range(1, 13)]
    memory[base + 232:base + 248] = bytes(fn + [0, 0, 0, 0])
    after.write_bytes(bytes(memory))


if __name__ == "__main__":
    main()
