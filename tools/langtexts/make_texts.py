#!/usr/bin/env python3
"""Writes the language text files of the keyboard (KbIndexText.ini of every language folder,
and the translated captions of the layout files) and of the mouse (language.ini,
language_en.ini).

Usage: make_texts.py REPO_ROOT BUILD_FOLDER
The key names of each language, which also name the key functions of the keys they belong to,
come from "BUILD_FOLDER/keyboard-program/tesselctl keys --lang N" for N = 0..24 (build the
target tesselctl first). A folder holding N.tsv files with that output is accepted instead.

The layout files of every translated language are copies of those of 1_INI_EN (same
rectangles) with translated captions: skin_main.ini from "main" (by record), KB.ini from the
key names, skin_color.ini, skin_mac.ini and skin_kbset.ini from translations_layouts.py (by
record, masters in KB_PAGE_CAPTIONS), every other layout file from "captions" (by English
caption). Captions still in English are listed on stderr.
"""
import os
import subprocess
import unicodedata
import sys

sys.path.insert(0, os.path.dirname(__file__))
from english import (KB_UNIQUE, KB_TIP, KB_MAIN_CAPTIONS, KB_KEY_FUNCTION_EXTRA,
                     LAYOUT_NEUTRAL_CAPTIONS, KB_PAGE_CAPTIONS, MOUSE_UNIQUE, MOUSE_TIP)
from translations import T, MOUSE_CN
from translations_layouts import LAYOUTS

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
# The names are also the captions of the keyboard picture's keys, so the keypad reads
# "Num 7" rather than "KeyPad 7" on its small caps.
for code, name in list(ENGLISH_KEYS.items()):
    if name.startswith("KeyPad "):
        ENGLISH_KEYS[code] = "Num " + name[len("KeyPad "):]


def estimated_width(text):
    """A generous estimate of a caption's width in pixels in the main font (14 px high)."""
    width = 0
    for ch in text:
        if unicodedata.combining(ch):
            continue
        if unicodedata.east_asian_width(ch) in ("W", "F"):
            width += 14
        elif ch in "iljtfrI.,;:'!|` ":
            width += 5
        elif ch in "mwMW":
            width += 12
        else:
            width += 9 if ch.isupper() else 8.5
    return max(width, 1)


