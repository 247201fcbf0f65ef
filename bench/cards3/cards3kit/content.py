"""What one card says, in one language: the person, the company, the role, the address and the
numbers as printed, with the truth (every printed field as printed) and the other right readings."""
from dataclasses import dataclass, field

from cardkit.content import slug  # the second renderer's: names and companies as e-mail and domain words

from . import countries

LANGS = {
    "en": ("latin", ["uk", "us", "au", "ie", "ca", "nl", "dk", "no"]), "de": ("latin", ["de", "at", "ch"]),
    "fr": ("latin", ["fr", "be"]), "it": ("latin", ["it"]), "es": ("latin", ["es", "ar"]), "pt": ("latin", ["pt", "br"]),
    "ru": ("cyrillic", ["ru"]), "ja": ("japanese", ["jp"]), "zh-hans": ("chinese", ["cn"]),
    "zh-hant": ("chinese", ["tw", "hk"]), "ko": ("korean", ["kr"]),
}
LABELS = {
    "en": {"phone": ["Tel", "T", "Phone", "Office", "Direct", "P"], "fax": ["Fax", "F"], "mobile": ["Mobile", "M", "Cell", "Mob"],
           "email": ["Email", "E", "e-mail"], "url": ["Web", "W", "www"]},
    "de": {"phone": ["Tel.", "Telefon", "T", "Fon"], "fax": ["Fax", "Telefax", "F"], "mobile": ["Mobil", "Handy", "M"],
           "email": ["E-Mail", "Mail", "E"], "url": ["Web", "Internet", "W"]},
    "fr": {"phone": ["Tél.", "Tél", "T", "Standard"], "fax": ["Fax", "Télécopie", "F"], "mobile": ["Mob.", "Portable", "Port.", "M"],
           "email": ["Courriel", "E-mail", "E"], "url": ["Site", "Web"]},
    "it": {"phone": ["Tel.", "T.", "Telefono"], "fax": ["Fax", "F."], "mobile": ["Cell.", "Mob.", "Cellulare"],
           "email": ["E-mail", "Email", "E."], "url": ["Web", "Sito"]},
    "es": {"phone": ["Tel.", "Teléfono", "T.", "Tfno."], "fax": ["Fax", "F."], "mobile": ["Móvil", "Cel.", "Celular", "M."],
           "email": ["E-mail", "Correo", "E."], "url": ["Web", "W."]},
    "pt": {"phone": ["Tel.", "Telefone", "T.", "Fone"], "fax": ["Fax", "F."], "mobile": ["Tlm.", "Telemóvel", "Cel.", "Celular"],
           "email": ["E-mail", "Email"], "url": ["Site", "Web"]},
    "ru": {"phone": ["Тел.", "Телефон", "т.", "Tel."], "fax": ["Факс", "ф."], "mobile": ["Моб.", "Мобильный", "м."],
           "email": ["E-mail", "Эл. почта"], "url": ["Сайт", "Web"]},
    "ja": {"phone": ["TEL", "Tel", "電話", "TEL."], "fax": ["FAX", "Fax", "ファクス"], "mobile": ["携帯", "Mobile", "携帯電話"],
           "email": ["E-mail", "Mail", "メール"], "url": ["URL", "Web"]},
    "zh-hans": {"phone": ["电话", "Tel", "电话号码"], "fax": ["传真", "Fax"], "mobile": ["手机", "Mob", "移动电话"],
                "email": ["邮箱", "E-mail", "电子邮件"], "url": ["网址", "Web"]},
    "zh-hant": {"phone": ["電話", "Tel", "TEL"], "fax": ["傳真", "Fax"], "mobile": ["手機", "行動電話", "Mobile"],
                "email": ["電郵", "E-mail", "Email"], "url": ["網址", "Web"]},
    "ko": {"phone": ["전화", "T.", "Tel", "대표전화"], "fax": ["팩스", "F.", "Fax"], "mobile": ["휴대폰", "M.", "핸드폰", "Mobile"],
           "email": ["이메일", "E-mail", "E."], "url": ["홈페이지", "Web"]},
}
# Labels that read well down a column.
VERTICAL_LABELS = {"phone": ["電話", "TEL", "代表"], "fax": ["FAX", "ファクス"], "mobile": ["携帯", "携帯電話"],
                   "email": [""], "url": [""]}
