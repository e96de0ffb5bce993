#!/usr/bin/python3
"""Writes the lists of the manuals and manual pages from the program's own tables.

    make_docs.py TABLES SOURCE          rewrites the marked lists of the documents under SOURCE
    make_docs.py --check TABLES SOURCE  changes nothing; fails when a list is not what the
                                        program's tables make of it, or when a document misses
                                        a formula, family, command or option the program has

TABLES is the built varenzo-doc-tables, run once in each language. A marked list stands between
<!-- begin NAME --> and <!-- end NAME --> in a manual, between the lines .\\" begin NAME and
.\\" end NAME in a manual page; the text around it is written by hand.
"""
import html
import os
import re
import subprocess
import sys

DOCUMENTS = {
    # file: its language, and what it must name besides its lists
    "data/manuale.html": ("it", {"formulas", "families", "commands", "options"}),
    "data/manuale_en.html": ("en", {"formulas", "families", "commands", "options"}),
    "packaging/varenzo-calc.1": ("en", {"formulas", "families", "commands", "options"}),
    "packaging/varenzo-calc-plot.1": ("en", {"formulas", "families"}),
    "packaging/varenzo.1": ("en", {"formulas"}),
}

WORDS = {
    "it": {
        "or": "o",
        "and": "e",
        "from_to": "da {} a {}",
        "none": "nessuno",
        "formula_head": ("formula", "nome in <code>--formula</code> e nel batch",
                         "coefficiente", "valori accettati"),
        "family_head": ("<code>--section</code>", "codici", "data sul posto",
                        "nel batch"),
    },
    "en": {
        "or": "or",
        "and": "and",
        "from_to": "from {} to {}",
        "none": "none",
        "formula_head": ("formula", "name in <code>--formula</code> and in a batch",
                         "coefficient", "values taken"),
        "family_head": ("<code>--section</code>", "codes", "given on the spot",
                        "in a batch"),
    },
}


def read_tables(tool, language):
    env = dict(os.environ, VARENZO_LANG=language)
    out = subprocess.run([tool], env=env, check=True, capture_output=True, text=True).stdout
    tables = {"formula": [], "family": [], "command": [], "option": [], "range": {}, "usage": []}
    for line in out.split("\n")[:-1]:
        kind, *fields = line.split("\t")
        if kind == "range":
            tables["range"][fields[0]] = fields[1:]
        elif kind == "usage":
            tables["usage"].append(fields[0] if fields else "")
        else:
            tables[kind].append(fields)
    return tables


def power_of_ten(text, markup, language="en"):
    """A number of the tables as the document writes it: 1e-07 as 1·10⁻⁷ (HTML) or 1e\\-7 (man),
    0.0001 as 0.0001 (0,0001 in an Italian manual)."""
    value = float(text)
    if value != 0 and (abs(value) < 0.00001 or abs(value) >= 100000):
        mantissa, exponent = f"{value:e}".split("e")
        mantissa = mantissa.rstrip("0").rstrip(".")
        exponent = int(exponent)
        if markup == "html":
            sign = "−" if exponent < 0 else ""
            head = "" if mantissa == "1" else mantissa + "·"
            return f"{head}10<sup>{sign}{abs(exponent)}</sup>"
        return f"{mantissa}e{exponent}".replace("-", "\\-")
    plain = f"{value:.10f}".rstrip("0").rstrip(".")
    return plain.replace(".", ",") if language == "it" and markup == "html" else plain


def listed(items, words):
    """a, b, c or d"""
    return items[0] if len(items) == 1 else ", ".join(items[:-1]) + f" {words['or']} " + items[-1]


def synopsis_lines(tables, commands=None):
    """The usage's synopsis, F and SECTION lines, without "usage: "; only the lines of
    `commands` (with their continued lines) when given."""
    lines = []
    keep, synopsis = True, True
    for line in tables["usage"]:
        if line.startswith("Units as"):
            break
        synopsis = synopsis and line.startswith(("usage: ", "       "))
        text = line[len("usage: "):] if synopsis else line
        match = re.match(r"varenzo-calc ([^ ]+)", text)
        if match:
            keep = commands is None or bool(set(match.group(1).split("|")) & set(commands))
        elif not synopsis:
            keep = True  # F and SECTION
        if keep:
            lines.append(text.rstrip())
    return lines


def html_lists(tables, language):
    w = WORDS[language]
    items = [f[0] for f in tables["formula"]]
    formula_rows = []
    for item, name, label, low, high in tables["formula"]:
        taken = w["from_to"].format(power_of_ten(low, "html", language),
                                    power_of_ten(high, "html", language)) if low else w["none"]
        formula_rows.append(f"<tr><td>{html.escape(name)}</td><td><code>{item}</code></td>"
                            f"<td>{html.escape(label)}</td><td>{taken}</td></tr>")
    family_rows = []
    for name, form, codes in tables["family"]:
        spot = f"<code>--{form}</code>" if form else "—"
        batch = f"<code>{form}:…</code>" if form else "—"
        family_rows.append(f"<tr><td><code>{name}:CODE</code></td><td>1–{codes}</td>"
                           f"<td>{spot}</td><td>{batch}</td></tr>")

    def head(cells):
        return "<tr>" + "".join(f"<th>{c}</th>" for c in cells) + "</tr>"

    slope = tables["range"]["slope"]
    temperature = tables["range"]["temperature"]
    return {
        "formula-names": listed([f"<code>{i}</code>" for i in items], w),
        "formula-table": "\n".join(['<table border="1" cellspacing="0">', head(w["formula_head"])]
                                   + formula_rows + ["</table>"]),
        "family-table": "\n".join(['<table border="1" cellspacing="0">', head(w["family_head"])]
                                  + family_rows + ["</table>"]),
        "synopsis": "<pre>\n" + "\n".join(html.escape(l) for l in synopsis_lines(tables))
                    + "\n</pre>",
        "slope-range": f"J = {power_of_ten(slope[0], 'html')} {w['and']} J = "
                       f"{power_of_ten(slope[1], 'html')}",
        "flow-high": power_of_ten(tables["range"]["flow"][1], "html") + " m³/s",
        "temperature-range": w["from_to"].format(temperature[0], temperature[1]) + " °C",
    }


