#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page's fonts: Liberation Sans (the face the desktop window's "MS Sans Serif" and "Arial"
# come out in) in its three styles, cut down to the characters the program writes, as WOFF2
# without hinting, and the vertical metrics the board's text cells are measured with.
#   fonts.py SOURCE_DIR FONT_DIR OUT_DIR
# writes OUT_DIR/{regular,bold,italic}.woff2 and OUT_DIR/metrics.json.
import json
import os
import pathlib
import subprocess
import sys

from fontTools.ttLib import TTFont

STYLES = {"regular": "Regular", "bold": "Bold", "italic": "Italic"}
# Whatever a user types is shown in the page's fallback fonts where the subset has no glyph.
RANGES = ["U+0020-007E", "U+00A0-00FF", "U+0400-045F", "U+2010-2026", "U+2116", "U+2248",
          "U+03C6", "U+FFFD"]


def characters_in_sources(root):
    """Every non-ASCII character in the program's texts: the core's and the page's."""
    found = set()
    for folder in ("src", "web"):
        for path in pathlib.Path(root, folder).rglob("*"):
            if path.suffix not in {".h", ".cpp", ".js", ".html", ".css"}:
                continue
            found.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return found


def main(source, fonts, out):
    os.makedirs(out, exist_ok=True)
    unicodes = RANGES + ["U+%04X" % ord(c) for c in sorted(characters_in_sources(source))]
    metrics = {}
    for key, style in STYLES.items():
        font = os.path.join(fonts, "LiberationSans-%s.ttf" % style)
        subprocess.run([sys.executable, "-m", "fontTools.subset", font,
                        "--unicodes=" + ",".join(unicodes), "--flavor=woff2", "--no-hinting",
                        "--name-IDs=*", "--name-languages=*",
                        "--output-file=" + os.path.join(out, key + ".woff2")],
                       check=True, stderr=subprocess.DEVNULL)
        ttf = TTFont(font)
        metrics[key] = {"unitsPerEm": ttf["head"].unitsPerEm, "ascender": ttf["hhea"].ascent,
                        "descender": -ttf["hhea"].descent}
    with open(os.path.join(out, "metrics.json"), "w", encoding="utf-8") as f:
        json.dump(metrics, f)


if __name__ == "__main__":
    main(*sys.argv[1:4])
