"""Lines and blocks of a horizontal card: a line is one or more runs of text (a title before a name
in a smaller size), sometimes after an icon or a label; a block is lines set one under the other."""
from . import shapes
from .sheet import pt


class Line:
    def __init__(self, runs, icon="", label="", label_style=None, indent=None):
        self.runs = runs              # [(text, Style)]
        self.icon, self.label, self.label_style = icon, label, label_style
        self.indent = indent          # a run of the next line this one starts after (furigana over a name)

    def height(self, sheet):
        return max(sheet.measure(t, s)[1] for t, s in self.runs)

    def shift(self, sheet):
        if not self.indent:
            return 0
        return sheet.measure(*self.indent)[0] + pt(self.indent[1].size) * 0.3

    def body_width(self, sheet):
        return self.shift(sheet) + sum(sheet.measure(t, s)[0] for t, s in self.runs) + \
            pt(self.runs[0][1].size) * 0.3 * (len(self.runs) - 1)

    def lead_width(self, sheet):
        size = self.runs[0][1].size
        if self.icon:
            return pt(size) * 1.45
        if self.label:
            return sheet.measure(self.label, self.label_style)[0] + pt(size) * 0.45
        return 0


class Block:
    def __init__(self, lines, lead_column=True, spacing=0.18):
        self.lines, self.lead_column, self.spacing = lines, lead_column, spacing

    def size(self, sheet):
        lead = max((ln.lead_width(sheet) for ln in self.lines), default=0) if self.lead_column else 0
        w = max((lead if self.lead_column else ln.lead_width(sheet)) + ln.body_width(sheet) for ln in self.lines)
        h = sum(ln.height(sheet) * (1 + self.spacing) for ln in self.lines)
        return w, h

    def draw(self, sheet, x, y, align="left", icon_colour=(0.2, 0.2, 0.2)):
        """Draws the block with its top at y; x is its left, centre or right edge. Returns its height."""
        w, _ = self.size(sheet)
        lead_col = max((ln.lead_width(sheet) for ln in self.lines), default=0) if self.lead_column else 0
        top = y
        for ln in self.lines:
            h = ln.height(sheet)
            lead = lead_col if self.lead_column else ln.lead_width(sheet)
            lw = lead + ln.body_width(sheet)
            if align == "left" or (self.lead_column and lead_col):
                left = {"left": x, "center": x - w / 2, "right": x - w}[align]
            else:
                left = {"center": x - lw / 2, "right": x - lw}[align]
            size = pt(ln.runs[0][1].size)
            if ln.icon:
                shapes.icon(sheet.cr, ln.icon, left, y + h * 0.5 - size * 0.48, size * 0.95, icon_colour)
            elif ln.label:
                sheet.text(left, y + (h - sheet.measure(ln.label, ln.label_style)[1]), ln.label, ln.label_style)
            cx = left + lead + ln.shift(sheet)
            for text, style in ln.runs:
                tw, th = sheet.measure(text, style)
                sheet.text(cx, y + (h - th), text, style)
                cx += tw + pt(style.size) * 0.3
            y += h * (1 + self.spacing)
        return y - top
