"""Drawn marks: the icons that label numbers (handset, printer, mobile, envelope, globe, pin) and the
simple logo shapes set before a company name. Each is drawn with cairo paths in a box of size s."""
import math


def icon(cr, kind, x, y, s, colour, filled=True):
    """Draws the icon of kind with its top-left corner at (x, y) in a box of s pixels."""
    cr.save()
    cr.new_path()
    cr.translate(x, y)
    cr.set_source_rgb(*colour)
    cr.set_line_width(max(1.5, s * 0.09))
    {"phone": _handset, "fax": _printer, "mobile": _mobile, "email": _envelope, "url": _globe, "pin": _pin}[kind](cr, s, filled)
    cr.restore()


def _finish(cr, filled):
    if filled:
        cr.fill()
    else:
        cr.stroke()


def _handset(cr, s, filled):
    # A receiver lying on its back: two ear cups joined by a curved grip.
    cr.move_to(s * 0.12, s * 0.30)
    cr.curve_to(s * 0.12, s * 0.05, s * 0.88, s * 0.05, s * 0.88, s * 0.30)
    cr.line_to(s * 0.88, s * 0.42)
    cr.line_to(s * 0.66, s * 0.42)
    cr.line_to(s * 0.66, s * 0.30)
    cr.curve_to(s * 0.58, s * 0.24, s * 0.42, s * 0.24, s * 0.34, s * 0.30)
    cr.line_to(s * 0.34, s * 0.42)
    cr.line_to(s * 0.12, s * 0.42)
    cr.close_path()
    cr.fill()
    cr.move_to(s * 0.38, s * 0.40)
    cr.line_to(s * 0.62, s * 0.40)
    cr.line_to(s * 0.86, s * 0.88)
    cr.line_to(s * 0.14, s * 0.88)
    cr.close_path()
    _finish(cr, filled)


def _printer(cr, s, filled):
    cr.rectangle(s * 0.28, s * 0.08, s * 0.44, s * 0.26)
    cr.stroke()
    cr.rectangle(s * 0.08, s * 0.34, s * 0.84, s * 0.38)
    _finish(cr, filled)
    cr.rectangle(s * 0.26, s * 0.60, s * 0.48, s * 0.32)
    cr.set_line_width(max(1.5, s * 0.07))
    cr.stroke()


def _mobile(cr, s, filled):
    w, h, x0, y0, r = s * 0.48, s * 0.9, s * 0.26, s * 0.05, s * 0.08
    cr.new_sub_path()
    cr.arc(x0 + w - r, y0 + r, r, -math.pi / 2, 0)
    cr.arc(x0 + w - r, y0 + h - r, r, 0, math.pi / 2)
    cr.arc(x0 + r, y0 + h - r, r, math.pi / 2, math.pi)
    cr.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()
    cr.stroke()
    cr.rectangle(x0 + s * 0.07, y0 + s * 0.12, w - s * 0.14, h - s * 0.30)
    _finish(cr, filled)
    cr.arc(x0 + w / 2, y0 + h - s * 0.09, s * 0.04, 0, 2 * math.pi)
    cr.fill()


def _envelope(cr, s, filled):
    cr.rectangle(s * 0.06, s * 0.2, s * 0.88, s * 0.6)
    cr.stroke()
    cr.move_to(s * 0.06, s * 0.2)
    cr.line_to(s * 0.5, s * 0.55)
    cr.line_to(s * 0.94, s * 0.2)
    cr.stroke()


def _globe(cr, s, filled):
    c, r = s * 0.5, s * 0.42
    cr.arc(c, c, r, 0, 2 * math.pi)
    cr.stroke()
    cr.save()
    cr.translate(c, c)
    cr.scale(0.45, 1)
    cr.arc(0, 0, r, 0, 2 * math.pi)
    cr.restore()
    cr.stroke()
    cr.move_to(c - r, c)
    cr.line_to(c + r, c)
    cr.stroke()


def _pin(cr, s, filled):
    c = s * 0.5
    cr.move_to(c, s * 0.95)
    cr.curve_to(s * 0.2, s * 0.6, s * 0.14, s * 0.45, s * 0.14, s * 0.38)
    cr.arc(c, s * 0.38, s * 0.36, math.pi, 2 * math.pi)
    cr.curve_to(s * 0.86, s * 0.45, s * 0.8, s * 0.6, c, s * 0.95)
    cr.close_path()
    cr.fill()
    cr.set_source_rgb(1, 1, 1)
    cr.arc(c, s * 0.38, s * 0.13, 0, 2 * math.pi)
    cr.fill()


def logo(cr, kind, x, y, s, colour):
    """A logo shape of kind in a box of s pixels at (x, y)."""
    cr.save()
    cr.new_path()
    cr.translate(x, y)
    cr.set_source_rgb(*colour)
    if kind == "circle":
        cr.arc(s / 2, s / 2, s * 0.48, 0, 2 * math.pi)
        cr.fill()
    elif kind == "ring":
        cr.set_line_width(s * 0.14)
        cr.arc(s / 2, s / 2, s * 0.4, 0, 2 * math.pi)
        cr.stroke()
        cr.arc(s / 2, s / 2, s * 0.14, 0, 2 * math.pi)
        cr.fill()
    elif kind == "square":
        cr.rectangle(0, 0, s * 0.45, s * 0.45)
        cr.rectangle(s * 0.55, s * 0.55, s * 0.45, s * 0.45)
        cr.fill()
        cr.set_line_width(s * 0.08)
        cr.rectangle(s * 0.55 + s * 0.04, s * 0.04, s * 0.37, s * 0.37)
        cr.stroke()
    elif kind == "triangle":
        cr.move_to(s / 2, 0)
        cr.line_to(s, s)
        cr.line_to(0, s)
        cr.close_path()
        cr.fill()
    elif kind == "bars":
        for i in range(4):
            h = s * (0.35 + 0.2 * i)
            cr.rectangle(i * s * 0.26, s - h, s * 0.18, h)
        cr.fill()
    elif kind == "diamond":
        cr.move_to(s / 2, 0)
        cr.line_to(s, s / 2)
        cr.line_to(s / 2, s)
        cr.line_to(0, s / 2)
        cr.close_path()
        cr.fill()
    cr.restore()
