#!/usr/bin/env python3
"""Runs "caliperctl --simulate apply" over many generated settings files and all models and
compares its command trace with the reference model's.

usage: check_apply_trace.py CALIPERCTL TEMPLATE_CONFIG REFERENCE_SCRIPT
"""
import os
import random
import subprocess
import sys
import tempfile

CODES = list(range(0, 7)) + list(range(11, 17)) + list(range(19, 41)) + [256, 257, 513, 300, 3083, 77]


def settings(rng):
    buttons = rng.randint(1, 10)
    current = rng.randint(1, 5)
    lines = ["[PRODUCTNAME]", "PRODUCTNAME_EN=Test", "[KEYNUM]", "KeyNum=%d" % buttons, "[KEYMAP]"]
    numbers = rng.sample(range(1, 13), buttons)
    lines += ["K%d_MAP=%d" % (i + 1, n) for i, n in enumerate(numbers)]
    lines += ["[Init]", "CurConfig=%d" % current, "VER_SEL=1", "[Config%d]" % current]
    lines += ["K%d=%d" % (i, rng.choice(CODES)) for i in range(buttons)]
    lines += ["DPI_LEVEL=%d" % rng.randint(0, 3), "MACRO_MODE2=0"]
    for j in range(4):
        lines += ["DPI_E_SET%d=%d" % (j, rng.randint(0, 11)), "DPI_F_SET%d=%d" % (j, rng.randint(0, 16)),
                  "DPI_C_SET%d=%d" % (j, rng.randint(0, 5)), "DPI_SET_EN%d=%d" % (j, rng.randint(0, 1))]
    lines += ["LED_STATUS=%d" % rng.randint(0, 3), "DPI_SPEED=%d" % rng.randint(0, 11),
              "WHEEL_SPEED=%d" % rng.randint(1, 5), "USB_SPEED=%d" % rng.randint(0, 3),
              "FIRE_TIME=%d" % rng.choice([3, 8, 9, 16, 50, 64, 100, 255, 1000, 4095])]
    return "\n".join(lines) + "\n"


def run_case(caliperctl, reference, folder, text, model, level, length):
    config = os.path.join(folder, "config.ini")
    with open(config, "w") as f:
        f.write(text)
    reference_input = os.path.join(folder, "reference.ini")
    with open(reference_input, "w") as f:
        f.write(text)
    trace = os.path.join(folder, "trace.txt")
    simulate = "--simulate=model=%d,level=%d,feature-length=%d" % (model, level, length)
    subprocess.run([caliperctl, "--dir", folder, simulate, "--trace", trace, "apply"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(trace) as f:
        actual = [line.split(" ", 1)[1].strip() for line in f if line.strip()]
    answer = actual[0][2:].replace(" ", "")
    expected = subprocess.run([sys.executable, reference, reference_input, str(model), answer, str(length)],
                              check=True, capture_output=True, text=True).stdout.split("\n")
    return actual, [line for line in expected if line]


def main():
    caliperctl, template, reference = sys.argv[1:4]
    rng = random.Random(20240611)
    failures = 0
    cases = 0
    with tempfile.TemporaryDirectory() as folder:
        texts = [open(template, encoding="utf-8").read()] + [settings(rng) for _ in range(40)]
        for number, text in enumerate(texts):
            for model, level in [(0, 5), (1, 5), (2, 5), (0, 9), (1, 8)]:
                length = 8 if number % 3 else 12
                actual, expected = run_case(caliperctl, reference, folder, text, model, level, length)
                cases += 1
                if actual != expected:
                    failures += 1
                    print("MISMATCH settings %d model %d level %d length %d" % (number, model, level, length))
                    for a, e in zip(actual + [""] * len(expected), expected + [""] * len(actual)):
                        print(("   " if a == e else "!! ") + "caliperctl: %-40s reference: %s" % (a, e))
                    print(text)
                    if failures > 3:
                        return 1
    print("%d cases, %d mismatches" % (cases, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