def man_escape(text):
    text = text.replace("\\", "\\\\").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def man_lists(tables):
    w = WORDS["en"]
    items = [f[0] for f in tables["formula"]]
    formula_list = []
    for item, name, label, low, high in tables["formula"]:
        taken = ", " + w["from_to"].format(power_of_ten(low, "man"), power_of_ten(high, "man")) \
            if low else ""
        formula_list += [".TP", f".B {item}", man_escape(f"{name}: {label}{taken}.")]
    names = " ".join(f'{item} ", "' for item in items[:-2])
    temperature = tables["range"]["temperature"]

    def block(lines):
        return "\n".join([".nf"] + [man_escape(l) for l in lines] + [".fi"])

    return {
        # a sentence's end: the roman full stop after the last name in bold
        "formula-names": f'.BR {names} {items[-2]} " or " {items[-1]} .',
        "formula-list": "\n".join(formula_list),
        "synopsis": block(synopsis_lines(tables)),
        "synopsis-plot": block(synopsis_lines(tables, ["plot", "report", "profile"])),
        "temperature-range": f"{temperature[0]} to {temperature[1]} \\(deC",
    }


def regions(text, markup):
    """(name, start, end) of each marked list: the text between its two marks."""
    if markup == "html":
        pattern = re.compile(r"<!-- begin ([a-z-]+) -->(.*?)<!-- end \1 -->", re.S)
    else:
        pattern = re.compile(r'^\.\\" begin ([a-z-]+)\n(.*?)^\.\\" end \1$', re.S | re.M)
    return [(m.group(1), m.start(2), m.end(2)) for m in pattern.finditer(text)]


def rewritten(text, markup, lists):
    out, at = [], 0
    for name, start, end in regions(text, markup):
        if name not in lists:
            raise SystemExit(f"no list is called {name}")
        out.append(text[at:start])
        out.append(lists[name] + ("\n" if markup == "man" else ""))
        at = end
    return "".join(out) + text[at:]


def by_hand(text, markup):
    """The text written by hand: the document without its marked lists."""
    out, at = [], 0
    for _, start, end in regions(text, markup):
        out.append(text[at:start])
        at = end
    return "".join(out) + text[at:]


def missing(text, markup, tables, kinds):
    """What the document fails to name, each as "KIND NAME"."""
    plain = text if markup == "html" else text.replace("\\-", "-").replace("\\&", "")
    hand = by_hand(text, markup)
    found = []
    if "formulas" in kinds:
        found += [f"formula {f[0]}" for f in tables["formula"]
                  if not re.search(rf"\b{re.escape(f[0])}\b", plain)]
    if "families" in kinds:
        found += [f"family {f[0]}" for f in tables["family"]
                  if not re.search(rf"\b{f[0]}\b", plain)]
    if "commands" in kinds:
        # each command described by hand: a cell of the manual's table of commands, an entry
        # of the manual page's COMMANDS
        for (command,) in tables["command"]:
            if markup == "html":
                named = re.search(rf"<td><code>{command}\b", hand) or \
                    re.search(rf"<td><code>[a-z]+</code>, (<code>[a-z]+</code>, )*<code>{command}"
                              r"</code>", hand)
            else:
                section = hand[hand.find(".SH COMMANDS"):]
                named = re.search(rf'^\.TP\n\.BR? ([a-z\\-]+ ", " )*{command}\b', section, re.M)
            if not named:
                found.append(f"command {command}")
    if "options" in kinds:
        def written(option):
            return option.replace("-", "\\-") if markup == "man" else option
        found += [f"option {o}" for (o,) in tables["option"]
                  if not re.search(re.escape(written(o)) + r"(?![a-z\\-])", hand)]
    return found


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 2:
        raise SystemExit(__doc__)
    tool, source = argv
    tables = {language: read_tables(tool, language) for language in WORDS}
    faults = []
    for name, (language, kinds) in DOCUMENTS.items():
        path = os.path.join(source, name)
        markup = "html" if name.endswith(".html") else "man"
        lists = html_lists(tables[language], language) if markup == "html" \
            else man_lists(tables[language])
        with open(path, encoding="utf-8") as f:
            text = f.read()
        new = rewritten(text, markup, lists)
        if check:
            if new != text:
                faults.append(f"{name}: its lists are not the program's tables (make docs)")
            faults += [f"{name}: names no {what}"
                       for what in missing(new, markup, tables[language], kinds)]
        elif new != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new)
            print(f"wrote {name}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
