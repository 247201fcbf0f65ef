"""Horizontal card layouts. Every layout places the company (with its logo shape), the person, the
address and the numbers; a layout that does not fit is set again a size smaller."""
from . import shapes
from .blocks import Block, Line
from .sheet import Style, mm, pt

INKS = [(0.08, 0.08, 0.1), (0.15, 0.15, 0.18), (0.1, 0.12, 0.2), (0.2, 0.16, 0.12)]
ACCENTS = [(0.05, 0.3, 0.55), (0.6, 0.1, 0.12), (0.1, 0.45, 0.3), (0.35, 0.2, 0.5), (0.8, 0.4, 0.05), (0.15, 0.15, 0.15)]


class Scheme:
    """The faces, sizes and colours of one card."""

    def __init__(self, rng, card, faces):
        key = card.lang if card.script == "chinese" else card.script
        body = faces.BODY[key]
        self.face = rng.choice(sorted(body))
        self.weights = body[self.face]
        self.name_face = rng.choice(sorted(body)) if rng.random() < 0.4 else self.face
        self.name_weight = rng.choice(body[self.name_face])
        self.latin_face = self.face if card.script in ("latin", "cyrillic") else rng.choice(faces.ASIAN_LATIN)
        self.ink = rng.choice(INKS)
        self.accent = rng.choice(ACCENTS)
        self.name_size = rng.uniform(10.5, 14)
        self.body_size = rng.uniform(6.6, 7.8)
        self.company_size = rng.uniform(9, 12.5)
        self.tracking = rng.choice([0, 0, 0.04, 0.1])
        self.sep = rng.choice([": ", " ", " | ", ". "]) if card.script in ("latin", "cyrillic") else rng.choice(["：", " ", ": "])
        self.reading_kata = rng.random() < 0.4

    def weight(self, want):
        return want if want in self.weights else ("Bold" if want in ("Semi-Bold", "Medium") and "Bold" in self.weights
                                                  else self.weights[-1] if want == "Bold" else "Regular")

    def style(self, role, scale=1.0):
        if role == "name":
            return Style(self.name_face, self.name_size * scale, self.name_weight, self.ink, self.tracking)
        if role == "company":
            return Style(self.face, self.company_size * scale, self.weight("Bold"), self.accent, self.tracking * 1.5)
        if role == "small":
            return Style(self.face, self.body_size * 0.82 * scale, self.weights[0], self.ink)
        if role == "latin":
            return Style(self.latin_face, self.body_size * scale, "Regular", self.ink)
        if role == "label":
            return Style(self.face, self.body_size * scale, self.weight("Bold"), self.accent)
        return Style(self.face, self.body_size * scale, "Regular", self.ink)


def _katakana(text):
    return "".join(chr(ord(c) + 0x60) if "\u3041" <= c <= "\u3096" else c for c in text)


def company_block(card, sch, scale):
    lines = [Line([(card.company, sch.style("company", scale))])]
    if card.show_company_latin:
        lines.append(Line([(card.company_latin, sch.style("small", scale).but(face=sch.latin_face))]))
    if card.register:
        lines.append(Line([(card.register, sch.style("small", scale))]))
    return Block(lines)


def person_block(card, sch, scale, opts):
    name_style = sch.style("name", scale)
    lines = []
    if card.show_reading:
        reading = _katakana(card.name_reading) if sch.reading_kata else card.name_reading
        title_run = (card.title, sch.style("body", scale * 1.15))
        lines.append(Line([(reading, sch.style("small", scale))], indent=title_run if card.title_before_name else None))
    name = card.name + card.post_nominal
    if card.title_before_name:
        lines.append(Line([(card.title, sch.style("body", scale * 1.15)), (name, name_style)]))
    else:
        lines.append(Line([(name, name_style)]))
    if card.show_latin_name:
        lines.append(Line([(card.name_latin, sch.style("latin", scale))]))
    role = []
    if card.department:
        role.append(card.department)
    if not card.title_before_name:
        role.append(card.title)
    if opts.get("role_one_line") and len(role) == 2:
        joiner = " " if card.script != "latin" and card.script != "cyrillic" else opts.get("joiner", " | ")
        role = [joiner.join(role)]
    lines += [Line([(r, sch.style("body", scale))]) for r in role]
    return Block(lines, spacing=0.12)


