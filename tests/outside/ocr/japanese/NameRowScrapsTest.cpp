// A name in large type set wide apart whose given name the engine cut into scraps, read again as
// one row.
#include "outside/ocr/japanese/NameRowScraps.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Card {
    QImage image;
    std::vector<RecognizedLine> lines;
};

// A card with the family and given name set 60 pixels high and far apart in `face`, and body type
// lines below; the family name read surely, the given name's upper and lower halves read as
// doubted scraps with `scraps` confidence, or as nothing.
Card nameCard(const QString& family, const QString& given, const QString& face, int scraps)
{
    QImage image(1000, 400, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font = typeface(face);
    font.setPixelSize(60);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect familyBox = metrics.tightBoundingRect(family).translated(60, 120);
    const QRect givenBox = metrics.tightBoundingRect(given).translated(familyBox.right() + 80, 120);
    painter.drawText(60, 120, family);
    painter.drawText(givenBox.left() - metrics.tightBoundingRect(given).left(), 120, given);
    painter.end();
    Card card{image, {{family, familyBox.left(), familyBox.top(), familyBox.right(), familyBox.bottom(), 95}}};
    if (scraps > 0) {
        const int middle = givenBox.center().y();
        card.lines.push_back({u"SHE"_qs, givenBox.left(), givenBox.top(), givenBox.right(), middle - 2, scraps});
        card.lines.push_back({u"/ピヨー"_qs, givenBox.left(), middle + 2, givenBox.right(), givenBox.bottom(), scraps});
    }
    card.lines.push_back(drawLine(&card.image, u"+81 3 2388 3304"_qs, 24, 600, 300, 93));
    card.lines.push_back(drawLine(&card.image, u"Fax +81 3 2388 3333"_qs, 24, 600, 340, 93));
    return card;
}

} // namespace

TEST(NameRowScraps, GivenNameReadAsScrapsIsReadWithTheFamilyName)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const struct {
        const char16_t* family;
        const char16_t* given;
        const char* face;
        int scraps;
        const char16_t* expected;
    } cases[] = {
        {u"藤井", u"隆之", "IPAexGothic", 65, u"藤井 隆之"},
        {u"藤原", u"健太", "IPAexMincho", 47, u"藤原 健太"},
        // A given name read surely is no scrap; nor is anything where none stands beside the name.
        {u"藤井", u"浩二", "IPAexGothic", 90, u"藤井"},
        {u"藤井", u"浩二", "IPAexGothic", 0, u"藤井"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString() + " in " + c.face);
        Card card = nameCard(QString::fromUtf16(c.family), QString::fromUtf16(c.given), QString::fromUtf8(c.face), c.scraps);
        const size_t others = card.lines.size() - (c.scraps > 0 && c.scraps < 80 ? 2 : 0);
        const PixPtr pix = pixOf(card.image);
        readNameRowsWithScraps(engine, pix.get(), "jpn", &card.lines);
        EXPECT_EQ(card.lines.front().text.toStdString(), QString::fromUtf16(c.expected).toStdString());
        EXPECT_EQ(card.lines.size(), others);
    }
}
