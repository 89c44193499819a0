#!/usr/bin/env python3
"""Writes the language text files of the keyboard (KbIndexText.ini of every language folder,
and the translated captions of the layout files) and of the mouse (language.ini,
language_en.ini).

Usage: make_texts.py REPO_ROOT KEYS_DUMP_FOLDER
KEYS_DUMP_FOLDER holds N.tsv = the output of "tesselctl keys --lang N" for N = 0..24: the key
names of each language, which also name the key functions of the keys they belong to.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from english import (KB_UNIQUE, KB_TIP, KB_MAIN_CAPTIONS, KB_KEY_FUNCTION_EXTRA,
                     MOUSE_UNIQUE, MOUSE_TIP)
from translations import T, MOUSE_CN

CODES = ["CN", "EN", "FR", "BILI", "DE", "SP", "IT", "RU", "TU", "PO", "TH", "KR", "JP", "AR",
         "PL", "CZ", "SE", "NL", "POBR", "CNTW", "NLBE", "DA", "SL", "FA", "UA"]

# Key function code -> entry of the key-function name list.
CODE_TO_ENTRY = {4: 59, 5: 79, 6: 77, 7: 61, 8: 40, 9: 62, 10: 63, 11: 64, 12: 45, 13: 65,
    14: 66, 15: 67, 16: 81, 17: 80, 18: 46, 19: 47, 20: 38, 21: 41, 22: 60, 23: 42, 24: 44,
    25: 78, 26: 39, 27: 76, 28: 43, 29: 75, 30: 17, 31: 18, 32: 19, 33: 20, 34: 21, 35: 22,
    36: 23, 37: 24, 38: 25, 39: 26, 40: 50, 41: 0, 42: 29, 43: 37, 44: 94, 45: 27, 46: 28,
    47: 48, 48: 49, 50: 70, 51: 68, 52: 69, 53: 16, 54: 82, 55: 83, 56: 84, 57: 58, 70: 13,
    71: 14, 72: 15, 73: 30, 74: 31, 75: 32, 76: 51, 77: 52, 78: 53, 83: 33, 84: 34, 85: 35,
    86: 36, 87: 57, 88: 90, 89: 87, 90: 88, 91: 89, 92: 71, 93: 72, 94: 73, 95: 54, 96: 55,
    97: 56, 98: 102, 99: 103, 101: 97, 224: 91, 225: 74, 226: 93, 227: 92, 228: 98, 229: 85,
    230: 95, 241: 96}

# English names of the keys: the labels of the keyboard picture.
ENGLISH_KEYS = {41: "Esc", 70: "PrtSc", 71: "ScrLk", 72: "Pause", 53: "`", 45: "-", 46: "=",
    42: "Backspace", 73: "Insert", 74: "Home", 75: "PgUp", 83: "Num Lock", 84: "KeyPad /",
    85: "KeyPad *", 86: "KeyPad -", 43: "Tab", 47: "[", 48: "]", 76: "Delete", 77: "End",
    78: "PgDn", 87: "KeyPad +", 57: "Caps Lock", 51: ";", 52: "'", 40: "Enter",
    225: "L-Shift", 54: "<", 55: ".", 56: "/", 229: "R-Shift", 88: "KeyPad Enter",
    224: "L-Ctrl", 227: "L-Win", 226: "L-Alt", 44: "Space", 230: "R-Alt", 101: "Menu",
    228: "R-Ctrl", 98: "KeyPad 0", 99: "KeyPad .", 50: "ISO #"}
for c in range(4, 30):
    ENGLISH_KEYS[c] = chr(c + 61)
for i, c in enumerate(range(30, 40)):
    ENGLISH_KEYS[c] = "1234567890"[i]
for c, digit in zip([89, 90, 91, 92, 93, 94, 95, 96, 97], "123456789"):
    ENGLISH_KEYS[c] = "KeyPad " + digit


def read_dump(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            names[int(parts[0], 16)] = parts[3]
    return names


def key_names(index, dumps):
    """Names of the key functions of one language: the language's own key name wherever it
    differs from the English one, with commas taken out (a comma would end the field)."""
    local, english = dumps[index], dumps[1]
    names = {}
    for code, english_name in ENGLISH_KEYS.items():
        name = english_name
        if local.get(code, "NULL") not in ("NULL", english.get(code)):
            name = local[code].replace(",", "").strip() or english_name
        names[code] = name
    # The main Enter key keeps its name; the keypad's Enter takes the language's keypad name,
    # which the key-name table gives to the main Enter code.
    names[40] = "Enter"
    if local.get(40, "NULL") not in ("NULL", english.get(40)):
        names[88] = local[40].replace(",", "").strip()
    return names


def texts_for(code):
    return T.get(code)


def kb_index_text(index, dumps):
    tr = texts_for(CODES[index])
    lines = ["; Key-function names, interface labels and messages. Field 1 is the text.",
             "[BUTTONPOS]"]
    entries = {}
    for code, name in key_names(index, dumps).items():
        entries[CODE_TO_ENTRY[code]] = name
    extra = tr["extra"] if tr else [t for _, t in KB_KEY_FUNCTION_EXTRA]
    for (entry, _), text in zip(KB_KEY_FUNCTION_EXTRA, extra):
        entries[entry] = text
    for g in range(10):  # macro keys G1-G10 send F13-F22
        entries[104 + g] = "F%d" % (13 + g)
    for entry in range(125):
        lines.append("%d=k,%s," % (entry, entries.get(entry, "")))
    for section, master, key in (("UniqueName", KB_UNIQUE, "unique"), ("TipText", KB_TIP, "tip")):
        lines.append("[%s]" % section)
        local = tr[key] if tr else [t for _, t in master]
        assert len(local) == len(master), (CODES[index], section, len(local), len(master))
        for (entry, _), text in zip(master, local):
            assert "," not in text, text
            lines.append("%d=t,%s," % (entry, text))
    return "\n".join(lines) + "\n"


def rewrite_layout(template, replace):
    """Copies a layout file, giving record n the caption replace(n, label, caption)."""
    out = []
    section = ""
    for line in template.splitlines():
        if line.startswith("["):
            section = line.strip()
        if section == "[BUTTONPOS]" and "=" in line and line.split("=")[0].isdigit():
            key, value = line.split("=", 1)
            fields = value.split(",")
            if len(fields) >= 7:
                label, caption = replace(int(key), fields[0], fields[5])
                line = key + "=" + ",".join([label] + fields[1:5] + [caption, ""])
        out.append(line)
    return "\n".join(out) + "\n"


def kb_layouts(index, dumps, base):
    tr = texts_for(CODES[index])
    en_folder = os.path.join(base, "1_INI_EN")
    english_names = key_names(1, dumps)
    local_names = key_names(index, dumps)
    by_english = {name: code for code, name in english_names.items()}

    def key_caption(n, label, caption):
        code = by_english.get(label)
        if code is None or label == "Comma":
            if label == "Comma":
                return local_names[code], caption
            return label, caption
        name = local_names[code]
        return name, (name if caption == label else caption)

    with open(os.path.join(en_folder, "KB.ini"), encoding="utf-8") as f:
        kb = rewrite_layout(f.read(), key_caption)
    captions = dict(KB_MAIN_CAPTIONS)
    if tr:
        captions = {n: t for (n, _), t in zip(KB_MAIN_CAPTIONS, tr["main"])}
    with open(os.path.join(en_folder, "skin_main.ini"), encoding="utf-8") as f:
        main = rewrite_layout(f.read(), lambda n, label, cap: (label, captions.get(n, cap)))
    unique = tr["unique"] if tr else [t for _, t in KB_UNIQUE]
    main += "\n[FnSel]\n" + "".join("%d=%s\n" % (i, unique[i]) for i in range(26))
    return {"KB.ini": kb, "skin_main.ini": main}


def mouse_language(chinese):
    lines = ["; Interface labels and messages of the mouse program. Field 1 is the text."]
    for section, master, key in (("UniqueName", MOUSE_UNIQUE, "unique"), ("TipName", MOUSE_TIP, "tip")):
        lines.append("[%s]" % section)
        local = MOUSE_CN[key] if chinese else [t for _, t in master]
        for (entry, _), text in zip(master, local):
            assert "," not in text and len(text) <= 97, text
            lines.append("%d=t,%s," % (entry, text))
    return "\n".join(lines) + "\n"


def main():
    root, dump_folder = sys.argv[1], sys.argv[2]
    dumps = {i: read_dump(os.path.join(dump_folder, "%d.tsv" % i)) for i in range(25)}
    base = os.path.join(root, "assets", "keyboard", "lang")
    for index, code in enumerate(CODES):
        folder = os.path.join(base, "%d_INI_%s" % (index, code))
        os.makedirs(folder, exist_ok=True)
        files = {"KbIndexText.ini": kb_index_text(index, dumps)}
        if index > 1:
            files.update(kb_layouts(index, dumps, base))
            with open(os.path.join(base, "1_INI_EN", "LBWarning.ini"), encoding="utf-8") as f:
                files["LBWarning.ini"] = f.read()
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
    mouse = os.path.join(root, "assets", "mouse", "lang")
    for folder, name, chinese in (("INI_CN", "language.ini", True), ("INI_EN", "language_en.ini", False)):
        os.makedirs(os.path.join(mouse, folder), exist_ok=True)
        with open(os.path.join(mouse, folder, name), "w", encoding="utf-8") as f:
            f.write(mouse_language(chinese))


if __name__ == "__main__":
    main()
