# English master texts of the keyboard and mouse language files. Every other language gives
# the same entries in the same order (see translations.py). Texts must not contain commas:
# a comma ends a field of the record.

# Keyboard UniqueName entries that the programs read, with their English text.
KB_UNIQUE = [
    (0, "Media Player"), (1, "Play/Pause"), (2, "Stop Media"), (3, "Next Track"),
    (4, "Previous Track"), (5, "Volume Up"), (6, "Volume Down"), (7, "Mute"),
    (8, "E-mail"), (9, "Calculator"), (10, "My Computer"), (11, "Browser Home"),
    (12, "Web Search"), (13, "Web Back"), (14, "Web Forward"), (15, "Web Stop"),
    (16, "Web Refresh"), (17, "Favourites"), (18, "Screenshot"), (19, "Lighting Mode"),
    (20, "Backlight On/Off"), (21, "Brightness Up"), (22, "Brightness Down"),
    (23, "Speed Up"), (24, "Speed Down"), (25, "Light Direction"), (26, "Light Direction"),
    (30, "Custom"), (31, "Static"), (32, "Breathing"), (33, "Reactive"), (34, "Wave"),
    (35, "Ripple"), (36, "Starlight"), (37, "Spectrum"), (38, "Single Key"), (39, "Rain"),
    (40, "Snake"), (41, "Fireworks"), (42, "Aurora"),
    (43, "No colour"), (44, "Colour "), (45, "Effect"), (46, "Colour"), (47, "Time"),
    (56, "New"), (57, "Import"), (58, "Export"), (59, "Factory reset"),
    (60, "Import from file"), (61, "Keyboard profile"), (62, "New group"), (63, "New macro"),
    (64, "Insert LED"), (65, "Insert before"), (66, "Insert after"),
    (67, "Insert pointer move"), (68, "Insert pause"), (69, "Change value"), (70, "Delete"),
    (74, "Left button"), (75, "Right button"), (76, "Middle button"),
    (77, "X- Y-"), (78, "X- Y+"), (79, "X+ Y-"), (80, "X+ Y+"),
    (83, "Show window"), (84, "Exit"), (85, "Rename"), (86, "Export to file"),
    (91, "New group"), (92, "New macro"), (93, "Delete group"), (94, "Reset all groups"),
    (95, "Rename"), (96, "Import group"), (97, "Export group"),
    (98, "Volume"), (99, "Brightness"), (100, "Lighting speed"), (101, "Page scroll"),
    (102, "Zoom"), (103, "Track skip"), (104, "Lighting mode"), (105, "Off"),
]

# Keyboard TipText entries (warning dialog messages).
KB_TIP = [
    (15, "This event type cannot be stored; only part of it was written."),
    (16, "This event type cannot be stored; it was written without its value."),
    (17, "The macro has an LED event but no LED block; the event was skipped."),
    (18, "Unknown LED zone; zone 0 is used."),
    (19, "LED area A is full; the remaining macros were not written."),
    (20, "The macro has an LED event but no block in area B; the event was skipped."),
    (21, "LED area B is full; the remaining macros were not written."),
    (22, "Keyboard memory is full; the remaining macros were not written."),
    (23, "No keyboard is connected."),
    (25, "A skin layout file is missing."),
    (26, "A skin layout file has a format error."),
    (27, "Stop the macro recording first."),
    (28, "There can be at most five profiles."),
    (29, "The last profile cannot be deleted."),
    (40, "There is no macro group to export."),
    (42, "A macro can hold at most 275 events."),
    (43, "A macro can hold at most 50 pointer moves."),
    (44, "A macro can hold at most 5 events of this kind."),
    (45, "A macro can hold at most 5 events of this kind."),
    (46, "A macro can hold at most 5 events of this kind."),
    (47, "A macro can hold at most 5 LED blocks in area A."),
    (48, "The LED block number is out of range."),
    (49, "A macro can hold at most 5 LED blocks in area B."),
    (51, "Keyboard not found: "),
    (52, "The keyboard did not answer"),
    (53, "The current profile number in the settings file is invalid."),
    (54, "The profile count in the settings file is invalid."),
    (56, "The macro group file was not found."),
    (58, " is already used."),
    (59, "The name must not be empty."),
    (79, "There is no macro group."),
    (81, "The limit has been reached."),
    (82, "This group is locked; recording is not possible."),
    (83, "This group is locked and cannot be changed."),
]

# Captions of the main window (skin_main.ini BUTTONPOS record: caption).
KB_MAIN_CAPTIONS = [
    (2, "APPLY"), (5, "KEYS"), (6, "MACROS"), (7, "LIGHTING"), (9, "FILE"),
    (12, "Profile"), (13, "Fn row"), (14, "Locks"), (15, "Indicator"),
    (16, "Point at a key to see its function and click it to assign another."),
    (24, "Win lock"), (25, "All keys"), (26, "Off"), (27, "On"),
]

# Key-function names that are not key labels (BUTTONPOS entry: text).
KB_KEY_FUNCTION_EXTRA = [(96, "Fn Switch")]

# Mouse language file.
MOUSE_UNIQUE = [
    (18, "Show window"), (19, "Exit"), (20, "Pointer speed"), (21, "Wheel speed"),
    (22, "Fire time"), (23, "New group"), (24, "New macro"),
    (37, "Left button"), (38, "Right button"), (39, "Middle button"),
    (40, "X+"), (41, "X-"), (42, "Y+"), (43, "Y-"),
]
MOUSE_TIP = [
    (1, "No mouse was found."),
    (20, " is already a macro of this group."),
    (21, "Another group already has this name."),
    (22, "The name must not be empty."),
    (23, "The name is too long (at most 19 characters)."),
    (24, "The limit has been reached."),
    (26, "Stop the macro recording first."),
    (27, " is already a group name."),
]

# Layout captions that every language shows as they stand (captions without letters, such as
# "+" or "1", are kept anyway). Every other caption of the 1_INI_EN layout files is translated.
LAYOUT_NEUTRAL_CAPTIONS = {"ES", "EN", "Fn+F1", "Alt+F4"}

# Captions of the lighting page, the macro page and the key settings dialog (layout file:
# [(BUTTONPOS record, caption)]). The rectangles live in the 1_INI_EN files, whose captions
# must equal these; translations_layouts.py gives every other language the same captions in
# the same order. Records whose text comes from the language's lists at run time have none.
KB_PAGE_CAPTIONS = {
    "skin_color.ini": [
        (14, "Single"), (15, "Multi"), (16, "Mode"), (17, "Reaction"), (18, "Brightness"),
        (19, "Speed"), (28, "Colours"), (29, "Selected colour"), (30, "Direction"),
        (31, "Lighting changes reach the keyboard when you press APPLY."), (45, "Symmetry"),
    ],
    "skin_mac.ini": [
        (0, "Macros"), (1, "New macro"), (2, "Delete macro"), (3, "Edit events"),
        (4, "Events"), (5, "Record"), (6, "While held"), (7, "Until pressed again"),
        (8, "Repeat count"), (9, "Playback"), (10, "Repeats"), (11, "LED block"),
        (13, "Right-click a list for more commands."),
    ],
    "skin_kbset.ini": [
        (1, "OK"), (2, "Cancel"), (3, "Key settings"), (4, "Function"), (5, "Default"),
        (6, "Key"), (7, "Macro"), (8, "Special"), (9, "Media"), (10, "Power"),
        (11, "Lighting"), (12, "Disable"),
    ],
}
