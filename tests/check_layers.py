#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own.

The layers, lowest first: a file may include its own layer and the layers below it. A `ui/`
folder may also include `base/ui/`, but never another subsystem's `ui/`; only the top (app, cli)
puts the windows of every subsystem together. Nothing outside a `ui/` folder includes Qt.

Usage: check_layers.py SRC_DIR
"""
import pathlib
import re
import sys

# Rank of each layer; equal ranks are neighbours that must not include each other.
LAYERS = {
    "base": 0,
    "engine": 1,
    "catalogue": 2,
    "plot": 3,
    "reference": 4,
    "mail": 4,
    "network": 4,
    "app": 5,
    "cli": 6,
}
TOP = {"app", "cli"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
QT_HEADER = re.compile(r"^Q[A-Za-z]*$|^Qt[A-Za-z]+/")


def place(relative):
    """(layer, in a ui folder) of a path relative to src."""
    parts = relative.parts
    return parts[0], len(parts) > 2 and parts[1] == "ui"


def problems(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src)
        layer, in_ui = place(relative)
        if layer not in LAYERS:
            found.append(f"{relative}: folder '{layer}' is not a known layer")
            continue
        text = path.read_text(encoding="utf-8")
        for kind, name in (m.groups() for m in INCLUDE.finditer(text)):
            if kind == "<":
                if QT_HEADER.match(name) and not in_ui:
                    found.append(f"{relative}: Qt header <{name}> outside a ui/ folder")
                continue
            target = pathlib.PurePosixPath(name)
            target_layer, target_ui = place(target)
            if target_layer not in LAYERS:
                found.append(f"{relative}: includes \"{name}\" from outside the layers")
                continue
            if target_layer != layer and LAYERS[target_layer] >= LAYERS[layer]:
                found.append(f"{relative}: includes \"{name}\", a layer not below '{layer}'")
            if target_ui:
                if not in_ui and layer not in TOP:
                    found.append(f"{relative}: includes the window code \"{name}\"")
                elif target_layer not in (layer, "base") and layer not in TOP:
                    found.append(f"{relative}: includes another subsystem's ui/ \"{name}\"")
    return found


def main():
    src = pathlib.Path(sys.argv[1])
    found = problems(src)
    for line in found:
        print(line)
    if not found:
        print(f"layers respected in {src}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
