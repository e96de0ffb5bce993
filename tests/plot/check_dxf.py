"""Reads a DXF drawing with ezdxf, an independent reader, and tells what it holds.

Usage: check_dxf.py FILE. Prints, one fact a line, tab-separated:
  count TYPE N          entities of each type in the model space
  audit ERRORS FIXES    what ezdxf's audit found and mended
  handle H              each entity's handle, in file order
  line X1 Y1 X2 Y2      each LINE
  text X Y TEXT         each TEXT (insertion point and string, escapes decoded)
  circle X Y R          each CIRCLE
"""
import collections
import sys

import ezdxf


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    entities = list(doc.modelspace())
    for kind, n in sorted(collections.Counter(e.dxftype() for e in entities).items()):
        print(f"count\t{kind}\t{n}")
    print(f"audit\t{len(auditor.errors)}\t{len(auditor.fixes)}")
    for e in entities:
        print(f"handle\t{e.dxf.handle}")
        if e.dxftype() == "LINE":
            print(f"line\t{e.dxf.start.x}\t{e.dxf.start.y}\t{e.dxf.end.x}\t{e.dxf.end.y}")
        elif e.dxftype() == "TEXT":
            # As a reader shows it: the \U+XXXX escapes decoded.
            text = ezdxf.decode_dxf_unicode(e.dxf.text)
            print(f"text\t{e.dxf.insert.x}\t{e.dxf.insert.y}\t{text}")
        elif e.dxftype() == "CIRCLE":
            print(f"circle\t{e.dxf.center.x}\t{e.dxf.center.y}\t{e.dxf.radius}")


if __name__ == "__main__":
    main(sys.argv[1])