POSTAL_LABEL = {"cn": ["邮编：", "邮编 ", "邮政编码："], "tw": []}
ADDRESS_LABEL = {"zh-hans": ["地址：", "地址 ", ""], "zh-hant": ["地址：", "地址 ", ""], "ko": ["주소 ", ""]}
@dataclass
class Row:
    kind: str       # phone, fax, mobile, email, url
    value: str
    label: str = ""


@dataclass
class Card:
    """One card's printed content; fields holds the truth, also the other right readings."""
    script: str
    lang: str
    country: str
    company: str = ""
    name: str = ""
    name_reading: str = ""
    name_latin: str = ""
    family: str = ""
    given: str = ""
    post_nominal: str = ""
    title_before_name: bool = False
    company_latin: str = ""
    title: str = ""
    department: str = ""
    address: object = None
    rows: list = field(default_factory=list)
    label_mode: str = "word"    # word, icon, letter
    show_reading: bool = False  # furigana printed beside or over the name
    show_latin_name: bool = False
    show_company_latin: bool = False
    register: str = ""
    logo: str = ""
    fields: dict = field(default_factory=dict)
    also: dict = field(default_factory=dict)

    def accept(self, key, value):
        """Adds another printed reading of a field that counts as right."""
        readings = self.also.setdefault(key, [])
        if value and value != self.fields.get(key) and value not in readings:
            readings.append(value)
        if not readings:
            del self.also[key]


def _person(rng, card, w):
    if card.script in ("latin", "cyrillic"):
        given, sex = rng.choice(w["given"]).split("|")
        family = rng.choice(w["family"])
        if card.lang == "ru":
            if sex == "f":
                family = family[:-2] + "ая" if family.endswith("ий") else family + "а"
            pat = rng.choice(w["patronymics"]).split("|")[0 if sex == "m" else 1]
            card.name = rng.choice(["%s %s" % (given, family), "%s %s %s" % (family, given, pat),
                                    "%s %s %s" % (given, pat, family)])
        elif card.lang in ("es", "pt") and rng.random() < 0.45:
            second = rng.choice([f for f in w["family"] if f != family])
            card.name = "%s %s %s" % (given, family, second)
        else:
            card.name = "%s %s" % (given, family)
        card.given, card.family = slug(given), slug(family.split()[-1])
        return sex
    fam = rng.choice(w["family"]).split("|")
    giv = rng.choice(w["given"]).split("|")
    if card.lang == "ja":
        sep = rng.choice([" ", "　", ""])
        card.name = fam[0] + sep + giv[0]
        card.name_reading = fam[1] + " " + giv[1]
        card.family, card.given = fam[2], giv[2]
        card.name_latin = rng.choice(["%s %s" % (giv[2].capitalize(), fam[2].capitalize()),
                                      "%s %s" % (fam[2].upper(), giv[2].capitalize())])
        return giv[3] if len(giv) > 3 else "m"
    if card.lang == "ko":
        card.name = fam[0] + (" " if rng.random() < 0.3 else "") + giv[0]
    else:
        card.name = fam[0] + giv[0]
    card.family, card.given = fam[1].lower(), giv[1].lower()
    card.name_latin = rng.choice(["%s %s" % (giv[1], fam[1]), "%s %s" % (fam[1].upper(), giv[1])])
    return giv[2] if len(giv) > 2 else "m"


def _company(rng, card, w):
    if card.script in ("latin", "cyrillic"):
        base = rng.choice(w["companies"])
        legal = rng.choice(countries.LEGAL[card.country]) if rng.random() < 0.8 else ""
        if card.lang == "ru":
            card.company = legal.format(base) if legal else base
        else:
            card.company = "%s %s" % (base, legal) if legal else base
        return slug(base)
    base, domain, english = rng.choice(w["companies"]).split("|")
    form = rng.choice(w["legal"])
    card.company = form.format(base)
    if rng.random() < 0.4:
        card.company_latin = english
    return domain


