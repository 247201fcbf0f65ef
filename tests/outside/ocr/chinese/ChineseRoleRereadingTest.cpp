// A Chinese card's role row the engine read in pieces or cut short, read again across the name's
// stretch, on drawn rows with the real engine.
#include "outside/ocr/chinese/ChineseRoleRereading.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

// A name in large type over its department and title in body type, left-aligned; the role row as
// the engine read it: a character lost at either end, or the words between two pieces lost.
TEST(ChineseRoleRereading, RoleRowReadInPiecesIsReadWhole)
{
    const QString nameText = u"吴建国"_qs, role = u"国际业务部 副总经理"_qs;
    QFont nameFont = typeface(u"WenQuanYi Micro Hei"_qs), roleFont = typeface(u"WenQuanYi Micro Hei"_qs);
    nameFont.setPixelSize(72);
    roleFont.setPixelSize(30);
    const QFontMetrics nameMetrics(nameFont), roleMetrics(roleFont);
    const int left = 70, nameBaseline = 140, roleBaseline = 220;
    QImage image(900, 300, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(nameFont);
    painter.drawText(left, nameBaseline, nameText);
    painter.setFont(roleFont);
    painter.drawText(left, roleBaseline, role);
    painter.end();
    const SlotFill name{u"吴 建国"_qs, left, nameBaseline - nameMetrics.ascent() + 8, left + nameMetrics.horizontalAdvance(nameText),
                        nameBaseline + nameMetrics.descent() - 4, true};
    const int top = roleBaseline - roleMetrics.ascent() + 4, bottom = roleBaseline + roleMetrics.descent() - 2;
    const auto x = [&](int characters) { return left + roleMetrics.horizontalAdvance(role.left(characters)); };
    const struct {
        const char* what;
        std::vector<RecognizedLine> read;
    } cases[] = {
        {"the department's first character lost", {{u"际业务部 副总经理"_qs, x(1) + 2, top, x(10), bottom, 90}}},
        {"the title's last character lost", {{u"国际业务部 副总经"_qs, left, top, x(9), bottom, 90}}},
        {"the words between department and title lost", {{u"国际业务部"_qs, left, top, x(5), bottom, 90}, {u"经理"_qs, x(8) + 2, top, x(10), bottom, 90}}},
    };
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const PixPtr pix = pixOf(image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecognizedLine> lines = c.read;
        EXPECT_TRUE(rereadChineseRoleRows(engine, pix.get(), ownModelOfLanguage(kLanguageChineseSimplified), name, &lines));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(QString(lines.front().text).remove(u' ').toStdString(), "国际业务部副总经理");
    }
}