def address_block(card, sch, scale, opts, align_lead=True):
    ad, body = card.address, sch.style("body", scale)
    lines = []
    prefix = opts.get("address_label", "")
    if card.country == "jp":
        if ad.postal_mark == "pin":
            lines.append(Line([(ad.postal, body)], icon="pin"))
        elif opts.get("code_inline"):
            return Block([Line([("%s%s %s" % (ad.postal_mark, ad.postal, ad.lines[0]), body)])] +
                         [Line([(x, body)]) for x in ad.lines[1:]])
        else:
            lines.append(Line([(ad.postal_mark + ad.postal, body)]))
        lines += [Line([(x, body)]) for x in ad.lines]
        return Block(lines, lead_column=False)
    if card.country == "kr":
        if ad.postal_mark == "우":
            lines.append(Line([("우 " + ad.postal, body)]))
            lines += [Line([(prefix + x, body)]) for x in ad.lines]
        else:
            lines += [Line([("%s(%s) %s" % (prefix, ad.postal, ad.lines[0]), body)])]
        return Block(lines)
    if ad.postal_mark == "pin":
        lines.append(Line([(ad.lines[0], body)], icon="pin"))
        lines += [Line([(x, body)]) for x in ad.lines[1:]]
        return Block(lines, lead_column=align_lead)
    lines += [Line([(prefix + ad.lines[0], body)])] + [Line([(x, body)]) for x in ad.lines[1:]]
    if ad.code_line:
        lines.append(Line([(opts.get("postal_label", "邮编：") + ad.code_line, body)]))
    return Block(lines)


def contact_block(card, sch, scale, kinds=("phone", "fax", "mobile", "email", "url")):
    body, label = sch.style("body", scale), sch.style("label", scale)
    lines = []
    for r in card.rows:
        if r.kind not in kinds:
            continue
        style = sch.style("latin", scale) if r.kind in ("email", "url") else body
        if card.label_mode == "icon":
            lines.append(Line([(r.value, style)], icon=r.kind))
        elif r.label:
            lines.append(Line([(r.value, style)], label=r.label + sch.sep.rstrip() if sch.sep.strip() else r.label,
                              label_style=label))
        else:
            lines.append(Line([(r.value, style)]))
    return Block(lines, spacing=0.22)


def _boxes_fit(boxes, w, h):
    for i, (x0, y0, x1, y1) in enumerate(boxes):
        if x0 < 0 or y0 < 0 or x1 > w or y1 > h:
            return False
        for (a0, b0, a1, b1) in boxes[i + 1:]:
            if x0 < a1 and a0 < x1 and y0 < b1 and b0 < y1:
                return False
    return True


def _box(block, sheet, x, y, align):
    w, h = block.size(sheet)
    left = {"left": x, "center": x - w / 2, "right": x - w}[align]
    return (left, y, left + w, y + h)


def _with_logo(box, logo_at, size):
    """A block's box grown to hold the logo drawn beside it."""
    if not logo_at or not size:
        return box
    x0, y0, x1, y1 = box
    return (min(x0, logo_at[0]), min(y0, logo_at[1]), max(x1, logo_at[0] + size), max(y1, logo_at[1] + size))


def _logo_size(sch, scale):
    return pt(sch.company_size * scale) * 1.5


