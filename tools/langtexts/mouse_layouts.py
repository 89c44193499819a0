#!/usr/bin/env python3
"""Writes the layout files of the mouse program in both interface languages:
assets/mouse/lang/INI_CN/<name>.ini and assets/mouse/lang/INI_EN/<name>_en.ini for skin_main,
skin_advance, skin_color, skin_mac, skin_keyset and LBWarning. Both languages share every
rectangle; only the captions differ.

Usage: mouse_layouts.py REPO_ROOT
"""
import os
import sys

# The main window is 960 x 600 pixels: a title bar (language, minimise, hide), the page tabs,
# the page area on the left (x 24-776, y 124-530), the shared column on the right (profiles,
# import, export, reset, save) and the discard and apply buttons at the bottom.
WINDOW = (960, 600)

# Record: (key, label, x, y, width, height, Chinese caption, English caption).
MAIN = [
    (0, "save", 800, 470, 136, 36, "保存", "Save"),
    (2, "discard", 640, 548, 136, 36, "放弃更改", "Discard"),
    (3, "apply", 800, 548, 136, 36, "应用", "APPLY"),
    (4, "profile1", 800, 128, 136, 36, "配置 1", "Profile 1"),
    (5, "profile2", 800, 172, 136, 36, "配置 2", "Profile 2"),
    (6, "profile3", 800, 216, 136, 36, "配置 3", "Profile 3"),
    (7, "profile4", 800, 260, 136, 36, "配置 4", "Profile 4"),
    (9, "tab buttons", 40, 72, 150, 36, "按键设置", "BUTTONS"),
    (10, "tab advanced", 196, 72, 150, 36, "高级设置", "ADVANCED"),
    (11, "tab macros", 352, 72, 150, 36, "宏设置", "MACROS"),
    (12, "tab lighting", 508, 72, 150, 36, "灯光设置", "LIGHTING"),
    (13, "minimise", 856, 14, 36, 30, "", ""),
    (14, "hide", 900, 14, 36, 30, "", ""),
    (15, "import", 800, 330, 136, 34, "导入", "Import"),
    (16, "export", 800, 372, 136, 34, "导出", "Export"),
    (17, "reset", 800, 414, 136, 34, "恢复默认", "Factory reset"),
    (18, "chinese", 716, 18, 56, 26, "中文", "中文"),
    (19, "english", 776, 18, 64, 26, "English", "English"),
    (20, "website", 24, 552, 120, 28, "官方网站", "Website"),
]
# Buttons 1-10 of the mouse: the function label (25+i, the program draws the function name in
# it) and the numbered marker beside the mouse picture (35+i), five on each side.
for i in range(10):
    left = i < 5
    y = 150 + 72 * (i % 5)
    MAIN.append((25 + i, "button %d function" % (i + 1), 40 if left else 536, y, 220, 32, "", ""))
    MAIN.append((35 + i, "button %d marker" % (i + 1), 268 if left else 496, y, 32, 32,
                 str(i + 1), str(i + 1)))

# Advanced page. Records 0, 3 and 6 place the labels the program takes from the language file
# (pointer speed, wheel speed, fire time), 2, 5, 8 the values, 19-22 the DPI of levels 1-4 and
# 23, 24 the numbers at both ends of the DPI slider; record 29 is the slider's track and 30 the
# area that takes the pointer.
ADVANCE = [
    (0, "pointer speed label", 40, 136, 240, 24, "", ""),
    (1, "pointer speed slider", 40, 166, 600, 16, "", ""),
    (2, "pointer speed value", 660, 160, 80, 28, "", ""),
    (3, "wheel speed label", 40, 198, 240, 24, "", ""),
    (4, "wheel speed slider", 40, 228, 600, 16, "", ""),
    (5, "wheel speed value", 660, 222, 80, 28, "", ""),
    (6, "fire time label", 40, 260, 240, 24, "", ""),
    (7, "fire time slider", 40, 290, 380, 16, "", ""),
    (8, "fire time value", 436, 284, 96, 28, "", ""),
    (9, "dpi levels title", 40, 330, 300, 24, "DPI 档位", "DPI levels"),
    (14, "dpi slider title", 40, 424, 300, 24, "当前档位的 DPI", "DPI of the current level"),
    (23, "dpi slider start", 40, 484, 60, 20, "", ""),
    (24, "dpi slider end", 580, 484, 60, 20, "", ""),
    (29, "dpi slider track", 40, 462, 600, 12, "", ""),
    (30, "dpi slider", 36, 452, 608, 32, "", ""),
    (31, "fire time plus", 584, 284, 28, 28, "+", "+"),
    (32, "fire time minus", 548, 284, 28, 28, "-", "-"),
]
for k in range(4):
    x = 40 + 184 * k
    ADVANCE.append((10 + k, "level %d switch" % (k + 1), x, 364, 40, 24, "", ""))
    ADVANCE.append((15 + k, "level %d select" % (k + 1), x + 46, 360, 120, 32,
                    "档位 %d" % (k + 1), "Level %d" % (k + 1)))
    ADVANCE.append((19 + k, "level %d dpi" % (k + 1), x + 46, 394, 120, 24, "", ""))

