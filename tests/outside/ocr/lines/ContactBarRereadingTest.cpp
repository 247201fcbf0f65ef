// Numbers, mail and an address set in white on a contact bar of a mid tone are read again alone.
#include "outside/ocr/lines/ContactBarRereading.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/numbers/NumberLabels.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A card of 91 x 55 mm at 300 dpi: the name in dark type above, a bar of grey `bar` along its foot
// holding the rows `left` and `right` in white in two columns, the right one starting a little more
// than a word's space after the left one's longest row, and a logo of the bar's tone top left.
QImage cardWithBar(int bar, const QStringList& left, const QStringList& right)
{
    QImage card(1075, 650, QImage::Format_Grayscale8);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.fillRect(60, 60, 90, 90, QColor(bar, bar, bar));
    QFont font = typeface(u"DejaVu Sans"_qs);
    font.setPixelSize(56);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(600, 260, u"Fiona Whitfield"_qs);
    painter.fillRect(0, 420, 1075, 230, QColor(bar, bar, bar));
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (qsizetype i = 0; i < left.size(); ++i)
        painter.drawText(60, 490 + int(i) * 50, left[i]);
    int across = 0;
    for (const QString& row : left)
        across = std::max(across, QFontMetrics(font).horizontalAdvance(row));
    for (qsizetype i = 0; i < right.size(); ++i)
        painter.drawText(60 + across + 24, 490 + int(i) * 50, right[i]);
    return card;
}

PixPtr cleaned(const QImage& card)
{
    float degrees = 0;
    const PixPtr pix = pixOf(card);
    return cleanScan(pix.get(), &degrees);
}

SlotFill slot(const QString& text, int top)
{
    return {text, 60, top, 500, top + 30, true};
}

} // namespace

// A bar of a mid tone holding white type is found across the card and read alone in its columns;
// a dark band the clean-up turned, a bar of that tone holding no type and a card with only a logo
// of that tone have none.
TEST(ContactBarRereading, AMidToneBarHoldingWhiteTypeIsReadInItsColumns)
{
    const QStringList left{u"Tel +44 20 7946 0321"_qs, u"fiona.whitfield@greystone.co.uk"_qs};
    const QStringList right{u"Fax +44 20 7946 0322"_qs, u"www.greystone.co.uk"_qs};
    const PixPtr clean = cleaned(cardWithBar(130, left, right));
    ASSERT_TRUE(clean);
    const std::optional<ContactBar> bar = midToneContactBar(clean.get());
    ASSERT_TRUE(bar);
    EXPECT_LE(bar->box.top, 450);
    EXPECT_GE(bar->box.bottom, 560);
    EXPECT_GE(bar->box.right - bar->box.left, 900);
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const std::vector<RecognizedLine> lines = readContactBar(engine, *bar, 300, "eng", 0);
    QStringList read;
    for (const RecognizedLine& l : lines)
        read << l.text;
    const QString all = read.join(u'\n');
    EXPECT_TRUE(all.contains(u"fiona.whitfield@greystone.co.uk"_qs)) << all.toStdString();
    // Each column's rows are read apart from the other's.
    for (const RecognizedLine& l : lines)
        EXPECT_FALSE(l.text.contains(u"Tel"_qs) && l.text.contains(u"Fax"_qs)) << l.text.toStdString();
    const ResultSlots again = classifyCardLines(lines);
    EXPECT_EQ(numbersOfLine(again[kFaxSlot].text).front().digits, u"+442079460322"_qs);

    for (const int tone : {40, 130}) {
        const PixPtr none = cleaned(cardWithBar(tone, tone == 40 ? left : QStringList{}, {}));
        ASSERT_TRUE(none);
        EXPECT_FALSE(midToneContactBar(none.get())) << tone;
    }
    // A card whose own paper is of that tone, its type dark, has no bar though a mark on it is light.
    QImage tinted(1075, 650, QImage::Format_Grayscale8);
    tinted.fill(120);
    {
        QPainter painter(&tinted);
        QFont font = typeface(u"DejaVu Sans"_qs);
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 20));
        for (qsizetype i = 0; i < left.size(); ++i)
            painter.drawText(80, 200 + int(i) * 80, left[i]);
        painter.setPen(Qt::white);
        painter.drawText(80, 520, right.front());
    }
    const PixPtr tintedCard = cleaned(tinted);
    ASSERT_TRUE(tintedCard);
    EXPECT_FALSE(midToneContactBar(tintedCard.get()));
    QImage logoOnly = cardWithBar(130, left, right);
    QPainter(&logoOnly).fillRect(0, 400, 1075, 250, Qt::white);
    const PixPtr logo = cleaned(logoOnly);
    ASSERT_TRUE(logo);
    EXPECT_FALSE(midToneContactBar(logo.get()));
}