def plan(layout, sheet, card, sch, opts, scale):
    """The blocks of a layout at a scale, each as (block, x, y, align, logo_at)."""
    W, H, m = sheet.width, sheet.height, mm(opts["margin"])
    comp, pers = company_block(card, sch, scale), person_block(card, sch, scale, opts)
    addr, cont = address_block(card, sch, scale, opts), contact_block(card, sch, scale)
    logo = _logo_size(sch, scale) if card.logo else 0
    gap = logo * 1.25 if logo else 0
    out = []
    if layout == "stack-left":
        out.append((comp, m + gap, m, "left", (m, m)))
        out.append((pers, m, m + comp.size(sheet)[1] + mm(5), "left", None))
        ch, ah = cont.size(sheet)[1], addr.size(sheet)[1]
        out.append((cont, m, H - m - ch, "left", None))
        out.append((addr, W - m, H - m - ah, "right", None))
    elif layout == "split":
        cw = comp.size(sheet)[0]
        out.append((pers, m, m, "left", None))
        out.append((comp, W - m, m, "right", (W - m - cw - gap, m)))
        ch, ah = cont.size(sheet)[1], addr.size(sheet)[1]
        out.append((addr, m, H - m - ah, "left", None))
        out.append((cont, W - m - cont.size(sheet)[0], H - m - ch, "left", None))
    elif layout == "centred":
        lines = addr.lines + cont.lines
        rest = Block(lines, lead_column=False, spacing=0.16)
        cw = comp.size(sheet)[0]
        out.append((comp, W / 2 + gap / 2, m, "center", (W / 2 - cw / 2 - gap / 2, m)))
        y = m + comp.size(sheet)[1] + mm(3.5)
        out.append((pers, W / 2, y, "center", None))
        rh = rest.size(sheet)[1]
        out.append((rest, W / 2, H - m - rh, "center", None))
    elif layout == "stripe":
        band = mm(opts["band"])
        x = band + m
        out.append((comp, x, m, "left", None))
        out.append((pers, x, m + comp.size(sheet)[1] + mm(3), "left", None))
        rest = Block(addr.lines + cont.lines, lead_column=False, spacing=0.16)
        rh = rest.size(sheet)[1]
        out.append((rest, x, H - m - rh, "left", None))
    elif layout == "rail":
        right = Block(addr.lines + cont.lines, lead_column=False, spacing=0.2)
        rw, rh = right.size(sheet)
        out.append((right, W - m - rw, (H - rh) / 2, "left", None))
        out.append((comp, m + gap, m, "left", (m, m)))
        ph = pers.size(sheet)[1]
        out.append((pers, m, H - m - ph, "left", None))
    return out


def draw(layout, sheet, card, sch, opts, rng):
    scale = 1.0
    while True:
        placed = plan(layout, sheet, card, sch, opts, scale)
        boxes = [_with_logo(_box(b, sheet, x, y, a), logo_at, _logo_size(sch, scale) if card.logo else 0)
                 for b, x, y, a, logo_at in placed]
        if layout == "stripe":
            boxes.append((0, 0, mm(opts["band"]) + mm(1), sheet.height))
        if _boxes_fit(boxes, sheet.width, sheet.height) or scale < 0.5:
            break
        scale *= 0.94
    if layout == "stripe":
        sheet.cr.set_source_rgb(*sch.accent)
        sheet.cr.rectangle(0, 0, mm(opts["band"]), sheet.height)
        sheet.cr.fill()
        if card.logo:
            s = mm(opts["band"]) * 0.55
            shapes.logo(sheet.cr, card.logo, (mm(opts["band"]) - s) / 2, mm(opts["margin"]), s, (1, 1, 1))
    for block, x, y, align, logo_at in placed:
        if logo_at and card.logo:
            shapes.logo(sheet.cr, card.logo, logo_at[0], logo_at[1], _logo_size(sch, scale), sch.accent)
        block.draw(sheet, x, y, align, icon_colour=sch.accent if rng.random() < 0.5 else sch.ink)
    if layout == "centred" and rng.random() < 0.6:
        sheet.cr.set_source_rgb(*sch.accent)
        y = placed[2][2] - mm(1.8)
        sheet.cr.rectangle(sheet.width / 2 - mm(8), y, mm(16), max(2, mm(0.25)))
        sheet.cr.fill()


LAYOUTS = ["stack-left", "split", "centred", "stripe", "rail"]
