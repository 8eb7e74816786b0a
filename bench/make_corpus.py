#!/usr/bin/env python3
"""Generates the benchmark corpus of bench/run.sh: the same files every time.

  ui/cs-CZ/...      string tables: about 2,000 XML files, 50 MiB, deflating about 3.4x
  help/cz-html/...  about 3,000 HTML pages and 1,000 incompressible images, 75 MiB
  big/              one 64 MiB incompressible file (peak memory with a large entry)
  cam/              the CAM translation, czech_cz.xml, about 2 MiB
  production/       three host builds of about 20,000 small files each, the Czech
                    items in two of them
  archives/         ui.zip, help.zip, big.zip and cam.zip, made by the project's packer

Usage: make_corpus.py [--packer PATH] [FOLDER]   (FOLDER: build/bench-corpus)
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import zlib

MiB = 1 << 20
# Every file and folder gets this time, so that the archives list the same
# entries every time (only the encryption headers' random bytes differ).
FIXED_TIME = 1714557600  # 2024-05-01 10:00 UTC

# The builds in production/: the running one and an older one carry the Czech
# items; the oldest was cleaned before.
BUILDS = [
    ("5b0c2e7d9a41f3e8b6d0c9a7e2f14b38d6a0c5e1", False),
    ("8e3f1a6c0b9d24e7f5a8c3b1d6e09f72a4c8b5d3", True),
    ("c41d9e07a2b6f58e3d1c0a9b7f4e26d8b3a5c1f9", True),  # running
]
KEEP = BUILDS[2][0]

CZECH = """
soubor složka nástroj dráha obrábění frézování soustružení vrtání řezání rychlost posuv otáčky
vřeteno hloubka šířka průměr poloměr úhel délka výška plocha hrana těleso náčrt kóta omezení
sestava součást komponenta výkres pohled řez detail tabulka seznam kusovník vrstva barva materiál
vlastnost hodnota parametr nastavení možnost volba příkaz nabídka panel okno dialog tlačítko ikona
nápověda chyba varování upozornění zpráva stav průběh dokončeno zrušeno uloženo otevřeno zavřeno
vytvořit upravit odstranit přidat vybrat zobrazit skrýt potvrdit zrušit uložit otevřít exportovat
importovat kopírovat vložit přesunout otočit zrcadlit vyplnit zaoblit zkosit protáhnout vysunout
rotovat spojit rozdělit posunout odsadit promítnout obtáhnout zarovnat měřit analyzovat simulovat
postprocesor stroj obrobek polotovar upínač přípravek souřadnice počátek osa rovina bod křivka
spline oblouk kružnice elipsa polygon obdélník čára přímka tečna kolmice střed konec začátek
maximální minimální výchozí vlastní aktuální předchozí další první poslední celkový průměrný
boční axiální radiální vnější vnitřní horní dolní levý pravý přední zadní hrubovací dokončovací
adaptivní kontura kapsa drážka závit díra zahloubení sražení otvor žebro stěna dno ostrůvek
tolerance přesnost přídavek odjezd nájezd přejezd bezpečná výška vratná rovina chlazení kapalina
tlak teplota čas trvání odhad výpočet generování ověření kontrola kolize kolizní zóna držák
nástrojová knihovna databáze šablona projekt verze historie změna revize schválení uživatel
oprávnění sdílení komentář poznámka značka označení popis název typ kategorie skupina jednotka
milimetr palec stupeň sekunda minuta procento poměr násobek počet pořadí index identifikátor
průchod krok vzdálenost odstup mezera rozteč přesah překrytí stopa záběr úběr tloušťka třísky
""".split()

ENGLISH = """
file folder tool path machining milling turning drilling cutting speed feed spindle depth width
diameter radius angle length height face edge body sketch dimension constraint assembly component
drawing view section detail table list layer color material property value parameter setting
option command menu panel window dialog button icon help error warning message status progress
create edit delete add select show hide confirm cancel save open export import copy paste move
rotate mirror fill fillet chamfer sweep extrude revolve join split offset project align measure
post processor machine stock fixture origin axis plane point curve arc circle maximum minimum
default current previous next first last total stepover stepdown adaptive contour pocket slot
thread hole tolerance stock allowance lead retract clearance coolant pressure time estimate
""".split()

AREAS = ["Parts", "Assembly", "Drawing", "Machining", "Turning", "Sketch", "Surface", "Mesh",
         "Inspect", "Data", "Sheet", "Weld", "Motion", "Stress", "Visual", "Core", "Share", "Print"]
MODULES = ["Commands", "Dialogs", "Browser", "Toolbar", "Messages", "Tooltips", "Palettes",
           "Preferences", "Wizards", "Errors", "Ribbon", "Context"]
LANGS = ["de-DE", "en-US", "es-ES", "fr-FR", "it-IT", "ja-JP", "ko-KR", "pl-PL", "pt-BR",
         "ru-RU", "tr-TR", "zh-CN"]
HELP_SECTIONS = ["Uvod", "Nacrt", "Modelovani", "Sestavy", "Vykresy", "Obrabeni", "Soustruzeni",
                 "Simulace", "Vizualizace", "Data", "Elektronika", "PlechoveDily", "Aditivni",
                 "Reference"]


def sentence(rng, words, lo, hi):
    return " ".join(rng.choice(words) for _ in range(rng.randint(lo, hi)))


def hexid(rng, n):
    return "%0*x" % (n, rng.getrandbits(4 * n))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Share of strings whose texts repeat one met before in the table, as menus
# and tooltips do; sets how well the tables deflate.
REPEATED = 0.2


def string_table(rng, area, module, size):
    """One string table of about size bytes: translated strings with their ids."""
    seen = []

    def texts():
        if seen and rng.random() < REPEATED:
            return rng.choice(seen)
        pair = (sentence(rng, ENGLISH, 2, 9).capitalize(), sentence(rng, CZECH, 2, 10).capitalize())
        seen.append(pair)
        return pair

    out = ['<?xml version="1.0" encoding="utf-8"?>\n',
           '<StringTable culture="cs-CZ" module="%s.%s" build="2.0.%d" checksum="%s">\n'
           % (area, module, rng.randint(10000, 20000), hexid(rng, 40))]
    n = sum(len(s) for s in out)
    group = 0
    while n < size:
        group += 1
        part = ['  <Group name="%s.%s.G%03d">\n' % (module, rng.choice(ENGLISH).title(), group)]
        for _ in range(rng.randint(4, 14)):
            key = "%s_%s_%04d" % (area.upper(), rng.choice(ENGLISH).upper(), rng.randint(0, 9999))
            uid = "%s-%s-%s" % (hexid(rng, 8), hexid(rng, 4), hexid(rng, 12))
            head = '    <String id="%s" uid="%s" rev="%d" max="%d">\n' % (
                key, uid, rng.randint(1, 99), rng.choice((32, 64, 80, 120, 255)))
            source, text = texts()
            note = ""
            if rng.random() < 0.4:
                note = "      <Note>%s; ticket %d</Note>\n" % (sentence(rng, CZECH, 1, 5), rng.randint(1000, 99999))
            part.append("%s      <Source>%s</Source>\n      <Text>%s</Text>\n%s    </String>\n"
                        % (head, source, text, note))
        part.append("  </Group>\n")
        chunk = "".join(part)
        out.append(chunk)
        n += len(chunk.encode("utf-8"))
    out.append("</StringTable>\n")
    return "".join(out).encode("utf-8")


def sizes_summing_to(rng, count, total, sigma):
    """count sizes, lognormally spread, that add up to about total bytes."""
    raw = [rng.lognormvariate(0, sigma) for _ in range(count)]
    scale = total / sum(raw)
    return [max(512, int(r * scale)) for r in raw]


def make_ui(root):
    rng = random.Random(3401)
    # Each table ends with the group that passes its size: aim a little lower.
    sizes = sizes_summing_to(rng, 2000, 48 * MiB, 0.7)
    raw = packed = 0
    for i, size in enumerate(sizes):
        area = AREAS[i % len(AREAS)]
        module = MODULES[(i // len(AREAS)) % len(MODULES)]
        data = string_table(rng, area, module, size)
        path = os.path.join(root, "cs-CZ", area, module, "%s_%s_%04d.xml" % (area, module, i))
        write(path, data)
        raw += len(data)
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
        packed += len(c.compress(data) + c.flush())
    return raw, packed


def html_page(rng, title, links, images, size):
    out = ['<!DOCTYPE html>\n<html lang="cs">\n<head>\n<meta charset="utf-8">\n'
           '<title>%s</title>\n<link rel="stylesheet" href="../../styles/help.css">\n'
           '<meta name="topic-id" content="topic-%s">\n</head>\n<body>\n'
           '<div class="nav">%s</div>\n<h1>%s</h1>\n'
           % (title, hexid(rng, 32), " | ".join('<a href="%s">%s</a>' % (l, sentence(rng, CZECH, 1, 3))
                                               for l in links), title)]
    n = sum(len(s) for s in out)
    while n < size:
        kind = rng.random()
        if kind < 0.15 and images:
            s = '<figure><img src="%s" alt="%s" width="%d" height="%d"></figure>\n' % (
                rng.choice(images), sentence(rng, CZECH, 2, 5), rng.randint(200, 900), rng.randint(100, 600))
        elif kind < 0.3:
            s = "<h2>%s</h2>\n" % sentence(rng, CZECH, 2, 6).capitalize()
        elif kind < 0.45:
            s = "<ol>\n%s</ol>\n" % "".join("<li>%s.</li>\n" % sentence(rng, CZECH, 4, 14).capitalize()
                                             for _ in range(rng.randint(2, 6)))
        else:
            s = "<p>%s.</p>\n" % sentence(rng, CZECH, 12, 60).capitalize()
        out.append(s)
        n += len(s.encode("utf-8"))
    out.append('<div class="footer">topic-%s · %d</div>\n</body>\n</html>\n' % (hexid(rng, 32), rng.randint(1, 9999)))
    return "".join(out).encode("utf-8")


def make_help(root):
    rng = random.Random(7502)
    image_sizes = sizes_summing_to(rng, 1000, 45 * MiB, 0.9)
    page_sizes = sizes_summing_to(rng, 3000, 30 * MiB, 0.6)
    base = os.path.join(root, "cz-html")
    images = {s: [] for s in HELP_SECTIONS}
    for i, size in enumerate(image_sizes):
        section = HELP_SECTIONS[i % len(HELP_SECTIONS)]
        name = "img-%s.png" % hexid(rng, 16)
        write(os.path.join(base, section, "images", name), b"\x89PNG\r\n\x1a\n" + rng.randbytes(size - 8))
        images[section].append(name)
    raw = sum(image_sizes)
    for i, size in enumerate(page_sizes):
        section = HELP_SECTIONS[i % len(HELP_SECTIONS)]
        topic = "Tema%02d" % ((i // len(HELP_SECTIONS)) % 7)
        pics = ["../images/" + n for n in rng.sample(images[section], 6)]
        links = ["../%s/topic-%s.html" % (topic, hexid(rng, 16)) for _ in range(4)]
        data = html_page(rng, sentence(rng, CZECH, 2, 5).capitalize(), links, pics, size)
        # Overview pages lie in the tree's root and in the sections' own folders.
        folder = [] if i < 40 else [section] if (i // len(HELP_SECTIONS)) % 5 == 0 else [section, topic]
        write(os.path.join(base, *folder, "topic-%04d-%s.html" % (i, hexid(rng, 8))), data)
        raw += len(data)
    index = html_page(rng, "Nápověda", ["cz-html/%s/Tema00/index.html" % s for s in HELP_SECTIONS], [], 4096)
    write(os.path.join(root, "cz-html.html"), index)
    return raw + len(index)


def make_cam(root):
    """The CAM environment's translation: one string table at the archive's root."""
    rng = random.Random(5301)
    write(os.path.join(root, "czech_cz.xml"), string_table(rng, "CAM", "Translations", 2 * MiB))


def make_big(root):
    rng = random.Random(6400)
    write(os.path.join(root, "big", "data", "everything.bin"), rng.randbytes(64 * MiB))


def small(rng, lo=80, hi=2400):
    return rng.randbytes(rng.randint(lo, hi) // 2).hex().encode()


def tree(rng, base, count, exts, width=24, depth=3, names=("core", "util", "io", "net", "ui", "data")):
    """count small files spread over nested folders of about width files each."""
    made = 0
    folder = 0
    while made < count:
        parts = [rng.choice(names) + str(rng.randint(0, 9)) for _ in range(rng.randint(1, depth))]
        path = os.path.join(base, *parts, "f%03d" % folder)
        for _ in range(min(count - made, rng.randint(width // 2, width * 3 // 2))):
            write(os.path.join(path, "%s_%d.%s" % (rng.choice(names), made, rng.choice(exts))), small(rng))
            made += 1
        folder += 1
    return made


def make_build(root, name, czech, seed):
    rng = random.Random(seed)
    b = os.path.join(root, name)
    n = 0
    for lang in LANGS + (["cs-CZ"] if czech else []):
        for area in AREAS[:10]:
            for i in range(15):
                write(os.path.join(b, "StringTable", lang, area, "%s_%02d.xml" % (area, i)), small(rng))
                n += 1
    data = os.path.join(b, "Applications", "CAM360", "Data")
    for t in ["english_us", "german_de", "french_fr", "spanish_es", "italian_it", "japanese_jp",
              "korean_kr", "polish_pl", "portuguese_br", "russian_ru", "turkish_tr", "chinese_cn"] + \
            (["czech_cz"] if czech else []):
        write(os.path.join(data, "Translations", t + ".xml"), small(rng))
        n += 1
    for sub, count, ext in [("Posts", 420, ["post", "js"]), ("Machines", 300, ["machine", "xml"]),
                            ("Tools", 260, ["tools", "json"]), ("Templates", 140, ["template"])]:
        n += tree(rng, os.path.join(data, sub), count, ext, depth=2,
                  names=("generic", "mill3ax", "mill5ax", "lathe", "router"))
    helpdir = os.path.join(b, "NeuCAM", "UI", "NeuCAMUI", "Resources", "Help")
    for lang in ["en-html"] + (["cz-html"] if czech else []):
        write(os.path.join(helpdir, lang + ".html"), small(rng))
        n += 1
        for s in HELP_SECTIONS:
            for t in range(6):
                for i in range(18):
                    write(os.path.join(helpdir, lang, s, "Tema%02d" % t, "topic-%03d.html" % i), small(rng))
            for i in range(20):
                write(os.path.join(helpdir, lang, s, "images", "img-%03d.png" % i), small(rng))
            n += 6 * 18 + 20
    res = os.path.join(b, "NeuCAM", "UI", "NeuCAMUI", "Resources")
    n += tree(rng, os.path.join(res, "Icons"), 1800, ["png", "svg"], names=("tool", "op", "setup", "view"))
    n += tree(rng, os.path.join(res, "Layouts"), 400, ["xml", "qml"], names=("panel", "dialog", "page"))
    # The rest of a build: runtime, libraries, plug-ins, fonts, to about 20,000 files.
    fillers = [("Python", ["py", "pyc", "pyi"], ("lib", "site", "encodings", "email", "json", "xml", "http")),
               ("Toolkit", ["dll", "qm", "types"], ("plugins", "imageformats", "platforms", "styles")),
               ("Libraries", ["lib", "dat", "json"], ("materials", "appearances", "threads", "fasteners")),
               ("Resources", ["png", "svg", "xml", "json"], ("cursors", "ribbon", "browser", "palettes")),
               ("Fonts", ["ttf", "shx"], ("latin", "cjk", "symbol"))]
    remaining = 20000 - n
    for i, (name, exts, names) in enumerate(fillers):
        share = remaining // (len(fillers) - i)
        n += tree(rng, os.path.join(b, name), share, exts, names=names)
        remaining -= share
    return n


def touch_all(root):
    for folder, dirs, files in os.walk(root, topdown=False):
        for f in files:
            os.utime(os.path.join(folder, f), (FIXED_TIME, FIXED_TIME))
        os.utime(folder, (FIXED_TIME, FIXED_TIME))


def du(root):
    total = count = 0
    for folder, dirs, files in os.walk(root):
        for f in files:
            total += os.path.getsize(os.path.join(folder, f))
            count += 1
    return total, count


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("folder", nargs="?", default=os.path.join(repo, "build", "bench-corpus"))
    ap.add_argument("--packer", help="vrelok-pack (default: build/bench's, else build/native's)")
    args = ap.parse_args()
    packer = args.packer
    if not packer:
        for candidate in ("build/bench/bin/vrelok-pack", "build/native/bin/vrelok-pack"):
            if os.access(os.path.join(repo, candidate), os.X_OK):
                packer = os.path.join(repo, candidate)
                break
    if not packer:
        sys.exit("make_corpus.py: no vrelok-pack found; build it first or pass --packer")

    out = os.path.abspath(args.folder)
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)

    print("string tables ...", flush=True)
    ui_raw, ui_deflated = make_ui(os.path.join(out, "ui"))
    print("help ...", flush=True)
    make_help(os.path.join(out, "help"))
    print("large file ...", flush=True)
    make_big(out)
    print("CAM translation ...", flush=True)
    make_cam(os.path.join(out, "cam"))
    print("production ...", flush=True)
    counts = [make_build(os.path.join(out, "production"), name, czech, 9100 + i)
              for i, (name, czech) in enumerate(BUILDS)]
    for part in ("ui", "help", "big", "cam", "production"):
        touch_all(os.path.join(out, part))
    with open(os.path.join(out, "keep-name"), "w") as f:
        f.write(KEEP + "\n")

    os.makedirs(os.path.join(out, "archives"))
    lines = ["%-10s %6s %12s %12s %7s" % ("archive", "files", "content", "archive", "ratio")]
    for part in ("ui", "help", "big", "cam"):
        archive = os.path.join(out, "archives", part + ".zip")
        subprocess.run([packer, archive, os.path.join(out, part)], check=True)
        size, count = du(os.path.join(out, part))
        packed = os.path.getsize(archive)
        lines.append("%-10s %6d %8.1f MiB %8.1f MiB %6.2fx" % (part + ".zip", count, size / MiB, packed / MiB,
                                                              size / packed))
    lines.append("string tables alone, deflated: %.2fx" % (ui_raw / ui_deflated))
    for (name, czech), count in zip(BUILDS, counts):
        lines.append("production/%s: %d files%s%s" % (name, count, ", Czech items" if czech else "",
                                                      ", running" if name == KEEP else ""))
    print("\n".join(lines))
    # Written last: bench/run.sh takes a corpus without it for an unfinished one.
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
