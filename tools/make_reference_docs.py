#!/usr/bin/env python3
"""Writes the roughness tables the coefficient viewer shows: data/bazin.rtf and data/manning.rtf
in Italian, data/bazin_en.rtf and data/manning_en.rtf in English.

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


def table(words, value_heading, rows):
    return row(words["material"], value_heading, header=True) + "".join(
        row(left, right) for left, right in rows)


def document(words, title, blocks):
    head = ("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang%d\n"
            "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\n"
            "{\\info{\\title %s}{\\author Varenzo}}\n"
            "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"
            % (words["lcid"], escape(title)))
    return head + "".join(blocks) + "}\n"


def write(name, text):
    # RTF is 7-bit: every accent above is already an escape.
    (DATA / name).write_bytes(text.replace("\n", "\r\n").encode("ascii"))


# Each row: the material in Italian, in English, and the value.
BAZIN_CLASSIC = [
    ("Pareti molto lisce (legno piallato, intonaco di cemento lisciato)",
     "Very smooth walls (planed wood, smoothed cement plaster)", "0.06"),
    ("Pareti lisce (tavole, mattoni, pietra da taglio)",
     "Smooth walls (planks, bricks, dressed stone)", "0.16"),
    ("Muratura di pietrame", "Rubble masonry", "0.46"),
    ("Canali in terra molto regolari, pareti di natura mista",
     "Very regular earth channels, walls of mixed nature", "0.85"),
    ("Canali in terra in condizioni ordinarie", "Earth channels in ordinary condition", "1.30"),
    ("Canali in terra con ciottoli o vegetazione sul fondo e sulle sponde",
     "Earth channels with cobbles or plants on the bed and banks", "1.75"),
]

BAZIN_SEWERS = [
    ("Tubi in PVC o polietilene", "PVC or polyethylene pipes", "0.06 \u00f7 0.10"),
    ("Tubi in gres ceramico", "Vitrified clay pipes", "0.10 \u00f7 0.16"),
    ("Tubi in ghisa o acciaio, nuovi", "Cast iron or steel pipes, new", "0.10 \u00f7 0.16"),
    ("Tubi in calcestruzzo, nuovi", "Concrete pipes, new", "0.16 \u00f7 0.23"),
    ("Condotti in muratura di mattoni", "Brick masonry conduits", "0.16 \u00f7 0.30"),
    ("Tubi in ghisa o acciaio, incrostati", "Cast iron or steel pipes, encrusted",
     "0.23 \u00f7 0.36"),
    ("Tubi in calcestruzzo in esercizio, con depositi", "Concrete pipes in service, with deposits",
     "0.30 \u00f7 0.46"),
]

MANNING_PIPES = [
    ("PVC, polietilene (PE, PEAD)", "PVC, polyethylene (PE, HDPE)", "0.008 \u00f7 0.010"),
    ("Vetroresina (PRFV)", "Glass-reinforced plastic (GRP)", "0.009 \u00f7 0.011"),
    ("Acciaio saldato", "Welded steel", "0.010 \u00f7 0.014"),
    ("Gres ceramico", "Vitrified clay", "0.011 \u00f7 0.015"),
    ("Tubi in calcestruzzo", "Concrete pipes", "0.012 \u00f7 0.014"),
    ("Ghisa, ghisa sferoidale", "Cast iron, ductile iron", "0.012 \u00f7 0.015"),
    ("Muratura di mattoni", "Brick masonry", "0.013 \u00f7 0.017"),
]

MANNING_CHANNELS = [
    ("Canali rivestiti in calcestruzzo lisciato", "Channels lined with smoothed concrete",
     "0.011 \u00f7 0.015"),
    ("Muratura di pietrame", "Rubble masonry", "0.017 \u00f7 0.030"),
    ("Canali in terra, puliti e rettilinei", "Earth channels, clean and straight",
     "0.018 \u00f7 0.025"),
    ("Canali in terra con ghiaia o vegetazione", "Earth channels with gravel or plants",
     "0.025 \u00f7 0.035"),
    ("Canali scavati in roccia", "Channels cut in rock", "0.025 \u00f7 0.040"),
    ("Corsi d'acqua naturali", "Natural streams", "0.030 \u00f7 0.070"),
    ("Corsi d'acqua con fitta vegetazione", "Streams with dense vegetation",
     "0.075 \u00f7 0.150"),
]

# The words of each language; "lcid" is the RTF language number.
ITALIAN = {
    "lcid": 1040,
    "material": "Materiale / Descrizione",
    "notes": "Note",
    "sources": "Fonti: ",
    "how_to_type": "Il valore scelto si scrive nel campo \u00abvalore\u00bb con il punto "
                   "decimale (per esempio %s) e si conferma con USCITA.",
    "bazin_title": "Coefficiente di scabrezza gamma della formula di Bazin",
    "bazin_formula": [
        "Formula di Ch\u00e9zy con il coefficiente di Bazin:",
        "   V = chi * (R * J)^1/2      chi = 87 / (1 + gamma / R^1/2)",
        "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, gamma [m^1/2]."],
    "bazin_classic": "Categorie di Bazin",
    "bazin_sewers": "Condotte per fognature (valori indicativi)",
    "bazin_note": "I valori pi\u00f9 bassi valgono per superfici nuove e ben eseguite, quelli pi\u00f9 "
                  "alti per condotte in esercizio, con depositi o incrostazioni; nelle fognature "
                  "\u00e8 prudente adottare i secondi.",
    "bazin_sources": "H. Bazin (1897); manualistica tecnica per acquedotti e fognature.",
    "manning_title": "Coefficiente di scabrezza n della formula di Manning",
    "manning_formula": [
        "Formula di Manning:",
        "   V = (1 / n) * R^2/3 * J^1/2",
        "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, n [s/m^1/3]; "
        "n = 1 / k, con k coefficiente di Gauckler-Strickler."],
    "manning_pipes": "Condotte chiuse",
    "manning_channels": "Canali e corsi d'acqua",
    "manning_note": "I valori pi\u00f9 bassi valgono per superfici nuove e ben eseguite, quelli "
                    "pi\u00f9 alti per condotte in esercizio e per canali poco curati, con "
                    "vegetazione o depositi.",
    "manning_sources": "V. T. Chow, Open-Channel Hydraulics (1959); manualistica tecnica per "
                       "acquedotti e fognature.",
}

ENGLISH = {
    "lcid": 2057,
    "material": "Material / Description",
    "notes": "Notes",
    "sources": "Sources: ",
    "how_to_type": "Type the chosen value into the field \u00abvalue\u00bb with a decimal "
                   "point (for example %s) and confirm with EXIT.",
    "bazin_title": "Roughness coefficient gamma of Bazin's formula",
    "bazin_formula": [
        "Ch\u00e9zy's formula with Bazin's coefficient:",
        "   V = chi * (R * J)^1/2      chi = 87 / (1 + gamma / R^1/2)",
        "V mean velocity [m/s], R hydraulic radius [m], J slope, gamma [m^1/2]."],
    "bazin_classic": "Bazin's categories",
    "bazin_sewers": "Sewer pipes (indicative values)",
    "bazin_note": "The lower values hold for new, well-made surfaces, the higher ones for pipes "
                  "in service, with deposits or encrustations; in sewers the higher ones are the "
                  "prudent choice.",
    "bazin_sources": "H. Bazin (1897); technical handbooks for water supply and sewerage.",
    "manning_title": "Roughness coefficient n of Manning's formula",
    "manning_formula": [
        "Manning's formula:",
        "   V = (1 / n) * R^2/3 * J^1/2",
        "V mean velocity [m/s], R hydraulic radius [m], J slope, n [s/m^1/3]; "
        "n = 1 / k, with k the Gauckler-Strickler coefficient."],
    "manning_pipes": "Closed conduits",
    "manning_channels": "Channels and streams",
    "manning_note": "The lower values hold for new, well-made surfaces, the higher ones for "
                    "pipes in service and for poorly kept channels, with plants or deposits.",
    "manning_sources": "V. T. Chow, Open-Channel Hydraulics (1959); technical handbooks for "
                       "water supply and sewerage.",
}


def rows_in(words, rows):
    english = words is ENGLISH
    return [(en if english else it, value) for it, en, value in rows]


def reference_document(words, name, sections, example):
    """The title, the formula with its symbols, one table a section, the notes."""
    title = words[name + "_title"]
    blocks = [paragraph(title, size=24, bold=True), paragraph("")]
    blocks += [paragraph(line) for line in words[name + "_formula"]] + [paragraph("")]
    for heading, value_heading, rows in sections:
        blocks += [paragraph(words[heading], bold=True),
                   table(words, value_heading, rows_in(words, rows)), paragraph("")]
    blocks += [paragraph(words["notes"], bold=True), paragraph(words[name + "_note"]),
               paragraph(words["how_to_type"] % example),
               paragraph(words["sources"] + words[name + "_sources"], italic=True)]
    return document(words, title, blocks)


def bazin(words):
    return reference_document(
        words, "bazin",
        [("bazin_classic", "gamma [m^1/2]", BAZIN_CLASSIC),
         ("bazin_sewers", "gamma [m^1/2]", BAZIN_SEWERS)],
        "0.16")


def manning(words):
    return reference_document(
        words, "manning",
        [("manning_pipes", "n [s/m^1/3]", MANNING_PIPES),
         ("manning_channels", "n [s/m^1/3]", MANNING_CHANNELS)],
        "0.013")


if __name__ == "__main__":
    DATA.mkdir(exist_ok=True)
    for words, suffix in ((ITALIAN, ""), (ENGLISH, "_en")):
        write("bazin%s.rtf" % suffix, bazin(words))
        write("manning%s.rtf" % suffix, manning(words))