def _role(rng, card, w, sex):
    parts = rng.choice(w["titles"]).split("|")
    card.title = parts[1] if sex == "f" and len(parts) > 1 else parts[0]
    if rng.random() < 0.6:
        card.department = rng.choice(w["departments"])


def _mail(rng, card, domain):
    g, f = card.given.replace(" ", ""), card.family.replace(" ", "")
    local = rng.choice(["%s.%s" % (g, f), "%s%s" % (g[:1], f), "%s" % g, "%s_%s" % (f, g[:1]), "%s.%s" % (g[:1], f)])
    return "%s@%s" % (local.strip(".-_") or "info", domain)


def make(rng, lang, w, vertical=False):
    script, lands = LANGS[lang]
    card = Card(lang=lang, country=rng.choice(lands), script=script)
    sex = _person(rng, card, w)
    domain = _company(rng, card, w)
    if "." not in domain:
        domain += countries.TLD[card.country]
    _role(rng, card, w, sex)
    card.address, area = countries.address(rng, w, card.country, vertical)
    office, fax, mobile = countries.numbers(rng, card.country, area)
    card.label_mode = rng.choice(["word", "word", "icon", "icon", "letter"]) if not vertical else rng.choice(["word", "icon"])
    labels = VERTICAL_LABELS if vertical else LABELS[lang]
    kinds = ["phone"] + (["fax"] if rng.random() < 0.55 else []) + (["mobile"] if rng.random() < 0.6 else [])
    letters = {"phone": "T", "fax": "F", "mobile": "M", "email": "E", "url": "W"}
    for kind, value in (("phone", office), ("fax", fax), ("mobile", mobile)):
        if kind in kinds:
            label = rng.choice(labels[kind]) if card.label_mode == "word" else letters[kind] if card.label_mode == "letter" else ""
            card.rows.append(Row(kind, value, label))
    if rng.random() < 0.9:
        card.rows.append(Row("email", _mail(rng, card, domain), rng.choice(labels["email"] + ["", ""])))
    if rng.random() < 0.65:
        card.rows.append(Row("url", rng.choice(["www.", "www.", "https://www.", ""]) + domain, rng.choice(labels["url"] + ["", "", ""])))
    for r in card.rows:
        if card.label_mode == "icon" and r.kind in ("email", "url"):
            r.label = ""
    if lang in ("en", "de") and card.country in ("us", "ca", "uk", "de", "at") and rng.random() < 0.12:
        card.post_nominal = {"us": ", PE", "ca": ", P.Eng.", "uk": ", FCA", "de": ", MBA", "at": ", MSc"}[card.country]
    if card.country in countries.REGISTER and rng.random() < 0.3:
        card.register = countries.REGISTER[card.country](rng)
    card.logo = rng.choice(["", "circle", "square", "triangle", "bars", "ring", "diamond"])
    card.title_before_name = script in ("japanese", "chinese", "korean") and rng.random() < 0.45
    card.show_reading = lang == "ja" and rng.random() < (0.75 if vertical else 0.35)
    card.show_latin_name = script != "latin" and script != "cyrillic" and not vertical and rng.random() < 0.3
    card.show_company_latin = bool(card.company_latin) and not vertical
    _truth(card)
    return card


def _truth(card):
    f = card.fields
    f["name"] = card.name + card.post_nominal
    if card.post_nominal:
        card.accept("name", card.name)
    if card.show_reading:
        f["name_reading"] = card.name_reading
    if card.show_latin_name:
        card.accept("name", card.name_latin)
    f["company"] = card.company
    if card.show_company_latin:
        card.accept("company", card.company_latin)
    if card.department:
        f["department"] = card.department
    f["title"] = card.title
    ad = card.address
    if ad.postal:
        f["postal_code"] = ad.postal
    f["address"] = " ".join(ad.lines)
    for a in ad.also:
        card.accept("address", a)
    for r in card.rows:
        f.setdefault(r.kind, r.value)
