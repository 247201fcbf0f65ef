// A company's kanji in a column put right by the reading of its characters set as a row, where the
// ink is more like that reading's kanji.
#include "outside/ocr/vertical/ColumnCompanyKanji.h"

#include "outside/ocr/lines/GlyphShapes.h"
#include "outside/ocr/vertical/VerticalColumns.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

TEST(ColumnCompanyKanji, KanjiOfTheNameTakeTheReadingTheInkIsLike)
{
    const struct {
        QString printed, read;
        QStringList row;
        QString wanted;
    } cases[] = {
        // The row read the misread kanji right, as many characters as the column or the form's
        // kanji split ("会" as "^ム").
        {u"株式会社常磐電設"_qs, u"株式会社 常和電設"_qs, {u"株"_qs, u"式"_qs, u"っ"_qs, u"社"_qs, u"常"_qs, u"磐"_qs, u"電"_qs, u"設"_qs},
         u"株式会社 常磐電設"_qs},
        {u"常磐電設株式会社"_qs, u"常和電設株式会社"_qs,
         {u"常"_qs, u"磐"_qs, u"電"_qs, u"設"_qs, u"株"_qs, u"式"_qs, u"^"_qs, u"ム"_qs, u"社"_qs}, u"常磐電設株式会社"_qs},
        {u"株式会社青葉建設"_qs, u"株式会社責葉建設"_qs, {u"株"_qs, u"式"_qs, u"社"_qs, u"青"_qs, u"葉"_qs, u"建"_qs, u"設"_qs},
         u"株式会社青葉建設"_qs},
        // The row misread a kanji the column read right: the ink keeps the column's.
        {u"株式会社常磐電設"_qs, u"株式会社常磐電設"_qs, {u"株"_qs, u"式"_qs, u"へ"_qs, u"社"_qs, u"常"_qs, u"毅"_qs, u"電"_qs, u"設"_qs},
         u"株式会社常磐電設"_qs},
        // The legal form's kanji are the form's; a column without one has no end to lay the row from.
        {u"株式会社常磐電設"_qs, u"株式会社常磐電設"_qs, {u"株"_qs, u"武"_qs, u"会"_qs, u"社"_qs, u"常"_qs, u"磐"_qs, u"電"_qs, u"設"_qs},
         u"株式会社常磐電設"_qs},
        {u"常磐電設"_qs, u"常和電設"_qs, {u"常"_qs, u"磐"_qs, u"電"_qs, u"設"_qs}, u"常和電設"_qs},
    };
    GlyphShapes shapes("ja");
    for (const auto& c : cases) {
        // The company's column, its characters 36 pixels apart.
        QImage image(120, 60 + 40 * int(c.printed.size()), QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        QFont font = typeface(u"IPAMincho"_qs);
        font.setPixelSize(32);
        painter.setFont(font);
        for (qsizetype i = 0; i < c.printed.size(); ++i)
            painter.drawText(QRect(40, 28 + 36 * int(i), 40, 38), Qt::AlignHCenter | Qt::AlignTop, QString(c.printed.at(i)));
        painter.end();
        const PixPtr pix = pixOf(image);
        const RecognizedLine column{c.read, 38, 26, 82, 30 + 36 * int(c.printed.size()), 90};
        const std::vector<std::pair<int, int>> rows = characterRowsOfColumn(pix.get(), column, true);
        ASSERT_EQ(rows.size(), size_t(c.printed.size())) << c.printed.toStdString();
        EXPECT_EQ(companyWithKanjiOfItsInk(c.read, c.row,
                                           [&](qsizetype at, QChar k) {
                                               return shapes.likeness(pix.get(), column.left, rows[size_t(at)].first, column.right,
                                                                      rows[size_t(at)].second, QString(k));
                                           }),
                  c.wanted)
            << c.printed.toStdString();
    }
}