// Only contact fields the card's reading lacks, or read as nonsense on the bar, are taken from the
// bar's reading; a sound field stays, however the bar read it, and so do the name and company.
TEST(ContactBarRereading, OnlyLackingOrNonsenseContactFieldsAreTaken)
{
    const RecognizedLine bar{{}, 0, 420, 1074, 649, 0};
    const struct {
        const char* what;
        std::vector<std::pair<size_t, SlotFill>> first, again, expected;
    } cases[] = {
        {"a lost fax",
         {{kTelephoneSlot, slot(u"+44 20 7946 0321"_qs, 470)}},
         {{kTelephoneSlot, slot(u"+44 20 7946 0821"_qs, 470)}, {kFaxSlot, slot(u"+44 20 7946 0322"_qs, 520)}},
         {{kTelephoneSlot, slot(u"+44 20 7946 0321"_qs, 470)}, {kFaxSlot, slot(u"+44 20 7946 0322"_qs, 520)}}},
        {"a fax the card's reading took for a second telephone",
         {{kTelephoneSlot, slot(u"(010) 3741 0009"_qs, 470)}, {kTelephoneSlot + 1, slot(u"(010) 3741 0031"_qs, 470)}},
         {{kTelephoneSlot, slot(u"(010) 3741 0009"_qs, 470)}, {kFaxSlot, slot(u"(010) 3741 0031"_qs, 470)}},
         {{kTelephoneSlot, slot(u"(010) 3741 0009"_qs, 470)}, {kFaxSlot, slot(u"(010) 3741 0031"_qs, 470)}}},
        {"a number read as nonsense on the bar",
         {{kTelephoneSlot, slot(u"4 96 4544"_qs, 470)}},
         {{kTelephoneSlot, slot(u"+44 29 4544 2057"_qs, 470)}},
         {{kTelephoneSlot, slot(u"+44 29 4544 2057"_qs, 470)}}},
        {"nonsense above the bar stays",
         {{kTelephoneSlot, slot(u"4 96 4544"_qs, 200)}},
         {{kTelephoneSlot, slot(u"+44 29 4544 2057"_qs, 470)}},
         {{kTelephoneSlot, slot(u"4 96 4544"_qs, 200)}}},
        {"a number the card holds as another kind",
         {{kTelephoneSlot, slot(u"+44 20 7946 0321"_qs, 470)}},
         {{kFaxSlot, slot(u"+44 20 7946 0321"_qs, 470)}},
         {{kTelephoneSlot, slot(u"+44 20 7946 0321"_qs, 470)}}},
        {"a lost e-mail and a web address read whole",
         {{kWebSlot, slot(u"www.greystone.co.uk"_qs, 520)}},
         {{kEmailSlot, slot(u"fiona@greystone.co.uk"_qs, 470)}, {kWebSlot, slot(u"www.greyst0ne.co.uk"_qs, 520)}},
         {{kEmailSlot, slot(u"fiona@greystone.co.uk"_qs, 470)}, {kWebSlot, slot(u"www.greystone.co.uk"_qs, 520)}}},
        {"a lost address with its postal code; never the name or company",
         {{kNameSlot, slot(u"Fiona Whitfield"_qs, 200)}},
         {{kNameSlot, slot(u"Fiona Wh1tfield"_qs, 470)}, {kCompanySlot, slot(u"Greystone"_qs, 520)},
          {kAddressSlot, slot(u"12 Quayside, Leeds LS1 4AP"_qs, 570)}, {kPostalCodeSlot, slot(u"LS1 4AP"_qs, 570)}},
         {{kNameSlot, slot(u"Fiona Whitfield"_qs, 200)}, {kAddressSlot, slot(u"12 Quayside, Leeds LS1 4AP"_qs, 570)},
          {kPostalCodeSlot, slot(u"LS1 4AP"_qs, 570)}}},
    };
    for (const auto& c : cases) {
        ResultSlots first{}, again{}, expected{};
        for (const auto& [at, value] : c.first)
            first[at] = value;
        for (const auto& [at, value] : c.again)
            again[at] = value;
        for (const auto& [at, value] : c.expected)
            expected[at] = value;
        EXPECT_TRUE(lacksContactField(first, bar, u"GB"_qs)) << c.what;
        takeContactBarFields(again, bar, u"GB"_qs, &first);
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i].text, expected[i].text) << c.what << " slot " << i;
    }
}
