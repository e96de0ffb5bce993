#!/usr/bin/env python3
"""Writes data/bazin.rtf and data/manning.rtf, the roughness tables the coefficient viewer shows.

The documents are Windows-1252 RTF with their accents as \\'hh escapes, Courier New 10 points
so they read well in the viewer's pane, one two-column table per group of materials.
Run it from anywhere: python3 tools/make_reference_docs.py
"""
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "data"

# Right edges of the two columns, in twips: about 4.9 inches in all.
COLUMNS = (5300, 7100)


def escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                byte = ch.encode("cp1252")
                out.append("\\'%02x" % byte[0])
            except UnicodeEncodeError:
                # Not in the code page: Unicode with a '?' for readers without \u.
                code = ord(ch)
                out.append("\\u%d?" % (code - 65536 if code > 32767 else code))
    return "".join(out)


def paragraph(text, size=20, bold=False, italic=False):
    fmt = "\\fs%d" % size + ("\\b" if bold else "") + ("\\i" if italic else "")
    return "\\pard\\plain\\f0%s %s\\par\n" % (fmt, escape(text))


def row(left, right, header=False):
    borders = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10" \
              "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
    cells = "".join("%s\\cellx%d" % (borders, edge) for edge in COLUMNS)
    fmt = "\\fs20\\b" if header else "\\fs20"
    body = "".join("\\pard\\intbl\\plain\\f0%s %s\\cell\n" % (fmt, escape(text))
                   for text in (left, right))
    return "\\trowd\\trgaph70\\trleft0%s\n%s\\row\n" % (cells, body)


def table(value_heading, rows):
    return row("Materiale / Descrizione", value_heading, header=True) + "".join(
        row(left, right) for left, right in rows)


def document(title, blocks):
    head = ("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040\n"
            "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\n"
            "{\\info{\\title %s}{\\author Varenzo}}\n"
            "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"
            % escape(title))
    return head + "".join(blocks) + "}\n"


def write(name, text):
    # RTF is 7-bit: every accent above is already an escape.
    (DATA / name).write_bytes(text.replace("\n", "\r\n").encode("ascii"))


BAZIN_CLASSIC = [
    ("Pareti molto lisce (legno piallato, intonaco di cemento lisciato)", "0.06"),
    ("Pareti lisce (tavole, mattoni, pietra da taglio)", "0.16"),
    ("Muratura di pietrame", "0.46"),
    ("Canali in terra molto regolari, pareti di natura mista", "0.85"),
    ("Canali in terra in condizioni ordinarie", "1.30"),
    ("Canali in terra con ciottoli o vegetazione sul fondo e sulle sponde", "1.75"),
]

BAZIN_SEWERS = [
    ("Tubi in PVC o polietilene", "0.06 \u00f7 0.10"),
    ("Tubi in gres ceramico", "0.10 \u00f7 0.16"),
    ("Tubi in ghisa o acciaio, nuovi", "0.10 \u00f7 0.16"),
    ("Tubi in calcestruzzo, nuovi", "0.16 \u00f7 0.23"),
    ("Condotti in muratura di mattoni", "0.16 \u00f7 0.30"),
    ("Tubi in ghisa o acciaio, incrostati", "0.23 \u00f7 0.36"),
    ("Tubi in calcestruzzo in esercizio, con depositi", "0.30 \u00f7 0.46"),
]

MANNING_PIPES = [
    ("PVC, polietilene (PE, PEAD)", "0.008 \u00f7 0.010"),
    ("Vetroresina (PRFV)", "0.009 \u00f7 0.011"),
    ("Acciaio saldato", "0.010 \u00f7 0.014"),
    ("Gres ceramico", "0.011 \u00f7 0.015"),
    ("Tubi in calcestruzzo", "0.012 \u00f7 0.014"),
    ("Ghisa, ghisa sferoidale", "0.012 \u00f7 0.015"),
    ("Muratura di mattoni", "0.013 \u00f7 0.017"),
]

MANNING_CHANNELS = [
    ("Canali rivestiti in calcestruzzo lisciato", "0.011 \u00f7 0.015"),
    ("Muratura di pietrame", "0.017 \u00f7 0.030"),
    ("Canali in terra, puliti e rettilinei", "0.018 \u00f7 0.025"),
    ("Canali in terra con ghiaia o vegetazione", "0.025 \u00f7 0.035"),
    ("Canali scavati in roccia", "0.025 \u00f7 0.040"),
    ("Corsi d'acqua naturali", "0.030 \u00f7 0.070"),
    ("Corsi d'acqua con fitta vegetazione", "0.075 \u00f7 0.150"),
]

HOW_TO_TYPE = ("Il valore scelto si scrive nel campo \u00abvalore\u00bb con il punto "
               "decimale (per esempio %s) e si conferma con USCITA.")


def reference_document(title, formula, sections, note, example, sources):
    """The title, the formula with its symbols, one table a section, the notes."""
    blocks = [paragraph(title, size=24, bold=True), paragraph("")]
    blocks += [paragraph(line) for line in formula] + [paragraph("")]
    for heading, value_heading, rows in sections:
        blocks += [paragraph(heading, bold=True), table(value_heading, rows), paragraph("")]
    blocks += [paragraph("Note", bold=True), paragraph(note), paragraph(HOW_TO_TYPE % example),
               paragraph("Fonti: " + sources, italic=True)]
    return document(title, blocks)


def bazin():
    return reference_document(
        "Coefficiente di scabrezza gamma della formula di Bazin",
        ["Formula di Ch\u00e9zy con il coefficiente di Bazin:",
         "   V = chi * (R * J)^1/2      chi = 87 / (1 + gamma / R^1/2)",
         "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, gamma [m^1/2]."],
        [("Categorie di Bazin", "gamma [m^1/2]", BAZIN_CLASSIC),
         ("Condotte per fognature (valori indicativi)", "gamma [m^1/2]", BAZIN_SEWERS)],
        "I valori pi\u00f9 bassi valgono per superfici nuove e ben eseguite, quelli pi\u00f9 "
        "alti per condotte in esercizio, con depositi o incrostazioni; nelle fognature "
        "\u00e8 prudente adottare i secondi.",
        "0.16",
        "H. Bazin (1897); manualistica tecnica per acquedotti e fognature.")


def manning():
    return reference_document(
        "Coefficiente di scabrezza n della formula di Manning",
        ["Formula di Manning:",
         "   V = (1 / n) * R^2/3 * J^1/2",
         "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, n [s/m^1/3]; "
         "n = 1 / k, con k coefficiente di Gauckler-Strickler."],
        [("Condotte chiuse", "n [s/m^1/3]", MANNING_PIPES),
         ("Canali e corsi d'acqua", "n [s/m^1/3]", MANNING_CHANNELS)],
        "I valori pi\u00f9 bassi valgono per superfici nuove e ben eseguite, quelli pi\u00f9 "
        "alti per condotte in esercizio e per canali poco curati, con vegetazione o depositi.",
        "0.013",
        "V. T. Chow, Open-Channel Hydraulics (1959); manualistica tecnica per acquedotti e "
        "fognature.")


if __name__ == "__main__":
    DATA.mkdir(exist_ok=True)
    write("bazin.rtf", bazin())
    write("manning.rtf", manning())
