// The letter of a round icon the engine dropped before a number row becomes the row's label.
#include "outside/ocr/numbers/IconLabels.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/numbers/NumberLabels.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum class Mark { None, Disc, Square };

// A card with a name and one number row in 30-pixel type, and before the row `mark` holding
// `letter` in white.
struct IconCard {
    QImage image{1075, 650, QImage::Format_RGB32};
    std::vector<RecognizedLine> lines;

    IconCard(Mark mark, const QString& letter, const QColor& colour)
    {
        image.fill(Qt::white);
        lines.push_back(drawLine(&image, u"Lena Hartmann"_qs, 56, 60, 120, 96));
        lines.push_back(drawLine(&image, u"+49 40 697125-99"_qs, 30, 560, 400, 93));
        if (mark == Mark::None)
            return;
        const RecognizedLine& row = lines.back();
        const int size = row.bottom - row.top + 8;
        const QRect box(row.left - size - 14, (row.top + row.bottom) / 2 - size / 2, size, size);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        if (mark == Mark::Square)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
        QFont font = typeface(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(size * 7 / 10);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, letter);
    }
};

NumberKind kindAfterReading(const IconCard& card)
{
    TesseractEngine engine;
    EXPECT_TRUE(engine.open());
    std::vector<RecognizedLine> lines = card.lines;
    readIconLabelsOfNumberRows(engine, pixOf(card.image.convertToFormat(QImage::Format_Grayscale8)).get(), 300, "eng", &lines);
    EXPECT_EQ(lines.front().text, card.lines.front().text);
    const std::vector<NumberOnLine> numbers = numbersOfLine(lines.back().text);
    EXPECT_EQ(numbers.size(), 1u) << lines.back().text.toStdString();
    return numbers.empty() ? NumberKind::Unknown : numbers.front().kind;
}

} // namespace

// A disc in a dark or a light accent colour names the row by its letter; a row with no mark or a
// square logo before it keeps the reading it had.
TEST(IconLabels, TheLetterOfADiscBeforeANumberIsItsLabel)
{
    const struct {
        Mark mark;
        const char16_t* letter;
        QColor colour;
        NumberKind kind;
    } cases[] = {
        {Mark::Disc, u"F", QColor(0, 92, 170), NumberKind::Fax},         {Mark::Disc, u"M", QColor(20, 120, 90), NumberKind::Mobile},
        {Mark::Disc, u"T", QColor(210, 140, 20), NumberKind::Telephone}, {Mark::None, u"", QColor(), NumberKind::Unknown},
        {Mark::Square, u"F", QColor(0, 92, 170), NumberKind::Unknown},
    };
    for (const auto& c : cases) {
        const IconCard card(c.mark, QString::fromUtf16(c.letter), c.colour);
        EXPECT_EQ(kindAfterReading(card), c.kind) << int(c.mark) << " " << QString::fromUtf16(c.letter).toStdString();
    }
}

namespace {

// A disc of `box` holding a drawn handset in white, over a fax machine's body where asked.
void drawHandsetDisc(QPainter* painter, const QRect& box, bool fax)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(60, 30, 30));
    painter->drawEllipse(box);
    const double s = box.width() * 0.62, cx = box.center().x(), cy = box.center().y();
    const double w = std::max(1.0, s * 0.11);
    painter->setPen(QPen(Qt::white, 2 * w));
    painter->setBrush(Qt::NoBrush);
    painter->drawArc(QRectF(cx - s * 0.42, cy - s * 0.42, s * 0.84, s * 0.84), 20 * 16, 140 * 16);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawRect(QRectF(cx - s * 0.48, cy - s * 0.2, s * 0.26, s * 0.32));
    painter->drawRect(QRectF(cx + s * 0.22, cy - s * 0.2, s * 0.26, s * 0.32));
    if (fax) {
        painter->setPen(QPen(Qt::white, w));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(cx - s * 0.3, cy + s * 0.18, s * 0.6, s * 0.24));
    }
}

} // namespace

// A drawn fax is a handset over a machine, a drawn telephone the handset alone: of two numbers of
// one office behind such discs, the one whose drawing reaches low is the fax; a second handset
// (a direct line) and a number of another office say nothing.
TEST(IconLabels, ANumberBehindADrawnFaxOfTheTelephonesOfficeIsTheFax)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const struct {
        bool firstFax, secondFax;
        const char16_t* second;
        NumberKind kind;
    } cases[] = {
        {false, true, u"03-8298-4483", NumberKind::Fax},
        {true, false, u"03-8298-4483", NumberKind::Unknown},
        {false, false, u"03-8298-4483", NumberKind::Unknown},
        {false, true, u"06-6322-8794", NumberKind::Unknown},
    };
    for (const auto& c : cases) {
        QImage image(1075, 650, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::vector<RecognizedLine> lines{drawLine(&image, u"@ 03-8298-4437"_qs, 30, 560, 300, 91),
                                          drawLine(&image, u"© "_qs + QString::fromUtf16(c.second), 30, 560, 350, 91)};
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRect(555, 270, 40, 90), Qt::white);
        for (size_t i = 0; i < 2; ++i)
            drawHandsetDisc(&painter, QRect(560, lines[i].top - 4, lines[i].bottom - lines[i].top + 8, lines[i].bottom - lines[i].top + 8),
                            i == 0 ? c.firstFax : c.secondFax);
        painter.end();
        std::vector<RecognizedLine> read = lines;
        readIconLabelsOfNumberRows(engine, pixOf(image.convertToFormat(QImage::Format_Grayscale8)).get(), 300, "eng", &read);
        const std::vector<NumberOnLine> numbers = numbersOfLine(read.back().text);
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers.front().kind, c.kind) << read.back().text.toStdString();
    }
}

// A handset drawn alone before a number, which the engine read as the letter "f", is no fax's
// label: the number is one without a label. A letter printed as the label stays one.
TEST(IconLabels, AHandsetReadAsALetterIsNoLabel)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    for (const bool handset : {true, false}) {
        QImage image(1075, 650, QImage::Format_RGB32);
        image.fill(Qt::white);
        RecognizedLine row = drawLine(&image, u"F 030 5692124"_qs, 30, 560, 300, 71);
        if (handset) {
            // The label's ink gives way to a handset as the cards draw it: an arc over two ear pieces.
            const int h = row.bottom - row.top + 1;
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(QRect(row.left - 4, row.top - 8, 3 * h / 4 + 8, h + 16), Qt::white);
            const double s = 1.5 * h, cx = row.left + s / 2, cy = row.top + 0.45 * h;
            painter.setPen(QPen(Qt::black, s * 0.2));
            painter.drawArc(QRectF(cx - s * 0.42, cy - s * 0.2, s * 0.84, s * 0.84), 20 * 16, 140 * 16);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawRect(QRectF(cx - s * 0.48, cy, s * 0.26, s * 0.32));
            painter.drawRect(QRectF(cx + s * 0.22, cy, s * 0.26, s * 0.32));
            row.text = u"f 030 5692124"_qs;
        }
        std::vector<RecognizedLine> lines{drawLine(&image, u"Elisa Esposito"_qs, 56, 60, 120, 96), row};
        readIconLabelsOfNumberRows(engine, pixOf(image.convertToFormat(QImage::Format_Grayscale8)).get(), 300, "eng", &lines);
        const std::vector<NumberOnLine> numbers = numbersOfLine(lines.back().text);
        ASSERT_EQ(numbers.size(), 1u) << lines.back().text.toStdString();
        EXPECT_EQ(numbers.front().kind, handset ? NumberKind::Unknown : NumberKind::Fax) << lines.back().text.toStdString();
    }
}
