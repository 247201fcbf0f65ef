"""Address and number forms of the countries the cards come from. A place in the word lists is
"town|postal code|area code" (US, Canada, Australia: "town|state|postal code|area code"; Japan, China,
Taiwan, Korea: "region and town|postal code|area code")."""


def digits(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def _place(rng, w, country):
    return rng.choice(w["places"][country]).split("|")


def _street(rng, w, country):
    return rng.choice(w["streets"][country])


class Address:
    def __init__(self, lines, postal="", postal_mark="", code_line=""):
        self.lines = lines            # as printed, in reading order
        self.postal = postal          # the postal code as printed
        self.postal_mark = postal_mark  # "〒", "pin", "우", "()" or "": how an East-Asian code is set apart
        self.code_line = code_line    # a postal code printed apart from the address lines (not in the address)
        self.also = []                # other right readings of the address


def _extra(rng, share, forms):
    """A suite, floor or office after the street on a share of cards, else nothing."""
    return rng.choice(forms) if rng.random() < share else ""


def _num(rng, lo=1, hi=240):
    return str(rng.randint(lo, hi))


def address(rng, w, country, vertical=False):
    """The printed address of a card from country, with its postal code; and the area code."""
    if country == "uk":
        town, pc, area = _place(rng, w, country)
        first = "%s %s" % (_num(rng), _street(rng, w, country))
        if rng.random() < 0.3:
            first = rng.choice(["Suite %d, " % rng.randint(2, 40), "Unit %d, " % rng.randint(1, 20),
                                "%s Floor, " % rng.choice(["2nd", "3rd", "4th", "Ground"])]) + first
        return Address([first, "%s %s" % (town, pc)], pc), area
    if country in ("us", "ca"):
        town, state, pc, area = _place(rng, w, country)
        first = "%s %s" % (_num(rng, 10, 9800), _street(rng, w, country))
        first += _extra(rng, 0.4, [", Suite %d" % rng.randint(100, 1900), ", Floor %d" % rng.randint(2, 30),
                                               " #%d" % rng.randint(100, 900)])
        sep = rng.choice([", ", " "]) if country == "us" else rng.choice([" ", ", "])
        two = "%s%s%s  %s" % (town, sep, state, pc) if country == "ca" and rng.random() < 0.5 else \
            "%s%s%s %s" % (town, sep, state, pc)
        return Address([first, " ".join(two.split())], pc), area
    if country == "au":
        town, state, pc, area = _place(rng, w, country)
        first = "%s %s" % (_num(rng), _street(rng, w, country))
        if rng.random() < 0.5:
            first = rng.choice(["Level %d, " % rng.randint(2, 40), "Suite %d, " % rng.randint(2, 60)]) + first
        return Address([first, "%s %s %s" % (town.upper() if rng.random() < 0.4 else town, state, pc)], pc), area
    if country == "ie":
        town, pc, area = _place(rng, w, country)
        lines = ["%s %s" % (_num(rng, 1, 90), _street(rng, w, country)), town]
        if rng.random() < 0.5:
            lines = [rng.choice(["Unit %d, " % rng.randint(1, 30), "Block %s, " % rng.choice("ABCD")]) + lines[0]] + lines[1:]
        lines.append(pc)
        return Address(lines, pc), area
    if country in ("nl", "dk", "no", "de", "at", "ch", "be"):
        town, pc, area = _place(rng, w, country)
        street, n = _street(rng, w, country), _num(rng, 1, 180)
        first = "%s %s" % (street, n)
        if country == "at" and rng.random() < 0.5:
            first += "/%d" % rng.randint(1, 12)
        if country == "dk" and rng.random() < 0.5:
            first += ", %d. sal" % rng.randint(1, 5)
        if country == "be" and rng.random() < 0.3:
            first += " bus %d" % rng.randint(1, 20)
        if country == "de" and rng.random() < 0.2:
            first += ", %d. OG" % rng.randint(1, 5)
        two = "%s %s" % (pc, town)
        if country == "ch" and rng.random() < 0.3:
            two = "CH-" + two
        lines = [first, two]
        ad = Address(lines, pc)
        if two.startswith("CH-"):
            ad.postal = pc
        return ad, area
    if country == "fr":
        town, pc, area = _place(rng, w, country)
        first = "%s%s %s" % (_num(rng, 1, 140), rng.choice([",", "", " bis,"]), _street(rng, w, country))
        lines = [first, "%s %s" % (pc, town.upper() if rng.random() < 0.5 else town)]
        if rng.random() < 0.25:
            lines.insert(1, "CS %d" % rng.randint(10000, 90000))
        return Address(lines, pc), area
    if country == "it":
        town, pc, area, prov = _place(rng, w, country)
        first = "%s%s %s" % (_street(rng, w, country), rng.choice([",", ""]), _num(rng, 1, 200))
        return Address([first, "%s %s (%s)" % (pc, town, prov) if rng.random() < 0.5 else "%s %s %s" % (pc, town, prov)], pc), area
    if country == "es":
        town, pc, area = _place(rng, w, country)
        first = "%s, %s" % (_street(rng, w, country), _num(rng, 1, 200))
        first += _extra(rng, 0.5, [", %dº %s" % (rng.randint(1, 9), rng.choice("ABCD")), ", planta %d" % rng.randint(1, 12)])
        return Address([first, "%s %s" % (pc, town)], pc), area
    if country == "ar":
        town, pc, area = _place(rng, w, country)
        first = "%s %s" % (_street(rng, w, country), _num(rng, 100, 4800))
        first += _extra(rng, 0.6, [", Piso %d" % rng.randint(1, 20), ", %dº %s" % (rng.randint(1, 15), rng.choice("ABCD")),
                                               " – Of. %d" % rng.randint(1, 40)])
        return Address([first, "%s %s" % (pc, town)], pc), area
    if country == "pt":
        town, pc, area = _place(rng, w, country)
        first = "%s, %s" % (_street(rng, w, country), _num(rng, 1, 300))
        first += _extra(rng, 0.5, [", %d.º Esq." % rng.randint(1, 8), ", %d.º Dto." % rng.randint(1, 8),
                                               " – Piso %d" % rng.randint(1, 9)])
        return Address([first, "%s %s" % (pc, town)], pc), area
    if country == "br":
        town, pc, area, state, district = _place(rng, w, country)
        first = "%s, %s" % (_street(rng, w, country), _num(rng, 10, 3000))
        first += _extra(rng, 0.6, [" – %dº andar" % rng.randint(1, 25), ", sala %d" % rng.randint(101, 1900),
                                               " – cj. %d" % rng.randint(11, 190)])
        if rng.random() < 0.5:
            lines = [first, "%s – %s/%s" % (district, town, state), "CEP %s" % pc]
        else:
            lines = [first, "%s, %s – %s, %s" % (district, town, state, pc)]
        ad = Address(lines, pc)
        if lines[-1].startswith("CEP"):
            ad.also.append(" ".join(lines[:-1] + [pc]))
        return ad, area
    if country == "ru":
        town, pc, area = _place(rng, w, country)
        first = "%s, д. %s" % (_street(rng, w, country), _num(rng, 1, 120))
        first += _extra(rng, 0.6, [", офис %d" % rng.randint(2, 900), ", стр. %d" % rng.randint(1, 9),
                                               ", оф. %d" % rng.randint(2, 500)])
        if rng.random() < 0.5:
            return Address(["%s, %s," % (pc, town), first], pc), area
        return Address([first, "%s, %s" % (town, pc)], pc), area
    if country == "jp":
        region, pc, area = _place(rng, w, country)
        nums = (rng.randint(1, 9), rng.randint(1, 30), rng.randint(1, 25))
        # Columns set the chome and block numbers in words more often than with dashes.
        block = "%d丁目%d番%d号" % nums if vertical and rng.random() < 0.6 else "%d-%d-%d" % nums
        line1 = region + _street(rng, w, country) + block
        lines = [line1]
        if rng.random() < 0.7:
            lines.append(rng.choice(w["buildings"]) + rng.choice(["%dF" % rng.randint(2, 15), "%d階" % rng.randint(2, 15),
                                                                  " %d号室" % rng.randint(201, 1208)]))
        mark = rng.choice(["〒", "pin", "pin", ""])
        return Address(lines, pc, mark), area
    if country == "cn":
        region, pc, area = _place(rng, w, country)
        line = region + _street(rng, w, country) + "%d号" % rng.randint(1, 999)
        if rng.random() < 0.6:
            line += rng.choice(w["buildings"]) + "%d%s" % (rng.randint(2, 30), rng.choice(["楼", "层", "F"]))
        ad = Address([line], pc)
        if rng.random() < 0.7:
            ad.code_line = pc
        else:
            ad.postal = ""
        return ad, area
    if country == "tw":
        region, pc, area = _place(rng, w, country)
        line = region + _street(rng, w, country) + "%d號" % rng.randint(1, 600)
        if rng.random() < 0.6:
            line += "%d樓" % rng.randint(2, 25) + (rng.choice(["之%d" % rng.randint(1, 5), ""]))
        if rng.random() < 0.5:
            ad = Address([pc + line], pc)
            ad.also.append(line)
        else:
            ad = Address([line], "")
        return ad, area
    if country == "hk":
        region, _, area = _place(rng, w, country)
        line = region + _street(rng, w, country) + "%d號" % rng.randint(1, 300)
        line += rng.choice(w["buildings"]) + "%d樓" % rng.randint(2, 40) + rng.choice(["", "%s室" % rng.choice("ABCD")])
        return Address([line], ""), area
    if country == "kr":
        region, pc, area = _place(rng, w, country)
        line = "%s %s %d" % (region, _street(rng, w, country), rng.randint(1, 400))
        if rng.random() < 0.6:
            line += rng.choice([", %d층" % rng.randint(2, 25), " %s %d층" % (rng.choice(w["buildings"]), rng.randint(2, 25)),
                                ", %d호" % rng.randint(101, 1800)])
        ad = Address([line], pc, rng.choice(["우", "()", "()"]))
        # The address read together with the code printed before it is right as well.
        ad.also.append(("우 %s %s" if ad.postal_mark == "우" else "(%s) %s") % (pc, line))
        return ad, area
    raise ValueError(country)


# -------------------------------------------------------------------------------------------------
# Telephone numbers as each country prints them: (office, mobile) forms from an area code.

def _fmt(rng, pattern):
    return "".join(rng.choice("0123456789") if c == "#" else c for c in pattern)


# (office abroad, office at home, mobile abroad, mobile at home); {a} is the area code, {b} the same
# without its trunk 0, {r} the local part that suits the area code's length; a list is a choice.
NUMBER_FORMS = {
    "uk": ("+44 (0){b} {r}", "{a} {r}", "+44 (0)7### ######", "07### ######"),
    "us": (["({a}) ###-####", "{a}-###-####", "{a}.###.####", "+1 {a} ### ####"],) * 2 + (["{a}-###-####", "({a}) ###-####"],) * 2,
    "ca": (["{a}-###-####", "({a}) ###-####", "+1 {a} ### ####"],) * 4,
    "au": ("+61 {b} #### ####", "({a}) #### ####", "+61 4## ### ###", "04## ### ###"),
    "ie": ("+353 {b} ### ####", "{a} ### ####", "+353 8# ### ####", "08# ### ####"),
    "nl": ("+31 {b} ### ####", "{a}-### ####", "+31 6 #### ####", "06-#### ####"),
    "dk": ("+45 ## ## ## ##",) * 4,
    "no": ("+47 ## ## ## ##", "## ## ## ##", "+47 9## ## ###", "9## ## ###"),
    "de": ("+49 {b} ### ###-##", "{a} / ### ## ##", "+49 1## ### ####", "01## ### ####"),
    "at": ("+43 {b} ### ## ##", "{a} ### ## ##", "+43 66# ### ## ##", "066# ### ## ##"),
    "ch": ("+41 {b} ### ## ##", "{a} ### ## ##", "+41 7# ### ## ##", "07# ### ## ##"),
    "fr": ("+33 {b} ## ## ## ##", "{a} ## ## ## ##", "+33 6 ## ## ## ##", "06 ## ## ## ##"),
    "be": ("+32 {b} ### ## ##", "{a} ### ## ##", "+32 47# ## ## ##", "047# ## ## ##"),
    "it": ("+39 {a} ### ####", "{a} ### ####", "+39 3## ### ####", "3## ### ####"),
    "es": ("+34 {a} ### ###", "{a} ### ###", "+34 6## ### ###", "6## ## ## ##"),
    "ar": ("+54 {a} ####-####", "(0{a}) ####-####", "+54 9 {a} ####-####", "(0{a}) 15-####-####"),
    "pt": ("+351 {a} ### ####", "{a} ### ####", "+351 9## ### ###", "9## ### ###"),
    "br": ("+55 {a} ####-####", "({a}) ####-####", "+55 {a} 9####-####", "({a}) 9####-####"),
    "ru": ("+7 ({a}) ###-##-##", "8 ({a}) ###-##-##", "+7 9## ###-##-##", "8 (9##) ###-##-##"),
    "jp": ("+81 {b}-{r}", "{a}-{r}", ["+81 90-####-####", "+81 80-####-####"], ["090-####-####", "080-####-####", "070-####-####"]),
    "cn": ("+86 {b} ####-####", "{a}-####-####", "+86 1## #### ####", ["13# #### ####", "18#-####-####"]),
    "tw": ("+886-{b}-####-####", "({a}) ####-####", "+886-9##-###-###", "09##-###-###"),
    "hk": ("+852 #### ####",) * 2 + ("+852 9### ####",) * 2,
    "kr": ("+82-{b}-###-####", "{a}-###-####", "+82-10-####-####", "010-####-####"),
}
# Share of cards whose office number is written for callers abroad; Japanese cards seldom do.
ABROAD = {"jp": 0.08, "cn": 0.3, "tw": 0.3, "kr": 0.3}
# The local part after an area code of a given length, where the country's numbers have a fixed length.
LOCAL = {"uk": {4: "### ####", 5: "######"}, "jp": {2: "####-####", 3: "###-####", 4: "##-####"}}


def numbers(rng, country, area):
    """An office number, a fax beside it (the same but its last two digits) and a mobile, as printed."""
    abroad = rng.random() < ABROAD.get(country, 0.45)
    forms = NUMBER_FORMS[country]
    local = LOCAL.get(country, {}).get(len(area), "#### ####")
    picked = []
    for form in (forms[0 if abroad else 1], forms[2 if abroad else 3]):
        form = rng.choice(form) if isinstance(form, list) else form
        picked.append(_fmt(rng, form.format(a=area, b=area[1:], r=local)))
    office, mobile = picked
    return office, office[:-2] + digits(rng, 2), mobile


# A register or tax line some cards print under the company (never a field of the card).
REGISTER = {
    "de": lambda r: "USt-IdNr. DE%s" % digits(r, 9), "at": lambda r: "UID: ATU%s" % digits(r, 8),
    "ch": lambda r: "UID CHE-%s.%s.%s MWST" % (digits(r, 3), digits(r, 3), digits(r, 3)),
    "fr": lambda r: "SIRET %s %s %s %s" % (digits(r, 3), digits(r, 3), digits(r, 3), digits(r, 5)),
    "be": lambda r: "TVA BE 0%s.%s.%s" % (digits(r, 3), digits(r, 3), digits(r, 3)),
    "it": lambda r: "P.IVA %s" % digits(r, 11), "es": lambda r: "CIF B%s" % digits(r, 8),
    "ar": lambda r: "CUIT 30-%s-%s" % (digits(r, 8), digits(r, 1)), "pt": lambda r: "NIF %s" % digits(r, 9),
    "br": lambda r: "CNPJ %s.%s.%s/0001-%s" % (digits(r, 2), digits(r, 3), digits(r, 3), digits(r, 2)),
    "ru": lambda r: "ИНН %s  КПП %s" % (digits(r, 10), digits(r, 9)) if r.random() < 0.5 else "ИНН %s" % digits(r, 10),
    "nl": lambda r: "KvK %s" % digits(r, 8), "dk": lambda r: "CVR-nr. %s" % digits(r, 8),
    "no": lambda r: "Org.nr. %s %s %s" % (digits(r, 3), digits(r, 3), digits(r, 3)),
    "uk": lambda r: "Registered in England No. %s" % digits(r, 8), "ie": lambda r: "CRO No. %s" % digits(r, 6),
    "au": lambda r: "ABN %s %s %s %s" % (digits(r, 2), digits(r, 3), digits(r, 3), digits(r, 3)),
    "cn": lambda r: "统一社会信用代码 91%s" % digits(r, 16), "kr": lambda r: "사업자등록번호 %s-%s-%s" % (digits(r, 3), digits(r, 2), digits(r, 5)),
}

LEGAL = {
    "uk": ["Ltd", "Limited", "LLP", "plc"], "us": ["Inc.", "LLC", "Corp.", "PLLC"], "au": ["Pty Ltd", "Pty. Ltd."],
    "ie": ["Ltd", "DAC", "Teoranta"], "ca": ["Inc.", "Ltd.", "Corp."], "nl": ["B.V.", "N.V."], "dk": ["ApS", "A/S"],
    "no": ["AS", "ASA"], "de": ["GmbH", "GmbH & Co. KG", "AG", "KG", "e.K."], "at": ["GmbH", "AG", "OG"],
    "ch": ["AG", "GmbH", "SA"], "fr": ["SAS", "SARL", "SA"], "be": ["SRL", "SA", "BV"], "it": ["S.r.l.", "S.p.A.", "S.n.c."],
    "es": ["S.L.", "S.A.", "S.L.U."], "ar": ["S.R.L.", "S.A.", "S.A.S."], "pt": ["Lda.", "S.A.", "Unipessoal Lda."],
    "br": ["Ltda.", "S.A.", "EIRELI"], "ru": ["ООО «{}»", "АО «{}»", "ПАО «{}»"],
}
TLD = {"uk": ".co.uk", "us": ".com", "au": ".com.au", "ie": ".ie", "ca": ".ca", "nl": ".nl", "dk": ".dk", "no": ".no",
       "de": ".de", "at": ".at", "ch": ".ch", "fr": ".fr", "be": ".be", "it": ".it", "es": ".es", "ar": ".com.ar",
       "pt": ".pt", "br": ".com.br", "ru": ".ru", "jp": ".co.jp", "cn": ".com.cn", "tw": ".com.tw", "hk": ".com.hk",
       "kr": ".co.kr"}
