// A Chinese address whose first row the engine cut before its place or read in scraps, read again
// there, on drawn rows with the real engine.
#include "outside/ocr/ChineseAddressRereading.h"

#include "outside/ocr/CardLanguage.h"
#include "tests/outside/ocr/ScannedCard.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

// An address of two rows after its label; its first row as the engine read it: cut after the
// label, its place's name lost, or in scraps over the second row; or whole.
TEST(ChineseAddressRereading, FirstRowCutOrInScrapsIsReadAgain)
{
    // The real engine must open; the rows are drawn and read by it.
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const QString label = u"地址："_qs, first = u"深圳市南山区科技"_qs, second = u"园科苑路110号17楼"_qs;
    QFont font(u"WenQuanYi Micro Hei"_qs);
    font.setPixelSize(30);
    const QFontMetrics metrics(font);
    // street is where the address text after the label starts. The second row is drawn there, so
    // both rows begin at the same x.
    const int left = 70, firstBaseline = 120, secondBaseline = 165;
    const int street = left + metrics.horizontalAdvance(label);
    QImage image(900, 220, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(left, firstBaseline, label + first);
    painter.drawText(street, secondBaseline, second);
    painter.end();
    // These shrink the font's ascent and descent by a few pixels so the supplied line boxes lie
    // inside the drawn glyphs: top is baseline − ascent + 4, bottom is baseline + descent − 2.
    const auto top = [&](int baseline) { return baseline - metrics.ascent() + 4; };
    const auto bottom = [&](int baseline) { return baseline + metrics.descent() - 2; };
    // x(n) is the x just after the first n characters of the first row, used to place boxes of cut
    // or scrap readings; x(2) is where its third character begins.
    const auto x = [&](int characters) { return street + metrics.horizontalAdvance(first.left(characters)); };
    const RecognizedLine labelLine{label, left, top(firstBaseline), street - 4, bottom(firstBaseline), 90};
    const RecognizedLine secondLine{second, street, top(secondBaseline), street + metrics.horizontalAdvance(second), bottom(secondBaseline), 90};
    const auto slotOf = [](const QString& text, const RecognizedLine& l) { return SlotFill{text, l.left, l.top, l.right, l.bottom, true}; };
    // A cut reading starts with a stray "|" in a box opening just before x(2), with a lower
    // confidence than the whole rows.
    const RecognizedLine cut{u"|市南山区科技"_qs, x(2) - 4, top(firstBaseline), x(8), bottom(firstBaseline), 77};
    const RecognizedLine cutAfterOne{u"圳市南山区科技"_qs, x(1), top(firstBaseline), x(8), bottom(firstBaseline), 80};
    const RecognizedLine whole{first, street, top(firstBaseline), x(8), bottom(firstBaseline), 90};
    // changed says whether the call is expected to report a change; a first row that already
    // starts with its place must be left as read.
    const struct {
        const char* what;
        std::vector<RecognizedLine> read;
        SlotFill address;
        bool changed;
    } cases[] = {
        {"the place's name lost after the label", {labelLine, cut, secondLine}, slotOf(u"市南山区科技园科苑路110号17楼"_qs, cut), true},
        {"the place's first character lost after the label", {labelLine, cutAfterOne, secondLine},
         slotOf(u"圳市南山区科技园科苑路110号17楼"_qs, cutAfterOne), true},
        {"the first row in scraps over the second",
         {labelLine, {u"深圳"_qs, street, top(firstBaseline), x(2), bottom(firstBaseline), 40},
          {u"区科"_qs, x(5), top(firstBaseline) + 3, x(7), bottom(firstBaseline) + 3, 30}, secondLine},
         slotOf(second, secondLine), true},
        {"a first row that starts with its place", {labelLine, whole, secondLine}, slotOf(first + second, whole), false},
    };
    const PixPtr pix = pixOf(image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecognizedLine> lines = c.read;
        // lines is rewritten in place, and the return value says whether it changed.
        EXPECT_EQ(rereadChineseAddressStart(engine, pix.get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), c.address, &lines), c.changed);
        // Whatever the case, some line must afterwards hold the whole first row once spaces are
        // removed, and the second row must remain as read.
        const bool readWhole = std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) {
            return QString(l.text).remove(u' ').contains(first);
        });
        EXPECT_TRUE(readWhole);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return l.text == second; }));
    }
}