# Lighting page: modes 0-3 of the DPI indicator light (records 1-4) and the preview (5).
COLOR = [
    (0, "title", 40, 140, 300, 24, "指示灯模式", "Indicator light mode"),
    (1, "mode 0", 40, 180, 240, 40, "慢速循环", "Slow cycle"),
    (2, "mode 1", 40, 232, 240, 40, "快速循环", "Fast cycle"),
    (3, "mode 2", 40, 284, 240, 40, "常亮", "Steady"),
    (4, "mode 3", 40, 336, 240, 40, "关闭", "Off"),
    (5, "preview", 380, 170, 320, 300, "", ""),
    (6, "preview note", 340, 484, 400, 24, "预览显示最近一次应用的模式", "The preview shows the mode last applied"),
]

# Macro page: the group-and-macro list and the event list are display areas 1 and 2, the
# repeat count field is the edit box.
MAC = [
    (0, "list title", 40, 130, 300, 22, "宏组与宏", "Groups and macros"),
    (1, "events title", 360, 130, 260, 22, "事件", "Events"),
    (2, "record", 640, 156, 136, 36, "开始/停止录制", "Record"),
    (3, "event menu", 640, 200, 136, 36, "插入事件", "Insert event"),
    (4, "repeat count mode", 640, 300, 136, 32, "重复指定次数", "Repeat count"),
    (5, "repeat while held", 640, 340, 136, 32, "按住时重复", "Repeat while held"),
    (6, "repeat title", 640, 248, 136, 22, "重复次数", "Repeat"),
]
MAC_RECTS = {
    "EDIT": [(1, "repeat field", 640, 272, 100, 24)],
    "MACRODISPLAY": [(1, "groups and macros", 40, 156, 300, 360),
                     (2, "events", 360, 156, 260, 360)],
}

# Key capture dialog (600 x 360): the prompt, confirm (1), cancel (2) and the captured key's
# name (3, drawn by the program).
KEYSET = [
    (0, "prompt", 40, 60, 520, 40, "请按下要使用的按键", "Press the key to use"),
    (1, "confirm", 170, 270, 120, 40, "确定", "OK"),
    (2, "cancel", 310, 270, 120, 40, "取消", "Cancel"),
    (3, "key name", 150, 140, 300, 60, "", ""),
]

# Warning dialog (400 x 200): the mouse program draws the three captions; the message is the
# question asked before the only left-click button gets another function.
WARNING = [
    (0, "confirm", 86, 132, 104, 40, "确定", "OK"),
    (1, "cancel", 210, 132, 104, 40, "取消", "Cancel"),
    (2, "message", 24, 44, 352, 72, "至少要有一个按键保留左键功能。仍要更改吗？",
     "At least one button must keep the left click. Change it anyway?"),
]

