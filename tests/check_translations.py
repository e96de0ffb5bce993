#!/usr/bin/env python3
"""Fails when a window text lacks its English, or its English lost the keyboard letter.

lupdate reads the windows' tr() texts again into a copy of the translation file, as
`ninja update_translations` would; every text must then have a finished translation, and one
whose Italian has a keyboard letter ("&Calcolo") must have one too.

Usage: check_translations.py LUPDATE TS_FILE SRC_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def mnemonic(text):
    return "&" in text.replace("&&", "")


def problems(ts):
    found = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            if translation is None or translation.get("type") or not translation.text:
                found.append(f"{name}: '{source}' has no English")
            elif mnemonic(source) != mnemonic(translation.text):
                found.append(f"{name}: '{source}' / '{translation.text}': keyboard letter")
    return found


def main(lupdate, ts_file, src):
    src = pathlib.Path(src)
    sources = sorted(str(p) for p in src.glob("*/ui/*") if p.suffix in (".cpp", ".h"))
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / pathlib.Path(ts_file).name
        shutil.copy(ts_file, copy)
        subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete", "-I", str(src),
                        *sources, "-ts", str(copy)], check=True)
        found = problems(copy)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