def fits_cap(name, width, height=34):
    """Whether a name reads on a key cap of this size: on one line or broken at a space into
    two, drawn at no less than 65 % of the main font (the window goes down to 60 %)."""
    room = width - 2
    lines = [name]
    if " " in name:
        middle = min((i for i, ch in enumerate(name) if ch == " "),
                     key=lambda i: abs(i - len(name) // 2))
        lines = [name[:middle], name[middle + 1:]]
    scale = room / max(estimated_width(line) for line in lines)
    if len(lines) == 2 and 2 * 17 * min(scale, 1.0) > height + 2:
        scale = room / estimated_width(name)
    return scale >= 0.65


def cap_sizes(base):
    """Width and height of each key function's cap on the keyboard picture (1_INI_EN/KB.ini)."""
    by_name = {name: code for code, name in ENGLISH_KEYS.items()}
    sizes = {}
    with open(os.path.join(base, "1_INI_EN", "KB.ini"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition("=")
            fields = value.split(",")
            if key.isdigit() and len(fields) >= 6 and fields[5] in by_name:
                sizes[by_name[fields[5]]] = (int(fields[3]), int(fields[4]))
    return sizes


def parse_dump(text):
    names = {}
    for line in text.splitlines():
        parts = line.split("\t")
        if len(parts) >= 4:
            names[int(parts[0], 16)] = parts[3]
    return names


def load_key_names(folder):
    """Key names of languages 0-24, from tesselctl in the build folder (or from N.tsv dumps)."""
    if os.path.isfile(os.path.join(folder, "0.tsv")):
        dumps = {}
        for i in range(25):
            with open(os.path.join(folder, "%d.tsv" % i), encoding="utf-8") as f:
                dumps[i] = parse_dump(f.read())
        return dumps
    tool = os.path.join(folder, "keyboard-program", "tesselctl")
    if not os.access(tool, os.X_OK):
        sys.exit("make_texts: %s not found; build the target tesselctl in %s first"
                 % (tool, folder))
    dumps = {}
    for i in range(25):
        run = subprocess.run([tool, "keys", "--lang", str(i)], capture_output=True,
                             encoding="utf-8")
        if run.returncode != 0:
            sys.exit("make_texts: %s keys --lang %d failed: %s" % (tool, i, run.stderr.strip()))
        dumps[i] = parse_dump(run.stdout)
        if len(dumps[i]) != 256:
            sys.exit("make_texts: %s keys --lang %d gave %d codes, expected 256"
                     % (tool, i, len(dumps[i])))
    return dumps


CAP_SIZES = {}


def key_names(index, dumps):
    """Names of the key functions of one language: the language's own key name wherever it
    differs from the English one and reads on the key's cap, with commas taken out (a comma
    would end the field)."""
    local, english = dumps[index], dumps[1]
    names = {}
    for code, english_name in ENGLISH_KEYS.items():
        name = english_name
        if local.get(code, "NULL") not in ("NULL", english.get(code)):
            name = local[code].replace(",", "").strip() or english_name
            if code in CAP_SIZES and not fits_cap(name, *CAP_SIZES[code]):
                name = english_name
        names[code] = name
    # The main Enter key keeps its name; the keypad's Enter takes the language's keypad name,
    # which the key-name table gives to the main Enter code.
    names[40] = "Enter"
    if local.get(40, "NULL") not in ("NULL", english.get(40)):
        keypad_enter = local[40].replace(",", "").strip()
        if fits_cap(keypad_enter, *CAP_SIZES.get(88, (999, 999))):
            names[88] = keypad_enter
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
        if section == "[FnSel]":
            continue
        if section == "[BUTTONPOS]" and "=" in line and line.split("=")[0].isdigit():
            key, value = line.split("=", 1)
            fields = value.split(",")
            if len(fields) >= 7:
                label, caption = replace(int(key), fields[0], fields[5])
                line = key + "=" + ",".join([label] + fields[1:5] + [caption, ""])
        out.append(line)
    while out and not out[-1].strip():
        out.pop()
    return "\n".join(out) + "\n"


def is_neutral(caption):
    """A caption every language shows as it stands (empty, key combinations, codes)."""
    return (caption in LAYOUT_NEUTRAL_CAPTIONS or
            not any(ch.isalpha() for ch in caption))


def kb_layouts(index, dumps, base, untranslated):
    """The layout files of language index: those of 1_INI_EN with their captions translated.
    Captions left in English are added to untranslated as (file, caption)."""
    tr = texts_for(CODES[index])
    en_folder = os.path.join(base, "1_INI_EN")
    english_names = key_names(1, dumps)
    local_names = key_names(index, dumps)
    by_english = {name: code for code, name in english_names.items()}

    def key_caption(n, label, caption):
        # Field 0 keeps the English name as a free label; the caption of a key is the name of
        # its factory function, by which the program finds the key's matrix position.
        code = by_english.get(caption)
        if code is None:
            return label, caption
        return label, local_names[code]

    captions = dict(KB_MAIN_CAPTIONS)
    if tr:
        captions = {n: t for (n, _), t in zip(KB_MAIN_CAPTIONS, tr["main"])}
    by_caption = tr.get("captions", {}) if tr else {}

    def main_caption(n, label, caption):
        if n in captions:
            return label, captions[n]
        return other_caption(n, label, caption)

    def other_caption(n, label, caption):
        if caption in by_caption:
            return label, by_caption[caption]
        if not is_neutral(caption):
            untranslated.append((current[0], caption))
        return label, caption

    files = {}
    current = [""]
    for name in sorted(os.listdir(en_folder)):
        if not name.endswith(".ini") or name == "KbIndexText.ini":
            continue
        current[0] = name
        with open(os.path.join(en_folder, name), encoding="utf-8") as f:
            template = f.read()
        if name == "KB.ini":
            files[name] = rewrite_layout(template, key_caption)
        elif name == "skin_main.ini":
            main = rewrite_layout(template, main_caption)
            unique = tr["unique"] if tr else [t for _, t in KB_UNIQUE]
            for i in range(26):
                assert len(unique[i].encode("utf-16-le")) <= 2 * 19, (CODES[index], unique[i])
            main += "\n[FnSel]\n" + "".join("%d=%s\n" % (i, unique[i]) for i in range(26))
            files[name] = main
        elif name in KB_PAGE_CAPTIONS:
            files[name] = rewrite_layout(template, page_caption_rule(CODES[index], name))
        else:
            files[name] = rewrite_layout(template, other_caption)
    return files


def kb_page_layouts(index, base):
    """The lighting page, macro page and key settings layouts of language index: those of
    1_INI_EN with the language's captions."""
    files = {}
    for name in KB_PAGE_CAPTIONS:
        with open(os.path.join(base, "1_INI_EN", name), encoding="utf-8") as f:
            files[name] = rewrite_layout(f.read(), page_caption_rule(CODES[index], name))
    return files


def page_caption_rule(code, name):
    """Caption rule of a page layout file: the language's caption of each record that has a
    master caption; every other record keeps its caption, which must need no translation."""
    local = LAYOUTS.get(code, {}).get(name)
    if local is None:
        sys.exit("make_texts: translations_layouts.py has no %s captions for %s" % (name, code))
    master = KB_PAGE_CAPTIONS[name]
    if len(local) != len(master):
        sys.exit("make_texts: %s %s: %d captions, expected %d" % (code, name, len(local),
                                                                   len(master)))
    by_record = {record: text for (record, _), text in zip(master, local)}
    for text in local:
        if "," in text or not text.strip():
            sys.exit("make_texts: %s %s: bad caption '%s'" % (code, name, text))

    def caption(n, label, english):
        return label, by_record.get(n, english)
    return caption


def check_page_masters(base):
    """The captions of the English page layout files must be the masters of english.py, and
    every other caption there must be one no language translates."""
    for name, master in KB_PAGE_CAPTIONS.items():
        with open(os.path.join(base, "1_INI_EN", name), encoding="utf-8") as f:
            template = f.read()
        expected = dict(master)
        found = {}

        def collect(n, label, caption):
            found[n] = caption
            return label, caption
        rewrite_layout(template, collect)
        for record, text in expected.items():
            if found.get(record) != text:
                sys.exit("make_texts: 1_INI_EN/%s record %d has caption '%s', english.py '%s'"
                         % (name, record, found.get(record), text))
        for record, caption in found.items():
            if record not in expected and not is_neutral(caption):
                sys.exit("make_texts: 1_INI_EN/%s record %d: caption '%s' is missing from "
                         "KB_PAGE_CAPTIONS" % (name, record, caption))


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
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, build_folder = sys.argv[1], sys.argv[2]
    dumps = load_key_names(build_folder)
    base = os.path.join(root, "assets", "keyboard", "lang")
    CAP_SIZES.update(cap_sizes(base))
    untranslated = {}
    check_page_masters(base)
    for index, code in enumerate(CODES):
        folder = os.path.join(base, "%d_INI_%s" % (index, code))
        os.makedirs(folder, exist_ok=True)
        files = {"KbIndexText.ini": kb_index_text(index, dumps)}
        if index > 1:
            missing = []
            files.update(kb_layouts(index, dumps, base, missing))
            if texts_for(code) is None:
                missing = [("KbIndexText.ini", "all texts")]
            if missing:
                untranslated[code] = missing
        elif index == 0:
            # The Chinese main layout files are kept by hand; the page layouts are generated.
            files.update(kb_page_layouts(index, base))
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
    mouse = os.path.join(root, "assets", "mouse", "lang")
    for folder, name, chinese in (("INI_CN", "language.ini", True), ("INI_EN", "language_en.ini", False)):
        os.makedirs(os.path.join(mouse, folder), exist_ok=True)
        with open(os.path.join(mouse, folder, name), "w", encoding="utf-8") as f:
            f.write(mouse_language(chinese))
    for code, missing in sorted(untranslated.items()):
        shown = sorted(set(missing))
        sys.stderr.write("make_texts: %s still in English: %s\n" % (
            code, "; ".join("%s '%s'" % item for item in shown)))


if __name__ == "__main__":
    main()
