// Icons drawn before number rows name them by their shape: a printer the fax, a handset the
// telephone, an upright mobile the mobile, whatever the engine read of them and in whatever order.
#include "outside/ocr/numbers/DrawnNumberIcons.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/numbers/IconLabels.h"
#include "outside/ocr/numbers/NumberLabels.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum class Drawing { Printer, Handset, Mobile, DeskFax };

// `drawing` in black in the square `box`, as icon sets draw it.
void drawIcon(QPainter* painter, Drawing drawing, const QRectF& box)
{
    const double s = box.height(), x = box.left(), y = box.top();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPen outline(Qt::black, s * 0.09, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    switch (drawing) {
    case Drawing::Printer:
        // The sheet going in over a body of the full width, the printed sheet coming out below it.
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(x + s * 0.25, y + s * 0.05, s * 0.5, s * 0.3));
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawRoundedRect(QRectF(x, y + s * 0.32, s, s * 0.42), s * 0.06, s * 0.06);
        painter->setBrush(Qt::white);
        painter->setPen(outline);
        painter->drawRect(QRectF(x + s * 0.25, y + s * 0.6, s * 0.5, s * 0.35));
        break;
    case Drawing::Handset: {
        // The receiver lying across: an ear piece at the top left, a mouthpiece at the bottom
        // right, a bent grip between them.
        QPainterPath grip;
        grip.moveTo(x + s * 0.2, y + s * 0.12);
        grip.cubicTo(x + s * 0.0, y + s * 0.45, x + s * 0.45, y + s * 0.95, x + s * 0.85, y + s * 0.82);
        painter->setPen(QPen(Qt::black, s * 0.2, Qt::SolidLine, Qt::RoundCap));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(grip);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawEllipse(QRectF(x + s * 0.05, y, s * 0.36, s * 0.28));
        painter->drawEllipse(QRectF(x + s * 0.68, y + s * 0.62, s * 0.3, s * 0.36));
        break;
    }
    case Drawing::Mobile:
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(x + s * 0.22, y + s * 0.04, s * 0.56, s * 0.92), s * 0.06, s * 0.06);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawEllipse(QRectF(x + s * 0.45, y + s * 0.78, s * 0.1, s * 0.1));
        break;
    case Drawing::DeskFax:
        // A handset over the outline of a machine, as another icon set draws a fax.
        painter->setPen(QPen(Qt::black, s * 0.18));
        painter->drawArc(QRectF(x + s * 0.08, y + s * 0.08, s * 0.84, s * 0.84), 20 * 16, 140 * 16);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawRect(QRectF(x + s * 0.02, y + s * 0.3, s * 0.26, s * 0.3));
        painter->drawRect(QRectF(x + s * 0.72, y + s * 0.3, s * 0.26, s * 0.3));
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(x + s * 0.2, y + s * 0.68, s * 0.6, s * 0.28));
        break;
    }
    painter->restore();
}

// The ink of an image of `size` squared as the shape rules take it.
std::vector<std::vector<bool>> inkOf(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            if (grey.pixelColor(x, y).value() < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    std::vector<std::vector<bool>> ink;
    for (int y = top; y <= bottom; ++y) {
        ink.emplace_back();
        for (int x = left; x <= right; ++x)
            ink.back().push_back(grey.pixelColor(x, y).value() < 128);
    }
    return ink;
}

QImage drawingImage(Drawing drawing, int size)
{
    QImage image(size * 2, size * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawIcon(&painter, drawing, QRectF(size / 2.0, size / 2.0, size, size));
    return image;
}

QImage letterImage(const QString& letter, int size)
{
    QImage image(size * 2, size * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = typeface(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, size * 2, size * 2), Qt::AlignCenter, letter);
    return image;
}

} // namespace

// Each drawing is told by its ink at the sizes cards print icons; the letters and digits a label or
// a number starts with are none of them.
TEST(DrawnNumberIcons, TheInkOfADrawingTellsWhatItIs)
{
    for (const int size : {28, 40, 60}) {
        EXPECT_EQ(drawnIconOfInk(inkOf(drawingImage(Drawing::Printer, size))), DrawnIcon::Printer) << size;
        EXPECT_EQ(drawnIconOfInk(inkOf(drawingImage(Drawing::DeskFax, size))), DrawnIcon::Printer) << size;
        EXPECT_EQ(drawnIconOfInk(inkOf(drawingImage(Drawing::Handset, size))), DrawnIcon::Handset) << size;
        EXPECT_EQ(drawnIconOfInk(inkOf(drawingImage(Drawing::Mobile, size))), DrawnIcon::Mobile) << size;
        for (const char16_t* letter : {u"T", u"F", u"M", u"E", u"P", u"D", u"2", u"4", u"0", u"1", u"L"}) {
            const DrawnIcon icon = drawnIconOfInk(inkOf(letterImage(QString::fromUtf16(letter), size)));
            EXPECT_TRUE(icon == DrawnIcon::None || icon == DrawnIcon::Handset) << QString::fromUtf16(letter).toStdString() << " " << size;
        }
    }
}

// A card whose fax stands first, behind a printer the engine read as a letter, and whose telephone
// follows behind a handset read as a mark: the fax field holds the number behind the printer, the
// telephone field the one behind the handset, the mobile field the one behind the mobile.
TEST(DrawnNumberIcons, TheDrawingBeforeANumberNamesItsField)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    QImage image(1075, 650, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<RecognizedLine> lines{drawLine(&image, u"Lukas Brandstätter"_qs, 56, 60, 120, 96)};
    const struct {
        Drawing drawing;
        const char16_t* number;
        const char16_t* readIcon;
    } rows[] = {
        {Drawing::Printer, u"+43 1 512 34 57", u"B "},
        {Drawing::Handset, u"+43 1 512 34 56", u"© "},
        {Drawing::Mobile, u"+43 664 123 4567", u"0 "},
    };
    int baseline = 420;
    std::vector<QRectF> icons;
    for (const auto& row : rows) {
        RecognizedLine line = drawLine(&image, QString::fromUtf16(row.number), 30, 560, baseline, 90);
        const int h = line.bottom - line.top + 1;
        icons.emplace_back(line.left - 1.6 * h, line.top - 0.1 * h, 1.2 * h, 1.2 * h);
        line.left = int(icons.back().left());
        line.text = QString::fromUtf16(row.readIcon) + line.text;
        lines.push_back(line);
        baseline += 50;
    }
    QPainter painter(&image);
    for (size_t i = 0; i < icons.size(); ++i)
        drawIcon(&painter, rows[i].drawing, icons[i]);
    painter.end();
    readIconLabelsOfNumberRows(engine, pixOf(image.convertToFormat(QImage::Format_Grayscale8)).get(), 300, "eng", &lines);
    const ResultSlots f = classifyCardLines(lines);
    EXPECT_EQ(f[16].text, u"+43 1 512 34 57"_qs) << lines[1].text.toStdString();
    EXPECT_EQ(f[13].text, u"+43 1 512 34 56"_qs) << lines[2].text.toStdString();
    EXPECT_EQ(f[31].text, u"+43 664 123 4567"_qs) << lines[3].text.toStdString();
}
