#!/usr/bin/env python3
"""Writes the roughness tables the coefficient viewer shows: data/bazin.rtf, data/manning.rtf,
data/strickler.rtf, data/kutter.rtf and data/scabrezza.rtf (Colebrook-White's wall roughness k)
in Italian, data/bazin_en.rtf, data/manning_en.rtf, data/strickler_en.rtf, data/kutter_en.rtf and
data/roughness_en.rtf in English.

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

# Gauckler-Strickler's Ks is 1/n: the rows of the Manning tables above, inverted and rounded to
# whole numbers (the higher n gives the lower Ks).
STRICKLER_PIPES = [
    ("PVC, polietilene (PE, PEAD)", "PVC, polyethylene (PE, HDPE)", "100 \u00f7 125"),
    ("Vetroresina (PRFV)", "Glass-reinforced plastic (GRP)", "90 \u00f7 110"),
    ("Acciaio saldato", "Welded steel", "70 \u00f7 100"),
    ("Gres ceramico", "Vitrified clay", "67 \u00f7 90"),
    ("Tubi in calcestruzzo", "Concrete pipes", "70 \u00f7 85"),
    ("Ghisa, ghisa sferoidale", "Cast iron, ductile iron", "67 \u00f7 85"),
    ("Muratura di mattoni", "Brick masonry", "60 \u00f7 75"),
]

STRICKLER_CHANNELS = [
    ("Canali rivestiti in calcestruzzo lisciato", "Channels lined with smoothed concrete",
     "67 \u00f7 90"),
    ("Muratura di pietrame", "Rubble masonry", "33 \u00f7 60"),
    ("Canali in terra, puliti e rettilinei", "Earth channels, clean and straight", "40 \u00f7 55"),
    ("Canali in terra con ghiaia o vegetazione", "Earth channels with gravel or plants",
     "28 \u00f7 40"),
    ("Canali scavati in roccia", "Channels cut in rock", "25 \u00f7 40"),
    ("Corsi d'acqua naturali", "Natural streams", "14 \u00f7 33"),
    ("Corsi d'acqua con fitta vegetazione", "Streams with dense vegetation", "7 \u00f7 13"),
]

# Kutter's m of the short formula C = 100 R^1/2 / (m + R^1/2).
KUTTER_ROWS = [
    ("Pareti molto lisce (intonaco di cemento lisciato, legno piallato)",
     "Very smooth walls (smoothed cement plaster, planed wood)", "0.12"),
    ("Tubi in gres o in ghisa, nuovi; calcestruzzo lisciato",
     "Vitrified clay or cast iron pipes, new; smoothed concrete", "0.15 \u00f7 0.20"),
    ("Muratura di mattoni ben eseguita", "Well-made brick masonry", "0.25"),
    ("Calcestruzzo ordinario, fognature in esercizio", "Ordinary concrete, sewers in service",
     "0.35"),
    ("Muratura di pietrame", "Rubble masonry", "0.45 \u00f7 0.55"),
    ("Canali in terra regolari", "Regular earth channels", "1.25 \u00f7 1.50"),
    ("Canali in terra in condizioni ordinarie", "Earth channels in ordinary condition", "1.75"),
    ("Canali in terra con erba o ciottoli", "Earth channels with grass or cobbles", "2.00 \u00f7 2.50"),
]

# Colebrook-White's wall roughness k in mm: new surfaces after Moody (1944), sewers in service
# at the design values of the European sewer standards.
WALL_NEW = [
    ("Tubi trafilati, vetro, materie plastiche lisce", "Drawn tubing, glass, smooth plastics",
     "0.0015"),
    ("Tubi in PVC o polietilene con giunti", "PVC or polyethylene pipes with joints",
     "0.0015 \u00f7 0.03"),
    ("Acciaio commerciale, nuovo", "Commercial steel, new", "0.045"),
    ("Ghisa asfaltata", "Asphalted cast iron", "0.12"),
    ("Acciaio zincato", "Galvanised iron", "0.15"),
    ("Ghisa, nuova", "Cast iron, new", "0.25"),
    ("Doghe di legno", "Wood stave", "0.18 \u00f7 0.9"),
    ("Calcestruzzo", "Concrete", "0.3 \u00f7 3"),
    ("Acciaio chiodato", "Riveted steel", "0.9 \u00f7 9"),
]

WALL_SEWERS = [
    ("Fognature per acque meteoriche, valore di progetto", "Surface water sewers, design value",
     "0.6"),
    ("Fognature per acque nere, valore di progetto", "Foul sewers, design value", "1.5"),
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
    "strickler_title": "Coefficiente di scabrezza Ks della formula di Gauckler-Strickler",
    "strickler_formula": [
        "Formula di Gauckler-Strickler:",
        "   V = Ks * R^2/3 * J^1/2",
        "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, Ks [m^1/3/s]; "
        "Ks = 1 / n, con n coefficiente di Manning."],
    "strickler_note": "Valori reciproci della tabella di Manning (Ks = 1 / n), arrotondati: "
                      "i pi\u00f9 alti valgono per superfici nuove e ben eseguite, i pi\u00f9 "
                      "bassi per condotte in esercizio e per canali poco curati.",
    "strickler_sources": "A. Strickler (1923); i valori di n di V. T. Chow, Open-Channel "
                         "Hydraulics (1959), come nella tabella di Manning.",
    "kutter_title": "Coefficiente di scabrezza m della formula di Kutter",
    "kutter_formula": [
        "Formula di Kutter (forma abbreviata):",
        "   V = C * (R * J)^1/2      C = 100 * R^1/2 / (m + R^1/2)",
        "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, m [m^1/2]."],
    "kutter_rows": "Pareti e canali",
    "kutter_note": "Per le fognature in calcestruzzo si adotta di solito m = 0.35, che tiene "
                   "conto dei depositi e delle incrostazioni in esercizio. Con C = R^1/6 / n, "
                   "per R = 0.25 m ogni m della tabella d\u00e0 un n di Manning vicino a quello "
                   "dello stesso materiale nella tabella di Manning: m = 0.12 d\u00e0 n = 0.0098, "
                   "m = 0.35 d\u00e0 n = 0.0135, m = 1.75 d\u00e0 n = 0.036; per R diversi "
                   "l'equivalenza cambia.",
    "kutter_sources": "E. Ganguillet e W. R. Kutter (1869), forma abbreviata di Kutter; valori "
                      "usuali della manualistica italiana di idraulica e fognature.",
    "wall_title": "Scabrezza k della parete nella formula di Colebrook-White",
    "wall_formula": [
        "Formula di Colebrook-White, con D = 4 R:",
        "   V = -2 (2 g D J)^1/2 log10( k / (3.7 D) + 2.51 nu / (D (2 g D J)^1/2) )",
        "V velocit\u00e0 media [m/s], R raggio idraulico [m], J pendenza, k [mm], nu "
        "viscosit\u00e0 cinematica [m\u00b2/s] dalla temperatura dell'acqua."],
    "wall_new": "Superfici nuove",
    "wall_sewers": "Fognature in esercizio",
    "wall_note": "Per le fognature in esercizio le norme europee indicano valori di progetto "
                 "che comprendono giunti, allacci e pellicola biologica, indipendenti dal "
                 "materiale del tubo.",
    "wall_sources": "L. F. Moody, Friction factors for pipe flow (1944); per le fognature i "
                    "valori di progetto delle norme europee (EN 752; HR Wallingford, Tables for "
                    "the hydraulic design of pipes, sewers and channels).",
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
    "strickler_title": "Roughness coefficient Ks of the Gauckler-Strickler formula",
    "strickler_formula": [
        "Gauckler-Strickler formula:",
        "   V = Ks * R^2/3 * J^1/2",
        "V mean velocity [m/s], R hydraulic radius [m], J slope, Ks [m^1/3/s]; "
        "Ks = 1 / n, with n Manning's coefficient."],
    "strickler_note": "The reciprocals of the Manning table (Ks = 1 / n), rounded: the higher "
                      "values hold for new, well-made surfaces, the lower ones for pipes in "
                      "service and for poorly kept channels.",
    "strickler_sources": "A. Strickler (1923); the n values of V. T. Chow, Open-Channel "
                         "Hydraulics (1959), as in the Manning table.",
    "kutter_title": "Roughness coefficient m of Kutter's formula",
    "kutter_formula": [
        "Kutter's formula (short form):",
        "   V = C * (R * J)^1/2      C = 100 * R^1/2 / (m + R^1/2)",
        "V mean velocity [m/s], R hydraulic radius [m], J slope, m [m^1/2]."],
    "kutter_rows": "Walls and channels",
    "kutter_note": "Concrete sewers are usually designed with m = 0.35, which allows for the "
                   "deposits and encrustations of a sewer in service. With C = R^1/6 / n, at "
                   "R = 0.25 m each m of the table gives a Manning n close to the one of the same "
                   "material in the Manning table: m = 0.12 gives n = 0.0098, m = 0.35 gives "
                   "n = 0.0135, m = 1.75 gives n = 0.036; at other R the equivalence changes.",
    "kutter_sources": "E. Ganguillet and W. R. Kutter (1869), Kutter's short form; the usual "
                      "values of Italian hydraulics and sewerage handbooks.",
    "wall_title": "Wall roughness k of the Colebrook-White formula",
    "wall_formula": [
        "Colebrook-White formula, with D = 4 R:",
        "   V = -2 (2 g D J)^1/2 log10( k / (3.7 D) + 2.51 nu / (D (2 g D J)^1/2) )",
        "V mean velocity [m/s], R hydraulic radius [m], J slope, k [mm], nu kinematic "
        "viscosity [m\u00b2/s] from the water temperature."],
    "wall_new": "New surfaces",
    "wall_sewers": "Sewers in service",
    "wall_note": "For sewers in service the European standards give design values that allow "
                 "for joints, connections and slime, whatever the pipe's material.",
    "wall_sources": "L. F. Moody, Friction factors for pipe flow (1944); for sewers the design "
                    "values of the European standards (EN 752; HR Wallingford, Tables for the "
                    "hydraulic design of pipes, sewers and channels).",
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


def strickler(words):
    return reference_document(
        words, "strickler",
        [("manning_pipes", "Ks [m^1/3/s]", STRICKLER_PIPES),
         ("manning_channels", "Ks [m^1/3/s]", STRICKLER_CHANNELS)],
        "75")


def kutter(words):
    return reference_document(
        words, "kutter", [("kutter_rows", "m [m^1/2]", KUTTER_ROWS)], "0.35")


def wall_roughness(words):
    return reference_document(
        words, "wall",
        [("wall_new", "k [mm]", WALL_NEW), ("wall_sewers", "k [mm]", WALL_SEWERS)],
        "0.6")


if __name__ == "__main__":
    DATA.mkdir(exist_ok=True)
    for words, suffix, wall in ((ITALIAN, "", "scabrezza"), (ENGLISH, "_en", "roughness")):
        write("bazin%s.rtf" % suffix, bazin(words))
        write("manning%s.rtf" % suffix, manning(words))
        write("strickler%s.rtf" % suffix, strickler(words))
        write("kutter%s.rtf" % suffix, kutter(words))
        write("%s%s.rtf" % (wall, suffix), wall_roughness(words))
