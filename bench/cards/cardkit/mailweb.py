"""E-mail and web addresses drawn from a word list's own forms (`mail_locals`, `mail_domains`,
`free_mail`, `tlds`, `web_forms`, `mail_labels`, `web_labels`, `english`), so that a checking draw can
vary them beyond the renderer's few built-in shapes. Lists without these keys keep the built-in ones."""

FORM_KEYS = ("mail_locals", "web_forms")


def has_forms(w):
    return all(w.get(k) for k in FORM_KEYS)


def _fill(rng, template, given, family, w):
    g, f = given.lower().replace(" ", "").replace("-", ""), family.lower().replace(" ", "").replace("-", "")
    english = rng.choice(w.get("english") or [given]).lower()
    return template.format(g=g, f=f, gi=g[0], fi=f[0], e=english, F=family.capitalize(), G=given.capitalize(),
                           n=rng.randrange(1, 99), y=rng.randrange(60, 100), nnn=rng.randrange(100, 999),
                           q=_digits(rng))


def _digits(rng):
    width = rng.randrange(5, 11)
    return rng.randrange(10 ** (width - 1), 10 ** width)


def mail_and_web(rng, w, tlds, domain, given, family):
    """The e-mail (or "") and the web address (or "") of one card."""
    tld = rng.choice(w.get("tlds") or tlds)
    host = domain + tld
    mail = ""
    if rng.random() < 0.92:
        local = _fill(rng, rng.choice(w["mail_locals"]), given, family, w)
        free = w.get("free_mail") or []
        at = rng.choice(free) if free and rng.random() < 0.35 else host
        mail = "%s@%s" % (local, at)
    web = ""
    if rng.random() < 0.75:
        web = rng.choice(w["web_forms"]).format(host=host, lower=host.lower())
    return mail, web


def label(rng, w, kind, default):
    """A word list's own label for the e-mail or web row, or the built-in one."""
    own = w.get({"email": "mail_labels", "url": "web_labels"}[kind])
    return rng.choice(own) if own else default