# Names of the button functions by function code (FUN_STRING 1-54): device functions 1-6 and
# 11-16, media keys 21-30, the built-in shortcuts 31-38, macro groups 41-50; codes without a
# function read "No function".
FUNCTIONS = {
    1: ("左键", "Left click"), 2: ("右键", "Right click"), 3: ("中键", "Middle click"),
    4: ("后退", "Back"), 5: ("前进", "Forward"), 6: ("DPI 切换", "DPI switch"),
    11: ("连发键", "Rapid fire"), 12: ("双击", "Double click"), 13: ("三击", "Triple click"),
    14: ("回报率切换", "Report rate"), 15: ("DPI 加", "DPI up"), 16: ("DPI 减", "DPI down"),
    21: ("浏览器主页", "Browser home"), 22: ("媒体播放器", "Media player"),
    23: ("电子邮件", "E-mail"), 24: ("音量加", "Volume up"), 25: ("音量减", "Volume down"),
    26: ("上一曲", "Previous track"), 27: ("下一曲", "Next track"), 28: ("静音", "Mute"),
    29: ("播放/暂停", "Play/Pause"), 30: ("计算器", "Calculator"),
    31: ("复制", "Copy"), 32: ("粘贴", "Paste"), 33: ("全选", "Select all"),
    34: ("撤销", "Undo"), 35: ("查找", "Find"), 36: ("关闭窗口", "Close window"),
    37: ("我的电脑", "My computer"), 38: ("锁定电脑", "Lock computer"),
    39: ("禁用", "Disabled"), 40: ("命令提示符", "Command prompt"),
}
for g in range(1, 11):
    FUNCTIONS[40 + g] = ("宏组 %d" % g, "Macro group %d" % g)
NO_FUNCTION = ("无功能", "No function")


def layout_lines(records, english):
    lines = []
    for key, label, x, y, w, h, chinese, english_caption in sorted(records):
        caption = english_caption if english else chinese
        lines.append("%d=%s,%d,%d,%d,%d,%s," % (key, label, x, y, w, h, caption))
    return lines


def rect_lines(records):
    return ["%d=%s,%d,%d,%d,%d," % record for record in records]


def document(comment, sections, size):
    lines = ["; " + line for line in comment]
    for name, body in sections:
        lines.append("[%s]" % name)
        lines.extend(body)
        lines.append("")
    lines += ["; Size of the pictures of this window, read by the picture generator only.",
              "[PICTURE]", "size=%d,%d" % size]
    return "\n".join(lines) + "\n"


def files(english):
    record = ["Layout records: label, x, y, width, height, caption (each field ends with a comma)."]
    functions = []
    for code in range(1, 55):
        names = FUNCTIONS.get(code, NO_FUNCTION)
        functions.append("%d=%s," % (code, names[1] if english else names[0]))
    return {
        "skin_main.ini": document(
            ["Main window: shared controls 0-20 (0 save, 2 discard, 3 apply, 4-7 profiles,",
             "9-12 page tabs, 13 minimise, 14 hide, 15 import, 16 export, 17 reset, 18-19",
             "language, 20 web page), 25-34 button function labels, 35-44 button markers."] +
            record + ["FUN_STRING: name of each button function, by function code."],
            [("BUTTONPOS", layout_lines(MAIN, english)), ("FUN_STRING", functions)], WINDOW),
        "skin_advance.ini": document(
            ["Advanced page: speeds, fire time and DPI levels."] + record,
            [("BUTTONPOS", layout_lines(ADVANCE, english))], WINDOW),
        "skin_color.ini": document(
            ["Lighting page: modes of the DPI indicator light and the preview."] + record,
            [("BUTTONPOS", layout_lines(COLOR, english))], WINDOW),
        "skin_mac.ini": document(
            ["Macro page. EDIT 1: repeat count field; MACRODISPLAY 1, 2: group and event lists."]
            + record,
            [("BUTTONPOS", layout_lines(MAC, english))] +
            [(name, rect_lines(rects)) for name, rects in MAC_RECTS.items()], WINDOW),
        "skin_keyset.ini": document(
            ["Key capture dialog: 0 prompt, 1 confirm, 2 cancel, 3 captured key."] + record,
            [("BUTTONPOS", layout_lines(KEYSET, english))], (600, 360)),
        "LBWarning.ini": document(
            ["Warning box: 0 confirm button, 1 cancel button, 2 message area."] + record,
            [("BUTTONPOS", layout_lines(WARNING, english))], (400, 200)),
    }


def check(text):
    for line in text.splitlines():
        if line and line[0].isdigit():
            value = line.split("=", 1)[1]
            assert value.endswith(",") and value.count(",") <= 6, line
            assert len(value.encode("utf-16-le")) // 2 <= 99, line


def main():
    root = sys.argv[1]
    for folder, english in (("INI_CN", False), ("INI_EN", True)):
        path = os.path.join(root, "assets", "mouse", "lang", folder)
        os.makedirs(path, exist_ok=True)
        for name, text in files(english).items():
            check(text)
            if english:
                name = name.replace(".ini", "_en.ini")
            with open(os.path.join(path, name), "w", encoding="utf-8") as f:
                f.write(text)


if __name__ == "__main__":
    main()
