// A company's legal form set in a column as one sign (㈱ ㈲ ㈾ ㈴) or as its kanji between brackets
// ("︵株︶"), found by its ink and put in place of what the vertical model made of it.
#include "outside/ocr/vertical/ColumnLegalMark.h"

#include "outside/ocr/lines/GlyphShapes.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// `text` set in a column of IPAex Gothic on white, a character to each square, with the box of
// its ink as the engine gives a column; with `logo`, a disc above it, set apart by half a character.
std::pair<QImage, RecognizedLine> column(const QString& text, bool logo = false)
{
    constexpr int size = 40;
    QImage image = columnOfCharacters(text, u"IPAexGothic"_qs, size, logo ? 4 : 1, 3);
    const RecognizedLine box = inkBox(image, {}, 80);
    if (logo) {
        QPainter painter(&image);
        painter.setBrush(Qt::black);
        painter.drawEllipse(size / 4, box.top - size / 2 - 5 * size / 2, 5 * size / 2, 5 * size / 2);
    }
    return {image, box};
}

} // namespace

TEST(ColumnLegalMark, SignAtAnEndOfTheColumnTakesThePlaceOfWhatWasReadOfIt)
{
    const struct {
        const char* printed;
        const char* read;
        const char* company;
        int beyond = 0; // characters printed below the engine's box of the column
        bool logo = false;
    } cases[] = {
        {"㈱北陸物流", "帆北陸物流", "㈱北陸物流"},     {"大和化成㈲", "大和化成科", "大和化成㈲"},
        {"㈾丸和薬品", "債丸和薬品", "㈾丸和薬品"},     {"㈴日進テクノ", "名日進テクノ", "㈴日進テクノ"},
        {"信和電工㈲", "信和電工人内", "信和電工㈲"},   {"㈱桜井鉄工所", "桜井鉄工所", "㈱桜井鉄工所"},
        // The sign read as its kanji after small kana and a long vowel mark.
        {"ビューテック㈱", "ビューテック株", "ビューテック㈱"},
        // The engine's box of the column ending short of the sign.
        {"日進テクノ㈲", "日進テクノ入", "日進テクノ㈲", 1},
        // A logo above the column, which the engine's box leaves out as it leaves out its reading.
        {"みらいパートナーズ㈲", "みらいパートナーズ御", "みらいパートナーズ㈲", 0, true},
        // The kanji between brackets of their own, set across the column.
        {"︵株︶港南運輸", "株一 港南運輸", "(株)港南運輸"},  {"森下印刷︵有︶", "森下印刷(棋", "森下印刷(有)"},
        // A sign read as another of like shape ("㈾" for ㈱): its kanji's ink tells.
        {"㈱港北化学", "㈾港北化学", "㈱港北化学"},     {"大宮商工㈱", "大宮商工㈾", "大宮商工㈱"},
        {"㈾丸和薬品", "㈾丸和薬品", "㈾丸和薬品"},
        // No sign: a kanji with strokes at its sides, a name, a form already read.
        {"小山大輔", "小山大輔", "小山大輔"},           {"川口工業", "川口工業", "川口工業"},
        {"㈱北陸物流", "㈱北陸物流", "㈱北陸物流"},
    };
    GlyphShapes shapes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        auto [image, line] = column(QString::fromUtf8(c.printed), c.logo);
        line.text = QString::fromUtf8(c.read);
        line.bottom -= c.beyond * 40;
        const PixPtr pix = pixOf(image);
        EXPECT_EQ(withColumnLegalMark(pix.get(), line, shapes), QString::fromUtf8(c.company));
    }
}

// A logo inside the engine's box of the company's column, read as a mark or two set apart with a
// digit among them: the sign is found after the name, and the logo's marks go.
TEST(ColumnLegalMark, ColumnWhoseLogoWasReadGetsItsSign)
{
    auto [image, line] = column(u"北陸物流㈱"_qs, true);
    line.top -= 3 * 40;
    line.text = u"4財 北陸物流"_qs;
    ColumnReading reading;
    reading.columns = {line};
    const PixPtr pix = pixOf(image);
    GlyphShapes shapes;
    putBackColumnLegalMarks(pix.get(), &reading, shapes);
    EXPECT_EQ(reading.columns.front().text, u"北陸物流㈱"_qs);
}

// A sign set so close that it touches the kanji below it, with no paper between.
TEST(ColumnLegalMark, SignTouchingTheKanjiBelowIsFound)
{
    constexpr int size = 40, pitch = 36;
    const QString printed = u"㈲東和電設"_qs;
    QImage image(3 * size, int(printed.size() + 2) * size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font = typeface(u"IPAexGothic"_qs);
    font.setPixelSize(size);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < printed.size(); ++i)
        painter.drawText(QRect(size, size + int(i) * pitch, size, size), Qt::AlignCenter, printed.mid(i, 1));
    painter.end();
    const RecognizedLine line = inkBox(image, u"條東和電設"_qs, 42);
    const PixPtr pix = pixOf(image);
    GlyphShapes shapes;
    EXPECT_EQ(withColumnLegalMark(pix.get(), line, shapes), printed);
}

// In heavy type the kanji inside a small sign blur alike (株 資): the commonest form is taken,
// also where the engine read the sign as the other.
TEST(ColumnLegalMark, SignInHeavyTypeIsTheCommonestForm)
{
    constexpr int size = 36;
    const QString printed = u"㈱港北化学"_qs;
    QImage image(3 * size, int(printed.size() + 2) * size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font = typeface(u"M PLUS 2"_qs);
    font.setPixelSize(size - 4);
    font.setWeight(QFont::Black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < printed.size(); ++i)
        painter.drawText(QRect(size, int(i + 1) * size, size, size), Qt::AlignCenter, printed.mid(i, 1));
    painter.end();
    const PixPtr pix = pixOf(image);
    GlyphShapes shapes;
    for (const QString& read : {u"㈾港北化学"_qs, u"帆港北化学"_qs})
        EXPECT_EQ(withColumnLegalMark(pix.get(), inkBox(image, read, 80), shapes), printed) << read.toStdString();
}
