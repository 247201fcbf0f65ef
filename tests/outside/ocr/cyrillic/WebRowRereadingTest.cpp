// A web address the Russian models read as Cyrillic letters is read again in English.
#include "outside/ocr/cyrillic/WebRowRereading.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WebRowRereading, WebAddressReadInCyrillicLettersIsReadInEnglish)
{
    QImage card(1075, 700, QImage::Format_RGB32);
    card.fill(Qt::white);
    const RecognizedLine number = drawLine(&card, u"Тел. +7 401 627 22 55"_qs, 30, 60, 300, 90);
    const RecognizedLine web = drawLine(&card, u"http://www.translain.com/"_qs, 30, 60, 400, 90);
    const RecognizedLine labelled = drawLine(&card, u"Сайт: ural-sistemy.com"_qs, 30, 60, 500, 90);
    const RecognizedLine whole = drawLine(&card, u"Сайт: www.volga-one.ru"_qs, 30, 60, 600, 90);
    const PixPtr pix = pixOf(card.convertToFormat(QImage::Format_Grayscale8));
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    // The rows as the Russian models read them.
    std::vector<RecognizedLine> lines{number, web, labelled, whole};
    lines[1].text = u"http://www.гапз!ат.сот/"_qs;
    lines[2].text = u"Сайт ига]-«е-9сету.сот"_qs;
    // A reading of the address in Latin letters after its Cyrillic label is not read again.
    lines[3].text = u"Сайт: www.volga-two.ru"_qs;
    ASSERT_TRUE(rereadCyrillicWebRows(engine, pix.get(), 300, "eng", &lines));
    bool social = false;
    EXPECT_EQ(webAddressIn(lines[1].text, &social), u"http://www.translain.com/"_qs) << lines[1].text.toStdString();
    EXPECT_EQ(webAddressIn(lines[2].text, &social), u"ural-sistemy.com"_qs) << lines[2].text.toStdString();
    // A row of no web address keeps its Cyrillic reading.
    EXPECT_EQ(lines[0].text, u"Тел. +7 401 627 22 55"_qs);
    EXPECT_EQ(lines[3].text, u"Сайт: www.volga-two.ru"_qs);
}

} // namespace
