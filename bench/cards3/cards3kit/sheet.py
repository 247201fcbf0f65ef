"""One card face drawn with cairo, its text laid out by Pango: lines, vertical columns with upright
East-Asian glyphs, and Latin columns turned by 90°."""
import math

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402
from PIL import Image  # noqa: E402

DPI = 300


def mm(v):
    return v * DPI / 25.4


def pt(v):
    return v * DPI / 72.0


class Style:
    def __init__(self, face, size, weight="Regular", colour=(0.1, 0.1, 0.1), tracking=0.0):
        self.face, self.size, self.weight, self.colour, self.tracking = face, size, weight, colour, tracking

    def but(self, **kw):
        out = Style(self.face, self.size, self.weight, self.colour, self.tracking)
        for k, v in kw.items():
            setattr(out, k, v)
        return out


class Sheet:
    def __init__(self, width, height, paper=(1, 1, 1)):
        self.width, self.height = int(round(width)), int(round(height))
        self.surface = cairo.ImageSurface(cairo.FORMAT_RGB24, self.width, self.height)
        self.cr = cairo.Context(self.surface)
        self.cr.set_source_rgb(*paper)
        self.cr.paint()
        self.options = cairo.FontOptions()
        self.options.set_antialias(cairo.ANTIALIAS_GRAY)
        self.options.set_hint_style(cairo.HINT_STYLE_NONE)
        self.options.set_hint_metrics(cairo.HINT_METRICS_OFF)

    def _layout(self, text, style, gravity=None):
        layout = PangoCairo.create_layout(self.cr)
        PangoCairo.context_set_font_options(layout.get_context(), self.options)
        if gravity is not None:
            ctx = layout.get_context()
            ctx.set_base_gravity(gravity)
            ctx.set_gravity_hint(Pango.GravityHint.STRONG)
            layout.context_changed()
        desc = Pango.FontDescription.from_string("%s %s" % (style.face, style.weight))
        desc.set_absolute_size(pt(style.size) * Pango.SCALE)
        layout.set_font_description(desc)
        layout.set_text(text, -1)
        if style.tracking:
            attrs = Pango.AttrList()
            attrs.insert(Pango.attr_letter_spacing_new(int(pt(style.size) * style.tracking * Pango.SCALE)))
            layout.set_attributes(attrs)
        return layout

    def measure(self, text, style):
        """Width and height in pixels of one line of text (its logical box)."""
        _, logical = self._layout(text, style).get_pixel_extents()
        return logical.width, logical.height

    def fit(self, text, style, room):
        """The style, made smaller until the line fits in room pixels."""
        while self.measure(text, style)[0] > room and style.size > 4.5:
            style = style.but(size=style.size * 0.94)
        return style

    def text(self, x, y, text, style, align="left"):
        """Sets one line with its top at y; x is its left, centre or right edge by align. Returns (w, h)."""
        layout = self._layout(text, style)
        _, logical = layout.get_pixel_extents()
        w = logical.width
        left = {"left": x, "center": x - w / 2, "right": x - w}[align]
        self.cr.save()
        self.cr.set_source_rgb(*style.colour)
        self.cr.move_to(left - logical.x, y)
        PangoCairo.show_layout(self.cr, layout)
        self.cr.new_path()
        self.cr.restore()
        return w, logical.height

    def column(self, x_right, y_top, text, style):
        """Sets a vertical column, read downwards, with its right edge at x_right; glyphs stand upright.
        Returns (length, thickness) in pixels."""
        self.cr.save()
        self.cr.translate(x_right, y_top)
        self.cr.rotate(math.pi / 2)
        layout = self._layout(text, style, Pango.Gravity.EAST)
        PangoCairo.update_layout(self.cr, layout)
        _, logical = layout.get_pixel_extents()
        self.cr.set_source_rgb(*style.colour)
        self.cr.move_to(-logical.x, -logical.y)
        PangoCairo.show_layout(self.cr, layout)
        self.cr.new_path()
        self.cr.restore()
        return logical.width, logical.height

    def column_size(self, text, style):
        self.cr.save()
        self.cr.rotate(math.pi / 2)
        layout = self._layout(text, style, Pango.Gravity.EAST)
        PangoCairo.update_layout(self.cr, layout)
        _, logical = layout.get_pixel_extents()
        self.cr.restore()
        return logical.width, logical.height

    def turned(self, x_right, y_top, text, style):
        """Sets a Latin line turned 90° clockwise (read downwards) with its right edge at x_right."""
        w, h = self.measure(text, style)
        self.cr.save()
        self.cr.translate(x_right, y_top)
        self.cr.rotate(math.pi / 2)
        layout = self._layout(text, style)
        PangoCairo.update_layout(self.cr, layout)
        _, logical = layout.get_pixel_extents()
        self.cr.set_source_rgb(*style.colour)
        self.cr.move_to(-logical.x, 0)
        PangoCairo.show_layout(self.cr, layout)
        self.cr.new_path()
        self.cr.restore()
        return w, h

    def image(self):
        self.surface.flush()
        data = bytes(self.surface.get_data())
        im = Image.frombuffer("RGBA", (self.width, self.height), data, "raw", "BGRA", self.surface.get_stride(), 1)
        return im.convert("RGB")
