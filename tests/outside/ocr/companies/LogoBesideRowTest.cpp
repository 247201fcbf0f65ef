// A company's row the engine read as one line with the logo beside it, read on its own.
#include "outside/ocr/companies/LogoBesideRow.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A triangle 100 pixels high beside the company's row in 30-pixel type, read as one line; body
// lines of 24-pixel type below. The row as printed, in its typeface and model; the line's reading as
// the engine gave it (a scrap, or the row itself), whether its box, cut short, ends inside the row,
// and a surname set on the row after it.
TEST(LogoBesideRow, RowBesideALogoIsReadOnItsOwn)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const struct {
        const char16_t* row;
        const char *family, *data;
        const char16_t* read;
        int confidence;
        bool cutShort, logo;
        const char16_t *surname, *expected;
    } cases[] = {
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"人", 63, false, true, u"", u"みらい不動産株式会社"},
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"O er", 57, true, true, u"", u"みらい不動産株式会社"},
        // The row ends at a gap wider than its letter spacing: the name after it is no part of it.
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"O er", 57, true, true, u"田中", u"みらい不動産株式会社"},
        // A line read whole stays as read, sure or doubted; so does one without a logo.
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"みらい不動産株式会社", 92, false, true, u"", u"みらい不動産株式会社"},
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"みらい不勤産株式会社", 74, false, true, u"", u"みらい不勤産株式会社"},
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"人", 63, false, false, u"", u"人"},
        // A line read whole but for the logo's scrap before the row drops the scrap, in each script.
        {u"みらい不動産株式会社", "IPAexGothic", "jpn", u"MO] みらい不動産株式会社", 85, false, true, u"", u"みらい不動産株式会社"},
        {u"우리정보통신 주식회사", "NanumGothic", "kor", u"MO] 우리정보통신 주식회사", 85, false, true, u"", u"우리정보통신 주식회사"},
        {u"锦程国际货运有限公司", "WenQuanYi Zen Hei", "chi_sim", u"王国 锦程国际货运有限公司", 85, false, true, u"",
         u"锦程国际货运有限公司"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.read).toStdString());
        QImage image(1000, 600, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        if (c.logo)
            painter.drawPolygon(QPolygon({QPoint(110, 60), QPoint(160, 160), QPoint(60, 160)}));
        QFont font = typeface(QString::fromLatin1(c.family));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(200, 122, QString::fromUtf16(c.row));
        painter.drawText(514, 122, QString::fromUtf16(c.surname));
        painter.end();
        std::vector<RecognizedLine> lines{{QString::fromUtf16(c.read), 60, 60, c.cutShort ? 380 : 510, 160, c.confidence}};
        lines.push_back(drawLine(&image, u"TEL 06-6322-8769"_s, 24, 60, 400, 93));
        lines.push_back(drawLine(&image, u"FAX 06-6322-8794"_s, 24, 60, 440, 93));
        const PixPtr pix = pixOf(image);
        readRowsBesideLogos(engine, pix.get(), c.data, &lines);
        EXPECT_EQ(lines.front().text.toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
}
