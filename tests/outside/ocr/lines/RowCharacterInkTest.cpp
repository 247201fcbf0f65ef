// The ink of a character of a drawn row weighed over the whole character, whatever part of it the
// engine's box held.
#include "outside/ocr/lines/RowCharacterInk.h"

#include "outside/ocr/chinese/ChineseNameMail.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/GlyphShapes.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A trade name's character of many strokes (鑫) the engine misread, its box holding only the left
// part (金) or the whole: its ink looks clearly more like it than like the character read (芦) and
// than like a narrow one spelled alike (忄).
TEST(RowCharacterInk, CharacterIsWeighedWholeWhateverPartTheEngineBoxed)
{
    const QString row = u"嘉鑫贸易有限公司"_qs;
    struct Case {
        const char16_t* family;
        double boxed; // the share of the character's width the engine's box held, from its left
    };
    const Case cases[] = {{u"WenQuanYi Zen Hei", 0.4}, {u"AR PL UMing CN", 0.4}, {u"WenQuanYi Zen Hei", 1.0}};
    GlyphShapes shapes("zh-cn");
    for (const Case& c : cases) {
        QImage image(700, 100, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QFont font = typeface(QString::fromUtf16(c.family));
        font.setPixelSize(40);
        painter.setFont(font);
        painter.drawText(20, 65, row);
        painter.end();
        const QFontMetrics metrics(font);
        const int left = 20 + metrics.horizontalAdvance(row.left(1)), width = metrics.horizontalAdvance(row.mid(1, 1));
        const int top = 65 - metrics.ascent(), bottom = 65 + metrics.descent();
        const PixPtr pix = pixOf(image);
        const auto columns = characterColumns(pix.get(), 20, top, 20 + metrics.horizontalAdvance(row), bottom);
        const int right = left + int(c.boxed * width) - 1;
        const auto gain = [&](QChar instead) { return characterInkGain(shapes, pix.get(), columns, left, right, top, bottom, instead, u'芦'); };
        EXPECT_GE(gain(u'鑫'), kClearGain) << QString::fromUtf16(c.family).toStdString() << " " << c.boxed;
        EXPECT_GE(gain(u'鑫') - gain(u'忄'), kGainMargin) << QString::fromUtf16(c.family).toStdString() << " " << c.boxed;
    }
}

// A company's row with its English name set close under it, the engine's box of the row reaching
// into that line: the characters are weighed within the rows of their own type, where the ink of
// 霈, read 需, looks clearly more like it than like the characters spelled alike (佩, 沛, 旆).
TEST(RowCharacterInk, CharacterIsWeighedWithinItsRowsTypeNotTheLineUnderIt)
{
    GlyphShapes shapes("zh-cn");
    for (const int under : {6, 12}) {
        QImage image(700, 140, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        const RecognizedLine row = drawLine(&image, u"霈泽环境工程股份有限公司"_qs, 40, 20, 60, 90, u"WenQuanYi Zen Hei"_qs);
        const RecognizedLine english = drawLine(&image, u"Peize Environmental Ltd."_qs, 18, 20, row.bottom + under + 14, 90);
        const PixPtr pix = pixOf(image);
        // The line's box from the top of the characters to the middle of the English name.
        const int bottom = (english.top + english.bottom) / 2;
        const auto [typeTop, typeBottom] = rowTypeBand(pix.get(), row.left, row.top, row.right, bottom);
        EXPECT_LT(typeBottom, english.top) << under;
        const auto columns = characterColumns(pix.get(), row.left, typeTop, row.right, typeBottom);
        const auto gain = [&](QChar instead) {
            return characterInkGain(shapes, pix.get(), columns, row.left, row.left + 30, typeTop, typeBottom, instead, u'需');
        };
        EXPECT_GE(gain(u'霈'), kClearGain) << under;
        for (const QChar other : {u'佩', u'沛', u'旆'})
            EXPECT_GE(gain(u'霈') - gain(other), kGainMargin) << under << " " << QString(other).toStdString();
    }
}

// The stretch of a trade name's character: its symbol's box where the line read character by
// character matches the text, a logo's marks perhaps before it; else the row's character of that
// place where the gaps of paper part as many characters as the text holds.
TEST(RowCharacterInk, CharacterStretchIsItsSymbolsElseTheRowsCharacterOfThatPlace)
{
    using Symbols = std::vector<TesseractEngine::Symbol>;
    const auto symbols = [](const QString& text) {
        Symbols out;
        for (int i = 0; i < text.size(); ++i)
            out.push_back({text.mid(i, 1), 100 + 50 * i, 10, 140 + 50 * i, 50, 90, {}});
        return out;
    };
    const std::vector<std::pair<int, int>> fourColumns{{20, 58}, {70, 108}, {120, 158}, {170, 208}};
    struct Case {
        const char* what;
        Symbols read;
        std::vector<std::pair<int, int>> columns;
        std::optional<std::pair<int, int>> stretch; // of the text's second character
    };
    const Case cases[] = {
        {"symbols match", symbols(u"字宇公司"_qs), fourColumns, std::pair{150, 190}},
        {"a logo's mark before them", symbols(u"@字宇公司"_qs), fourColumns, std::pair{200, 240}},
        {"two read as one", symbols(u"宇公司"_qs), fourColumns, std::pair{70, 108}},
        {"a logo read as a character", symbols(u"图瀚字公司"_qs), fourColumns, std::pair{70, 108}},
        {"neither tells", symbols(u"宇公司"_qs), {{20, 108}, {120, 158}, {170, 208}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(characterStretch(c.read, u"瀚字公司"_qs, 1, c.columns), c.stretch) << c.what;
}

} // namespace
