// A Chinese card's logo read as a name goes; rows of type read as names stay.
#include "outside/ocr/chinese/LogoReadAsName.h"

#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A card at 300 dpi with the person's name in 80-pixel type at its top left, and at its top right a
// logo of solid shapes: three bars rising or two squares, 128 pixels high.
QImage cardWithLogo(bool bars)
{
    QImage card(1063, 638, QImage::Format_Grayscale8);
    card.fill(Qt::white);
    drawLine(&card, u"孙志强"_s, 80, 60, 140, 90, u"WenQuanYi Zen Hei"_s);
    QPainter painter(&card);
    if (bars) {
        painter.fillRect(876, 120, 30, 67, Qt::black);
        painter.fillRect(924, 90, 30, 97, Qt::black);
        painter.fillRect(972, 59, 30, 128, Qt::black);
    } else {
        painter.fillRect(882, 59, 56, 56, Qt::black);
        painter.fillRect(946, 131, 56, 56, Qt::black);
    }
    return card;
}

TEST(LogoReadAsName, ALogoReadAsANameGoesARowOfTypeStays)
{
    const struct {
        const char* why;
        bool bars;
        RecognizedLine line;
        bool kept;
    } cases[] = {
        {"bars read as a surname and a given name", true, {u"和生"_s, 876, 59, 1001, 186, 100}, false},
        {"a square read as a name of four, the box reaching over the paper before it", false, {u"和补庐于"_s, 649, 131, 1001, 186, 52},
         false},
        {"the logo read as no name is left to the company's rules", false, {u"博远咨询"_s, 882, 59, 1001, 186, 60}, true},
        {"the name's own row of type", true, {u"孙志强"_s, 60, 69, 303, 147, 90}, true},
        {"the name's row boxed with the paper below it", true, {u"孙志强"_s, 60, 69, 303, 300, 90}, true},
        {"a box beyond the card's edge holds no ink", true, {u"和生"_s, -40, -40, -10, -10, 100}, true},
    };
    for (const auto& c : cases) {
        const PixPtr pix = pixOf(cardWithLogo(c.bars));
        std::vector<RecognizedLine> lines{c.line};
        dropLogosReadAsNames(pix.get(), &lines);
        EXPECT_EQ(lines.size(), c.kept ? 1U : 0U) << c.why;
    }
}

// A name in a black face, heavy strokes close together, is still a row of type; so is a name of two
// characters set wide apart.
TEST(LogoReadAsName, HeavyOrSpacedTypeStays)
{
    for (const auto& [text, family, bold] : {std::tuple{u"王伟"_s, u"Noto Sans CJK SC"_s, true}, std::tuple{u"王 伟"_s, u"WenQuanYi Zen Hei"_s, false}}) {
        QImage card(600, 300, QImage::Format_Grayscale8);
        card.fill(Qt::white);
        QPainter painter(&card);
        QFont font = typeface(family);
        font.setPixelSize(90);
        font.setWeight(bold ? QFont::Black : QFont::Normal);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(40, 160, text);
        painter.end();
        const QRect box = QFontMetrics(font).tightBoundingRect(text).translated(40, 160);
        std::vector<RecognizedLine> lines{{text, box.left(), box.top(), box.right(), box.bottom(), 90}};
        dropLogosReadAsNames(pixOf(card).get(), &lines);
        EXPECT_EQ(lines.size(), 1U) << text.toStdString();
    }
}

} // namespace
