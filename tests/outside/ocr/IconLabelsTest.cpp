// The letter of a round icon the engine dropped before a number row becomes the row's label.
#include "outside/ocr/IconLabels.h"

#include "outside/ocr/NumberLabels.h"
#include "outside/ocr/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"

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
        QFont font(QStringLiteral("DejaVu Sans"));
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
