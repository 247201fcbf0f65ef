"""The typefaces of this renderer and a fontconfig of its own, so that Pango neither picks nor falls
back to a face that the other card renderers or the recognition use."""
import atexit
import os
import shutil
import tempfile

# Folders of the Debian font packages that install-deps brings in; nothing else is visible.
FONT_DIRS = [
    "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/linux-libertine", "/usr/share/fonts/opentype/inter",
    "/usr/share/fonts/truetype/paratype", "/usr/share/fonts/truetype/oxygen",
    "/usr/share/fonts/truetype/sawarabi-gothic", "/usr/share/fonts/truetype/sawarabi-mincho",
    "/usr/share/fonts/truetype/motoya-l-cedar", "/usr/share/fonts/truetype/motoya-l-maruberi",
    "/usr/share/fonts/truetype/klee",
    "/usr/share/fonts/truetype/arphic-bkai00mp", "/usr/share/fonts/truetype/arphic-bsmi00lp",
    "/usr/share/fonts/truetype/arphic-gbsn00lp", "/usr/share/fonts/truetype/arphic-gkai00mp",
    "/usr/share/fonts/truetype/cwtex", "/usr/share/fonts/truetype/lxgw-wenkai",
    "/usr/share/fonts/truetype/baekmuk", "/usr/share/fonts/truetype/alee", "/usr/share/fonts/truetype/lexi",
]

# Body faces by script, each with the weights it has (Pango weight names).
BODY = {
    "latin": {"Noto Sans": ["Light", "Regular", "Medium", "Bold"], "Noto Serif": ["Regular", "Bold"],
              "Linux Libertine O": ["Regular", "Bold"], "Linux Biolinum O": ["Regular", "Bold"],
              "Inter": ["Light", "Regular", "Medium", "Semi-Bold"], "PT Sans": ["Regular", "Bold"],
              "PT Serif": ["Regular", "Bold"], "PT Sans Narrow": ["Regular", "Bold"], "Oxygen-Sans": ["Light", "Regular", "Bold"],
              "Noto Sans Display": ["Light", "Regular", "Bold"]},
    "cyrillic": {"Noto Sans": ["Light", "Regular", "Bold"], "Noto Serif": ["Regular", "Bold"],
                 "Linux Libertine O": ["Regular", "Bold"], "Inter": ["Light", "Regular", "Semi-Bold"],
                 "PT Sans": ["Regular", "Bold"], "PT Serif": ["Regular", "Bold"], "PT Sans Narrow": ["Regular"]},
    "japanese": {"Sawarabi Gothic": ["Regular"], "Sawarabi Mincho": ["Regular"], "MotoyaLCedar": ["Regular"],
                 "MotoyaLMaru": ["Regular"], "Klee One": ["Regular", "Semi-Bold"]},
    "zh-hans": {"AR PL SungtiL GB": ["Regular"], "AR PL KaitiM GB": ["Regular"], "LXGW WenKai": ["Light", "Regular"]},
    "zh-hant": {"AR PL Mingti2L Big5": ["Regular"], "AR PL KaitiM Big5": ["Regular"], "cwTeXMing": ["Regular"]},
    "korean": {"Baekmuk Batang": ["Regular"], "Baekmuk Dotum": ["Regular"], "Baekmuk Gulim": ["Regular"],
               "Bandal": ["Regular"], "Guseul": ["Regular"], "LexiGulim": ["Regular"], "LexiSaebomR": ["Regular"]},
}
# Latin faces that set the e-mail and web rows of an Asian card when its own face is not used.
ASIAN_LATIN = ["Noto Sans", "Inter", "PT Sans", "Linux Biolinum O"]

_made = []


def isolate():
    """Points fontconfig at the renderer's folders only; must run before Pango is first used."""
    missing = [d for d in FONT_DIRS if not os.path.isdir(d)]
    if missing:
        raise SystemExit("font folders missing (run bench/cards3/install-deps): %s" % ", ".join(missing))
    home = tempfile.mkdtemp(prefix="cards3-fc.")
    _made.append(home)
    atexit.register(lambda: shutil.rmtree(home, ignore_errors=True))
    cache = os.path.join(os.path.expanduser("~"), ".cache", "cards3-fontconfig")
    conf = os.path.join(home, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n')
        for d in FONT_DIRS:
            f.write("  <dir>%s</dir>\n" % d)
        f.write("  <cachedir>%s</cachedir>\n</fontconfig>\n" % cache)
    os.environ["FONTCONFIG_FILE"] = conf
    os.environ.pop("FONTCONFIG_PATH", None)
