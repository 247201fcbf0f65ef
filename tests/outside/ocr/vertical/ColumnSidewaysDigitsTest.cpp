// Digits set on their side in an address's column, found in the ink and read upright.
#include "outside/ocr/vertical/ColumnSidewaysDigits.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// `text` set down a column of `size`-pixel squares in `family`, its runs of ASCII digits and
// dashes lying turned a quarter to the right, each as long as its type is wide.
QImage columnWithSidewaysDigits(const QString& text, const QString& family, int size)
{
    QFont font = typeface(family);
    font.setPixelSize(size - 4);
    const QFontMetrics metrics(font);
    QList<QString> pieces;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        const auto digit = [](QChar c) { return c.isDigit() || c == u'-'; };
        while (digit(text.at(i)) && end < text.size() && digit(text.at(end)))
            ++end;
        pieces.push_back(text.mid(i, end - i));
        i = end;
    }
    int length = 2 * size;
    for (const QString& p : pieces)
        length += p.at(0).isDigit() ? metrics.horizontalAdvance(p) + size / 4 : size;
    QImage image(3 * size, length, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = size;
    for (const QString& p : pieces) {
        if (!p.at(0).isDigit()) {
            painter.drawText(QRect(size, y, size, size), Qt::AlignCenter, p);
            y += size;
            continue;
        }
        const int advance = metrics.horizontalAdvance(p);
        painter.save();
        painter.translate(size + size / 2 - metrics.capHeight() / 2, y + size / 8);
        painter.rotate(90);
        painter.drawText(0, 0, p);
        painter.restore();
        y += advance + size / 4;
    }
    return image;
}

} // namespace

TEST(ColumnSidewaysDigits, AnAddressReadWithMarksForItsDigitsShowsThem)
{
    const struct {
        const char16_t* read;
        bool shows;
    } cases[] = {
        {u"大阪府大阪市北区梅田』丁目o番]o号", true},
        {u"梅田センタービルぃo階", true},
        {u"大阪府大阪市北区梅田いい", true},
        {u"丸の内ビルディングpF", true},
        // Read right, or no address at all.
        {u"東京都千代田区丸の内2-18-4", false},
        {u"梅田センタービル 27F", false},
        {u"丸の内ビルディング 九F", false},
        {u"株式会社さくら薬品", false},
        {u"電話 o6-7916-o841", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showsSidewaysDigits(QString::fromUtf16(c.read)), c.shows) << QString::fromUtf16(c.read).toStdString();
}

TEST(ColumnSidewaysDigits, TheDigitsFoundReplaceTheirMisreading)
{
    // Stretches of other characters are named by their top.
    const auto stretch = [](int top, const char16_t* digits = u"") { return ColumnStretch{top, top + 10, QString::fromUtf16(digits), 1}; };
    const struct {
        const char16_t* read;
        std::vector<ColumnStretch> stretches;
        std::map<int, QString> others;
        const char16_t* wanted;
    } cases[] = {
        {u"大阪府大阪市北区梅田』丁目o番]o号",
         {stretch(0), stretch(20, u"3"), stretch(30), stretch(40, u"6"), stretch(50), stretch(60, u"10"), stretch(70)},
         {{0, u"大阪府大阪市北区梅田"_s}, {30, u"丁目"_s}, {50, u"番"_s}, {70, u"号"_s}},
         u"大阪府大阪市北区梅田3丁目6番10号"},
        // Blanks and an edge of a digit read as a mark at a stretch's end go.
        {u"東京都千代田区丸の内い']o", {stretch(0), stretch(20, u"2-18-4")}, {{0, u"東京都千代田区 丸の内 -"_s}}, u"東京都千代田区丸の内2-18-4"},
        {u"梅田センタービルぃo階", {stretch(0), stretch(20, u"26"), stretch(30)}, {{0, u"梅田センタービル"_s}, {30, u"階"_s}}, u"梅田センタービル26階"},
        // A postal code on its side before the address stays as it was read, for its own reading.
        {u"〒ouoooo] 大阪府大阪市北区梅田oの本eo秋号",
         {stretch(0), stretch(10, u"530-000"), stretch(20), stretch(30, u"6"), stretch(40), stretch(50, u"9"), stretch(60), stretch(70, u"3"),
          stretch(80)},
         {{0, u"〒"_s}, {20, u"大阪府大阪市北区梅田"_s}, {40, u"丁目"_s}, {60, u"番"_s}, {80, u"号"_s}},
         u"〒ouoooo] 大阪府大阪市北区梅田6丁目9番3号"},
        // A kana taken for a digit puts one where no address has one.
        {u"東京都千代田区丸の内っ丁目い番号",
         {stretch(0), stretch(10, u"8"), stretch(20), stretch(30, u"6"), stretch(40)},
         {{0, u"東京都千代田区丸"_s}, {20, u"内っ丁目"_s}, {40, u"番号"_s}},
         u""},
        // Misread still, longer by scraps, or no address's place found.
        {u"北海道札幌市中央区北五条西] 丁目*番いヽ号", {stretch(0), stretch(10, u"27"), stretch(20)}, {{0, u"北海道札幌市中央区北五条西]丁目*番"_s}, {20, u"号"_s}}, u""},
        {u"東京都千代田区丸の内い']o", {stretch(0), stretch(20, u"2-18-4")}, {{0, u"東京都千代田区還還導量滞滞滞凍凍時1丸の内"_s}}, u""},
        {u"〒おPooo", {stretch(0), stretch(10, u"100-0005")}, {{0, u"〒"_s}}, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.read).toStdString());
        const QString read = withDigitsUpright(QString::fromUtf16(c.read), c.stretches, [&](const ColumnStretch& s) {
            const auto found = c.others.find(s.top);
            return found == c.others.end() ? QString() : found->second;
        });
        EXPECT_EQ(read, QString::fromUtf16(c.wanted));
    }
}

TEST(ColumnSidewaysDigits, RunsOfDigitsOnTheirSideAreFoundAndReadUpright)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const struct {
        const char16_t* printed;
        std::vector<const char16_t*> digits;
    } cases[] = {
        {u"梅田3丁目6番10号", {u"3", u"6", u"10"}},
        {u"丸の内2-18-4", {u"2-18-4"}},
        {u"センタービル26階", {u"26"}},
        // A column without digits on their side holds no run; the の of a place is no digit.
        {u"丸の内一丁目", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.printed).toStdString());
        const QImage image = columnWithSidewaysDigits(QString::fromUtf16(c.printed), u"IPAexGothic"_s, 40);
        const PixPtr pix = pixOf(image);
        std::vector<QString> found;
        for (const ColumnStretch& s : sidewaysDigitRuns(engine, pix.get(), 300, inkBox(image, {}, 80), "eng")) {
            if (!s.digits.isEmpty())
                found.push_back(s.digits);
        }
        std::vector<QString> wanted;
        for (const char16_t* d : c.digits)
            wanted.push_back(QString::fromUtf16(d));
        EXPECT_EQ(found, wanted);
    }
}
