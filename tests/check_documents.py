#!/usr/bin/python3
"""The manuals and manual pages name every formula, family, command and option the program
has, and their marked lists are the program's tables: tools/make_docs.py --check passes on the
source tree, and fails, naming the fault, on copies from which one thing was taken away.

    check_documents.py TABLES SOURCE
"""
import os
import shutil
import subprocess
import sys
import tempfile


def check(tool, source):
    run = subprocess.run([sys.executable, os.path.join(source, "tools", "make_docs.py"),
                          "--check", tool, source], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main(tool, source):
    failures = []
    status, output = check(tool, source)
    if status != 0:
        failures.append("the documents of the tree:\n" + output)

    # file, the text taken away (its first occurrence), what the check must say
    cases = [
        # a command without its row in the manual's table of commands
        ("data/manuale_en.html", "<tr><td><code>demo</code></td>",
         "data/manuale_en.html: names no command demo"),
        # a command without its entry under COMMANDS
        ("packaging/varenzo-calc.1", ".TP\n.B coef\n", "packaging/varenzo-calc.1: names no command coef"),
        # an option written nowhere by hand
        ("data/manuale.html", "[--max-velocity V]", "data/manuale.html: names no option --max-velocity"),
        # a list that is no longer the program's: a formula gone from it
        ("data/manuale.html", "<tr><td>Kutter</td>",
         "data/manuale.html: its lists are not the program's tables"),
        ("packaging/varenzo.1", ".BR manning", "packaging/varenzo.1: its lists are not the program's tables"),
    ]
    for name, taken, expected in cases:
        with tempfile.TemporaryDirectory() as copy:
            for folder in ("data", "packaging", "tools"):
                shutil.copytree(os.path.join(source, folder), os.path.join(copy, folder))
            path = os.path.join(copy, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if taken not in text:
                failures.append(f"{name} does not hold {taken!r}")
                continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(taken, "", 1))
            status, output = check(tool, copy)
            if status == 0 or expected not in output:
                failures.append(f"without {taken!r} in {name} the check said ({status}):\n{output}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
