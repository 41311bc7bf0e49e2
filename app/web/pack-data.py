#!/usr/bin/env python3
"""Writes the browser build's data folder: the levels and settings without the whitespace that
people read them by, and the fonts cut down to the characters the game can show.

usage: pack-data.py SOURCE_DIR FONT_DIR OUT_DIR
"""
import json
import os
import shutil
import subprocess
import sys

# Latin text with its punctuation, currency and arrows: the game's texts and anything a remote text
# or a store price may hold in English or another Latin-script language.
UNICODES = "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD"
FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]


def compact(src, dst):
    try:
        with open(src, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"pack-data: {src}: {e}")
    with open(dst, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"), ensure_ascii=False)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    source, font_dir, out = sys.argv[1:]
    shutil.rmtree(out, ignore_errors=True)
    levels = os.path.join(source, "levels")
    for root, _, files in os.walk(levels):
        target = os.path.join(out, "levels", os.path.relpath(root, levels))
        os.makedirs(target, exist_ok=True)
        for name in files:
            if name.endswith(".json"):
                compact(os.path.join(root, name), os.path.join(target, name))
    compact(os.path.join(source, "settings.json"), os.path.join(out, "settings.json"))
    os.makedirs(os.path.join(out, "fonts"))
    for name in FONTS:
        subprocess.run(["pyftsubset", os.path.join(font_dir, name), "--unicodes=" + UNICODES,
                        "--layout-features=kern", "--no-hinting", "--output-file=" + os.path.join(out, "fonts", name)],
                       check=True, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
