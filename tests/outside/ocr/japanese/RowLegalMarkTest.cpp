// A Japanese company's legal form printed as one sign in its row, found by its ink and put in place
// of what the engine made of it.
#include "outside/ocr/japanese/RowLegalMark.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/lines/GlyphShapes.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Drawn {
    QImage image;
    RecognizedLine line;
};

// `printed` drawn in a Japanese face on white, after a logo (a ring twice the type's height round a
// letter) where asked; the line is the ink's box with the text the engine read.
Drawn drawn(const QString& printed, const QString& read, const QString& face, bool logo = false)
{
    QImage image(900, 200, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 4));
    if (logo) {
        painter.drawEllipse(QRect(40, 46, 90, 90));
        QFont letter = typeface(u"DejaVu Sans"_qs);
        letter.setPixelSize(40);
        painter.setFont(letter);
        painter.drawText(QRect(40, 46, 90, 90), Qt::AlignCenter, u"S"_qs);
    }
    QFont font = typeface(face);
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(logo ? 160 : 60, 104, printed);
    painter.end();
    return {image, inkBox(image, read, 60)};
}

} // namespace

TEST(RowLegalMark, SignTakesThePlaceOfWhatTheEngineReadForIt)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    GlyphShapes shapes;
    const struct {
        const char16_t* printed;
        const char16_t* read;
        const char* face;
        bool logo;
        const char16_t* expected;
    } cases[] = {
        // Read as another kanji, before or after the name.
        {u"㈱ミライテック", u"帽ミライテック", "IPAexGothic", false, u"㈱ミライテック"},
        {u"㈲みなと物流", u"個みなと物流", "IPAexMincho", false, u"㈲みなと物流"},
        {u"信濃電子㈱", u"信濃電子人", "IPAexMincho", false, u"信濃電子㈱"},
        // Left out of the text.
        {u"㈱海風観光", u"海風観光", "IPAexGothic", false, u"㈱海風観光"},
        // After a logo the engine made marks or a letter of.
        {u"㈱さくら設計", u"(@) 内さくら設計", "IPAexGothic", true, u"㈱さくら設計"},
        {u"㈲つばさ不動産", u"C 同つばさ不動産", "VL Gothic", true, u"㈲つばさ不動産"},
        // A name's or a title's own first and last kanji are no sign, nor is a logo.
        {u"三浦美穂", u"三浦美穂", "IPAexGothic", false, u"三浦美穂"},
        {u"技術顧問", u"技術顧問", "IPAexMincho", false, u"技術顧問"},
        {u"国際物流", u"国際物流", "VL Gothic", false, u"国際物流"},
        {u"こだま出版", u"こだま出版", "IPAexGothic", true, u"こだま出版"},
        // On a card in Japanese, after a trade name in Latin letters, read as a kanji or as marks; a
        // mark of the name's own stays.
        {u"Bloom Works㈱", u"Bloom Works帆", "IPAexGothic", false, u"Bloom Works㈱"},
        {u"Kiseki Labs㈱", u"Kiseki Labs(#)", "VL Gothic", false, u"Kiseki Labs㈱"},
        {u"㈱Blue Harbor", u"則Blue Harbor", "IPAexGothic", false, u"㈱Blue Harbor"},
        {u"㈲Nova Works", u"(#) Nova Works", "VL Gothic", false, u"㈲Nova Works"},
        {u"Harbour Studio ©", u"Harbour Studio ©", "IPAexGothic", false, u"Harbour Studio ©"},
        // Read as the sign and a kanji made of its brackets beside it; a trade name's own first or
        // last kanji there stays.
        {u"㈱大和精密", u"㈱貝大和精密", "IPAexGothic", false, u"㈱大和精密"},
        {u"三光印刷㈱", u"三光印刷人㈱", "IPAexGothic", false, u"三光印刷㈱"},
        {u"三光印刷㈱", u"三光印刷人帆", "IPAexGothic", false, u"三光印刷㈱"},
        {u"㈱緑川製薬", u"㈱梗緑川製薬", "IPAexMincho", false, u"㈱緑川製薬"},
        {u"㈱貝塚製作所", u"㈱貝塚製作所", "IPAexGothic", false, u"㈱貝塚製作所"},
        {u"大和精密㈱", u"大和精密㈱", "IPAexMincho", false, u"大和精密㈱"},
    };
    for (const auto& c : cases) {
        const QString printed = QString::fromUtf16(c.printed);
        SCOPED_TRACE(printed.toStdString() + " in " + c.face);
        const Drawn d = drawn(printed, QString::fromUtf16(c.read), QString::fromUtf8(c.face), c.logo);
        const PixPtr pix = pixOf(d.image);
        std::vector<RecognizedLine> lines{d.line, {u"営業部 部長"_qs, 600, 160, 800, 190, 90}};
        putBackRowLegalMarks(engine, "jpn", shapes, pix.get(), &lines);
        EXPECT_EQ(lines.front().text.toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
}

// A card whose company names its legal form already keeps its other lines as read.
TEST(RowLegalMark, CardNamingAFormIsLeftAlone)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    GlyphShapes shapes;
    Drawn d = drawn(u"㈱ミライテック"_qs, u"帽ミライテック"_qs, u"IPAexGothic"_qs);
    const PixPtr pix = pixOf(d.image);
    std::vector<RecognizedLine> lines{d.line, {u"株式会社ミライテック"_qs, 0, 150, 300, 190, 90}};
    putBackRowLegalMarks(engine, "jpn", shapes, pix.get(), &lines);
    EXPECT_EQ(lines.front().text.toStdString(), "帽ミライテック");
    lines.pop_back();
    putBackRowLegalMarks(engine, "jpn", shapes, pix.get(), &lines);
    EXPECT_EQ(lines.front().text.toStdString(), "㈱ミライテック");
}

// A bold face sets the sign's kanji large, its thin brackets close round it: the kanji within still
// tells the sign.
TEST(RowLegalMark, SignOfABoldFaceIsTold)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    GlyphShapes shapes;
    const struct {
        const char16_t* inside;
        const char16_t* name;
        const char16_t* read;
        const char16_t* expected;
    } cases[] = {
        {u"株", u"緑川製薬", u"由緑川製薬", u"㈱緑川製薬"},
        {u"有", u"みなと物流", u"個みなと物流", u"㈲みなと物流"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        QImage image(900, 200, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QFont bracket = typeface(u"DejaVu Sans"_qs);
        bracket.setPixelSize(38);
        painter.setFont(bracket);
        painter.drawText(62, 103, u"("_qs);
        painter.drawText(93, 103, u")"_qs);
        QFont kanji = typeface(u"Noto Sans CJK JP"_qs);
        kanji.setBold(true);
        kanji.setPixelSize(30);
        painter.setFont(kanji);
        painter.drawText(68, 99, QString::fromUtf16(c.inside));
        kanji.setPixelSize(36);
        painter.setFont(kanji);
        painter.drawText(116, 102, QString::fromUtf16(c.name));
        painter.end();
        const PixPtr pix = pixOf(image);
        std::vector<RecognizedLine> lines{inkBox(image, QString::fromUtf16(c.read), 60), {u"営業部 部長"_qs, 600, 160, 800, 190, 90}};
        putBackRowLegalMarks(engine, "jpn", shapes, pix.get(), &lines);
        EXPECT_EQ(lines.front().text.toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
}
