"""Japanese cards set in vertical columns read from right to left: company, title and name with a
furigana column beside it, postal code and address (continued over two columns when long), numbers;
the e-mail and web address as Latin columns turned by 90° at the left edge."""
from . import shapes
from .sheet import Style, mm, pt

WIDE = {ord(c): ord(c) + 0xFEE0 for c in "0123456789"}


class Column:
    def __init__(self, text, style, top=0.0, icon="", turned=False, gap_after=0.5, reading_of=None):
        self.text, self.style, self.top, self.icon, self.turned = text, style, top, icon, turned
        self.gap_after = gap_after    # in units of the column's own size
        self.reading_of = reading_of  # a furigana column: (name column, offset of the name in it)


def _columns(card, sch, scale, opts, room):
    """The columns from right to left at a scale, splitting a long address column in two."""
    body = Style(sch.face, sch.body_size * 1.12 * scale, "Regular", sch.ink)
    cols = [Column(card.company, Style(sch.face, sch.company_size * 1.1 * scale, sch.weight("Bold"), sch.accent),
                   top=_logo(card, sch, scale) * 1.3, gap_after=0.9)]
    if card.department:
        cols.append(Column(card.department, body, top=mm(6) * scale, gap_after=0.3))
    name = Style(sch.name_face, sch.name_size * 1.6 * scale, sch.name_weight, sch.ink, 0.08)
    title_text = ""
    if card.title_before_name:
        title_text = card.title + "　"
    else:
        cols.append(Column(card.title, body, top=mm(6) * scale, gap_after=0.3))
    name_col = Column(title_text + card.name, name, top=mm(14) * scale, gap_after=0.8)
    name_col.title_text = title_text
    if card.show_reading:
        reading = card.name_reading.replace(" ", "　")
        cols.append(Column(reading, Style(sch.face, sch.body_size * 0.75 * scale, "Regular", sch.ink, 0.25),
                           gap_after=0.15, reading_of=name_col))
    cols.append(name_col)
    ad = card.address
    code = ad.postal if not opts.get("wide") else ad.postal.translate(WIDE)
    lines = [x.translate(WIDE) if opts.get("wide") else x for x in ad.lines]
    top = mm(4) * scale
    if ad.postal_mark == "pin":
        cols.append(Column(code, body, top=top, icon="pin", gap_after=0.28))
    else:
        cols.append(Column(ad.postal_mark + code, body, top=top, gap_after=0.28))
    for i, line in enumerate(lines):
        cols.append(Column(line, body, top=top + (pt(body.size) * 1.2 if i else 0), gap_after=0.28))
    for r in card.rows:
        if r.kind in ("email", "url"):
            continue
        value = r.value.translate(WIDE) if opts.get("wide") else r.value
        if card.label_mode == "icon":
            cols.append(Column(value, body, top=top, icon=r.kind, gap_after=0.28))
        else:
            cols.append(Column("%s　%s" % (r.label, value), body, top=top, gap_after=0.28))
    latin = Style(sch.latin_face, sch.body_size * 0.95 * scale, "Regular", sch.ink)
    for r in card.rows:
        if r.kind in ("email", "url"):
            cols.append(Column(r.value, latin, top=top, turned=True, gap_after=0.3))
    # A column longer than the card: the rest continues one column further left, a step lower;
    # a heading or name column is set smaller instead.
    out = []
    for c in cols:
        length = room - c.top - (pt(c.style.size) * 1.3 if c.icon else 0)
        if c.style is not body and not c.turned and c.style.size > 4:
            most = length / max(1, len(c.text)) / (1 + c.style.tracking) / pt(1)
            if c.style.size > most:
                c.style = c.style.but(size=most * 0.97)
        if not c.turned and c.reading_of is None and c.icon == "" and len(c.text) > 3:
            n = _fit_chars(c, length)
            if n < len(c.text) and c.style is body:
                out.append(Column(c.text[:n], c.style, c.top, gap_after=0.2))
                out.append(Column(c.text[n:], c.style, c.top + pt(c.style.size) * 1.0, gap_after=c.gap_after))
                continue
        out.append(c)
    return out


def _fit_chars(col, length):
    per = pt(col.style.size) * (1.0 + col.style.tracking)
    return max(1, int(length // per))


def _logo(card, sch, scale):
    return pt(sch.company_size * scale) * 1.6 if card.logo else 0


class Vertical:
    def __init__(self, sheet):
        self.sheet = sheet

    def length(self, col):
        if col.turned:
            return self.sheet.measure(col.text, col.style)[0]
        return self.sheet.column_size(col.text, col.style)[0]

    def thickness(self, col):
        """The room a column takes across: its em and a little, whatever line height the face asks for."""
        return pt(col.style.size) * (1.25 if col.turned else 1.1)

    def overhang(self, col):
        """How far the face's own line box stands out on each side of that room."""
        real = self.sheet.measure(col.text, col.style)[1] if col.turned else self.sheet.column_size(col.text, col.style)[1]
        return (real - self.thickness(col)) / 2


def draw(sheet, card, sch, opts, rng):
    W, H, m = sheet.width, sheet.height, mm(opts["margin"])
    v = Vertical(sheet)
    scale = 1.0
    while True:
        cols = _columns(card, sch, scale, opts, H - 2 * m)
        width = sum(v.thickness(c) + pt(c.style.size) * c.gap_after for c in cols)
        longest = max(c.top + v.length(c) + (pt(c.style.size) * 1.3 if c.icon else 0) for c in cols)
        if (width <= W - 2 * m and longest <= H - 2 * m) or scale < 0.45:
            break
        scale *= 0.94
    x = W - m
    upright = [c for c in cols if not c.turned]
    spare = min(mm(4), (W - 2 * m - width) / max(1, len(upright)))
    # The turned Latin columns stand at the left edge, the upright ones from the right edge on.
    left = m + sum(v.thickness(c) + pt(c.style.size) * c.gap_after for c in cols if c.turned)
    for c in cols:
        if c.turned and x > left:
            x = left
        t = v.thickness(c)
        y = m + c.top
        if c.reading_of is not None:
            name_col = c.reading_of
            y = m + name_col.top + (sheet.column_size(name_col.title_text, name_col.style)[0] if name_col.title_text else 0)
        if c is cols[0] and card.logo:
            s = _logo(card, sch, scale)
            shapes.logo(sheet.cr, card.logo, x - t / 2 - s / 2, m, s, sch.accent)
        if c.icon:
            s = pt(c.style.size)
            shapes.icon(sheet.cr, c.icon, x - t / 2 - s / 2, y, s, sch.accent if opts.get("accent_icons") else sch.ink)
            y += s * 1.3
        if c.turned:
            sheet.turned(x + v.overhang(c), y, c.text, c.style)
        else:
            sheet.column(x + v.overhang(c), y, c.text, c.style)
        x -= t + pt(c.style.size) * c.gap_after + (0 if c.reading_of is not None or c.turned else spare)
