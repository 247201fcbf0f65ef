// Lines of Korean and Chinese cards re-read with the script's model alone, on drawn rows with the
// real engine.
#include "outside/ocr/lines/ScriptLineRereading.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/lines/GlyphShapes.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A row of Hangul drawn on white at a height of 110 pixels, with the box the engine would give it
// and where each of its characters ends.
struct DrawnRow {
    DrawnRow(const QString& text, int width, int pixelSize, int left)
        : image(width, 200, QImage::Format_Grayscale8)
        , font(u"NanumBarunGothic"_qs)
        , line(text)
        , start(left)
    {
        image.fill(Qt::white);
        font.setPixelSize(pixelSize);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(left, 110, text);
        painter.end();
        const QFontMetrics metrics(font);
        top = 110 - metrics.ascent() + 4;
        bottom = 110 + metrics.descent() - 2;
    }
    int x(int characters) const { return start + QFontMetrics(font).horizontalAdvance(line.left(characters)); }

    QImage image;
    QFont font;
    QString line;
    int start = 0, top = 0, bottom = 0;
};

// The lines of a Korean card read again on `image`.
std::vector<RecognizedLine> readAgainAsKorean(const QImage& image, std::vector<RecognizedLine> lines)
{
    TesseractEngine engine;
    EXPECT_TRUE(engine.open());
    const PixPtr pix = pixOf(image);
    rereadScriptLines(engine, pix.get(), kLanguageKorean, &lines);
    return lines;
}

// A role line cut short by the engine's layout, as the lines it read of it: the syllables before
// `kept` left unread, or read as scraps of a syllable or two.
TEST(ScriptLineRereading, KoreanLineCutShortIsReadOutToItsInk)
{
    const QString line = u"기획조정실 지사장"_qs;
    const DrawnRow row(line, 900, 30, 100);
    const int top = row.top, bottom = row.bottom;
    const auto x = [&row](int characters) { return row.x(characters); };
    const struct {
        const char* what;
        std::vector<RecognizedLine> read;
    } cases[] = {
        {"first syllables unread", {{u"조정실 지사장"_qs, x(2) + 2, top, x(9), bottom, 93}}},
        {"first syllables read as scraps",
         {{u"기"_qs, 100, top, x(1), bottom, 53}, {u"획."_qs, x(1) + 2, top, x(2), bottom, 63}, {u"조정실 지사장"_qs, x(2) + 2, top, x(9), bottom, 85}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RecognizedLine> lines = readAgainAsKorean(row.image, c.read);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front().text.toStdString(), line.toStdString());
    }
}

// An address line the engine's layout ended at the road's number, the building and floor after
// it left unread: the rest of the row is read on, its comma kept once; a line already read beyond
// it is no part of the address.
TEST(ScriptLineRereading, KoreanAddressLineCutAtItsNumberIsReadOn)
{
    const QString line = u"서울특별시 강남구 테헤란로 144, 한솔빌딩 23층"_qs;
    const DrawnRow row(line, 1100, 28, 60);
    const int top = row.top, bottom = row.bottom;
    const auto x = [&row](int characters) { return row.x(characters); };
    const struct {
        const char* what;
        std::vector<RecognizedLine> read;
        QString address;
    } cases[] = {
        {"after the comma", {{line.left(19), 60, top, x(19), bottom, 92}}, line},
        {"before the comma", {{line.left(18), 60, top, x(18), bottom, 92}}, line},
        {"the rest read as a line of its own", {{line.left(19), 60, top, x(19), bottom, 92}, {line.mid(20), x(20), top, x(28), bottom, 90}}, line.left(19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RecognizedLine> lines = readAgainAsKorean(row.image, c.read);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text.toStdString(), c.address.toStdString());
    }
}

// An address wrapped before its floor, the floor's short line left unread by the engine's layout:
// it is read as a line of its own under the address; nothing is added under an address whose next
// line was read.
TEST(ScriptLineRereading, FloorUnreadUnderAKoreanAddressIsRead)
{
    const QString street = u"서울특별시 구로구 디지털로 253"_qs;
    DrawnRow row(street, 900, 28, 60);
    QPainter painter(&row.image);
    painter.setFont(row.font);
    painter.setPen(Qt::black);
    painter.drawText(60, 150, u"5층"_qs);
    painter.end();
    const RecognizedLine address{street, 60, row.top, row.x(int(street.size())), row.bottom, 90};
    const std::vector<RecognizedLine> floorUnread = readAgainAsKorean(row.image, {address});
    ASSERT_EQ(floorUnread.size(), 2u);
    EXPECT_EQ(floorUnread[1].text.toStdString(), "5층");
    const RecognizedLine floorRead{u"5증"_qs, 60, row.top + 40, 100, row.bottom + 40, 80};
    EXPECT_EQ(readAgainAsKorean(row.image, {address, floorRead}).size(), 2u);
}

// A name set large that the engine read on the whole card as Latin letters it was sure of, or
// short of a syllable: where no line of large type is a name (a district's word in body type may
// have a name's shape), it is read again alone. The rows in body type beside it hold numbers.
TEST(ScriptLineRereading, KoreanNameReadAsScrapsIsReadAgainAlone)
{
    const QString name = u"조도윤"_qs;
    const DrawnRow row(name, 700, 64, 100);
    const std::vector<RecognizedLine> body = {{u"02-555-8317"_qs, 100, 140, 300, 165, 92}, {u"010-2784-7375"_qs, 100, 170, 320, 195, 93}};
    const RecognizedLine district{u"유성구"_qs, 400, 140, 480, 165, 94};
    const struct {
        const char* what;
        RecognizedLine read;
        bool districtBeside;
    } cases[] = {
        {"read as Latin letters", {u"AES"_qs, 100, row.top, row.x(2), row.bottom, 83}, false},
        {"a district's word beside it", {u"AES"_qs, 100, row.top, row.x(2), row.bottom, 83}, true},
        {"short of a syllable", {u"조도"_qs, 100, row.top, row.x(2), row.bottom, 90}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecognizedLine> lines = body;
        if (c.districtBeside)
            lines.push_back(district);
        lines.push_back(c.read);
        lines = readAgainAsKorean(row.image, lines);
        EXPECT_EQ(lines.back().text.toStdString(), name.toStdString());
    }
}

// An e-mail address on a Korean card whose dot between the name's parts the engine lost on the
// whole card, however surely it read the rest, is read again in English with the dot.
TEST(ScriptLineRereading, KoreanMailAddressGetsItsLostDotBack)
{
    for (const char* printed : {"h.jang@sejong-it.com", "junho.lim@donghae-eng.com"}) {
        SCOPED_TRACE(printed);
        const QString address = QString::fromUtf8(printed);
        const DrawnRow row(address, 900, 24, 100);
        const RecognizedLine read{
            QString(address).remove(u'.').replace(u"com"_qs, u".com"_qs), 100, row.top, row.x(int(address.size())), row.bottom, 96};
        const std::vector<RecognizedLine> lines = readAgainAsKorean(row.image, {read});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front().text.toStdString(), printed);
    }
}

// Latin capitals heading a Hangul word, which the Korean model reads as digits or marks or leaves
// out, are read with the English model; digits printed there stay.
TEST(ScriptLineRereading, LatinCapitalsBeforeHangulAreReadInEnglish)
{
    const struct {
        const char* printed;
        const char* read;
        int from; // the first character the engine's box of the line holds
    } cases[] = {
        {"서울특별시 송파구 올림픽로 32, GS타워 23층", "서울특별시 송파구 올림픽로 32, 65타워 23층", 0},
        {"한강대로 160 KT&G타워 20층", "한강대로 160 78&0타워 20층", 0},
        {"SW개발실 선임매니저", "5\\개발실 선임매니저", 0},
        {"IT운영팀", "운영팀", 2},
        {"대구광역시 수성구 동대구로 115, IFC타워 22층", "대구광역시 수성구 동대구로 115, 『<타워 22층", 0},
        {"서울특별시 강남구 테헤란로 386 IFC타워 3층", "서울특별시 강남구 테헤란로 386 타워 3층", 0},
        {"서울특별시 중구 세종대로 399, IFC타워 14층", "서울특별시 중구 세종대로 399, 때(타워 14층", 0},
        {"서울특별시 중구 세종대로 399, IFC타워 14층", "서울특별시 중구 세종대로 399, “(타워 14층", 0},
        {"서울특별시 강남구 테헤란로 386, 한솔빌딩 3층", "서울특별시 강남구 테헤란로 386, 한솔빌딩 3층", 0},
        {"여의대로 24 63빌딩 12층", "여의대로 24 63빌딩 12층", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        const QString printed = QString::fromUtf8(c.printed);
        const DrawnRow row(printed, 1300, 36, 60);
        const RecognizedLine read{QString::fromUtf8(c.read), row.x(c.from), row.top, row.x(int(printed.size())), row.bottom, 90};
        const std::vector<RecognizedLine> lines = readAgainAsKorean(row.image, {read});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front().text.toStdString(), c.printed);
    }
}

// A logo before a Chinese company's name that the engine read as a character of the name, on the
// company's line or as a line of its own, goes; a character of the name the engine set apart stays.
TEST(ScriptLineRereading, LogoReadAsACharacterBeforeAChineseCompanyGoes)
{
    const QString company = u"天润食品集团有限公司"_qs;
    QFont font = typeface(u"WenQuanYi Micro Hei"_qs);
    font.setPixelSize(44);
    const QFontMetrics metrics(font);
    const int baseline = 110, top = baseline - metrics.ascent(), bottom = baseline + metrics.descent();
    const int typeLeft = 200, typeRight = typeLeft + metrics.horizontalAdvance(company);
    const struct {
        const char* what;
        QRect logo; // none: the name's first character printed just before the rest
        std::vector<RecognizedLine> read;
        const char16_t* company;
        size_t lines;
    } cases[] = {
        {"a logo taller than the type, on the company's line",
         QRect(100, top - 20, 80, bottom - top + 40),
         {{u"令 天润食品集团有限公司"_qs, 100, top - 20, typeRight, bottom + 20, 85}},
         u"天润食品集团有限公司",
         1},
        {"a logo of the type's height set far apart, on the company's line",
         QRect(120, top + 4, 40, bottom - top - 8),
         {{u"图 天润食品集团有限公司"_qs, 120, top, typeRight, bottom, 85}},
         u"天润食品集团有限公司",
         1},
        {"a logo read as a line of its own",
         QRect(100, top - 20, 80, bottom - top + 40),
         {{u"合"_qs, 100, top - 20, 180, bottom + 20, 40}, {company, typeLeft, top, typeRight, bottom, 90}},
         u"天润食品集团有限公司",
         1},
        {"the name's first character set apart",
         QRect(),
         {{u"宝 天润食品集团有限公司"_qs, typeLeft - metrics.horizontalAdvance(u"宝"_qs), top, typeRight, bottom, 85}},
         u"宝 天润食品集团有限公司",
         1},
    };
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(1000, 240, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (c.logo.isValid())
            painter.fillRect(c.logo, Qt::black);
        else
            painter.drawText(typeLeft - metrics.horizontalAdvance(u"宝"_qs), baseline, u"宝"_qs);
        painter.drawText(typeLeft, baseline, company);
        painter.end();
        const PixPtr pix = pixOf(image);
        std::vector<RecognizedLine> lines = c.read;
        readMissedRows(engine, pix.get(), kLanguageChineseSimplified, &lines);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back().text.toStdString(), QString::fromUtf16(c.company).toStdString());
    }
}

// A Chinese company in a brush face whose line the engine's layout ended after its trade name, its
// legal form read apart as a scrap: the row read on to the end of its ink is the company, and the
// scrap goes.
TEST(ScriptLineRereading, ChineseCompanyCutAfterItsTradeNameIsReadToItsEnd)
{
    const QString company = u"富达纺织有限公司"_qs;
    QImage image(900, 240, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font = typeface(u"AR PL UKai CN"_qs);
    font.setPixelSize(42);
    const QFontMetrics metrics(font);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(76, 110, company);
    }
    // Body type about as tall as the company's, so that the company is not read again as large type.
    const RecognizedLine phone = drawLine(&image, u"电话 021 5235 4187"_qs, 34, 76, 200, 90);
    const PixPtr pix = pixOf(image);
    const int top = 110 - metrics.ascent() + 6, bottom = 110 + metrics.descent() - 4;
    const int tradeNameRight = 76 + metrics.horizontalAdvance(u"富达纺织"_qs), formLeft = 76 + metrics.horizontalAdvance(u"富达纺织有限"_qs);
    std::vector<RecognizedLine> lines{{u"富达纺织"_qs, 76, top, tradeNameRight, bottom, 89},
                                      {u"Ine"_qs, formLeft, top + 4, formLeft + 60, bottom - 8, 10},
                                      phone};
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    rereadScriptLines(engine, pix.get(), kLanguageChineseSimplified, &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(QString(lines.front().text).remove(u' ').toStdString(), company.toStdString());
}

// A card of a name row in `family` at `pixelSize`, its ink of grey `ink` on paper of grey `paper`,
// over a phone row in body type; its lines after the rows the engine left unread (all but the
// phone's) are read with `language`'s model.
std::vector<RecognizedLine> missedRowsOfNameCard(const QString& nameText, const QString& family, int pixelSize, int ink, int paper,
                                                 const QString& phone, int language)
{
    TesseractEngine engine;
    EXPECT_TRUE(engine.open());
    QImage image(800, 300, QImage::Format_Grayscale8);
    image.fill(QColor(paper, paper, paper));
    QPainter painter(&image);
    painter.setPen(QColor(ink, ink, ink));
    QFont name = typeface(family);
    name.setPixelSize(pixelSize);
    painter.setFont(name);
    painter.drawText(60, 120, nameText);
    QFont body = typeface(u"WenQuanYi Micro Hei"_qs);
    body.setPixelSize(24);
    painter.setFont(body);
    painter.setPen(Qt::black);
    painter.drawText(60, 230, phone);
    painter.end();
    const PixPtr pix = pixOf(image);
    std::vector<RecognizedLine> lines{{phone, 60, 206, 300, 236, 90}};
    readMissedRows(engine, pix.get(), language, &lines);
    return lines;
}

// A Chinese name set large in grey serif type the layout left unread: its rare characters leave
// the engine below its usual sureness of a row read alone, and the name is still kept.
TEST(ScriptLineRereading, ChineseNameTheLayoutLeftUnreadIsKeptThoughDoubted)
{
    const QString phone = u"电话 010 5555 8317"_qs;
    const auto lines = missedRowsOfNameCard(u"谢蔷"_qs, u"AR PL UMing CN"_qs, 56, 90, 255, phone, kLanguageChineseSimplified);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front().text.toStdString(), "谢蔷");
    EXPECT_EQ(lines.back().text, phone);
}

// A name in large type on toned paper that the engine reads as nothing at its usual reading height.
TEST(ScriptLineRereading, ChineseNameUnreadAtTheUsualHeightIsReadSmaller)
{
    const auto lines =
        missedRowsOfNameCard(u"馮慧敏"_qs, u"WenQuanYi Zen Hei"_qs, 78, 20, 240, u"電話 2865 4257"_qs, kLanguageChineseTraditional);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front().text.toStdString(), "馮慧敏");
}

// A Chinese card's row `printed` in `family` at `pixelSize` over the body type rows `second` (as
// wide as a title) and `third` (a phone number's width), the first read by the whole card's
// reading as `read`, `confidence` surely: the card's image in `image` and its lines.
std::vector<RecognizedLine> drawnChineseCard(const QString& printed, const QString& family, int pixelSize, const QString& read,
                                             int confidence, const QString& second, int secondRight, QImage* image)
{
    *image = QImage(900, 320, QImage::Format_Grayscale8);
    image->fill(Qt::white);
    QPainter painter(image);
    painter.setPen(Qt::black);
    QFont font = typeface(family);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.drawText(60, 110, printed);
    const QFontMetrics metrics(font);
    QFont body = typeface(u"WenQuanYi Micro Hei"_qs);
    body.setPixelSize(24);
    painter.setFont(body);
    painter.drawText(60, 200, second);
    painter.drawText(60, 260, u"电话 010 5555 8317"_qs);
    painter.end();
    return {{read, 60, 110 - metrics.ascent() + 6, 60 + metrics.horizontalAdvance(printed), 110 + metrics.descent() - 4, confidence},
            {second, 60, 178, secondRight, 204, 93},
            {u"电话 010 5555 8317"_qs, 60, 238, 300, 264, 90}};
}

// A Chinese card's row `printed` in `family` at `pixelSize` over two rows of body type, that the
// whole card's reading gave as `read` read `confidence` surely: the row's text once the card's
// lines are read again.
QString chineseRowReadAgain(TesseractEngine& engine, const QString& printed, const QString& family, int pixelSize, const QString& read,
                            int confidence)
{
    QImage image;
    std::vector<RecognizedLine> lines = drawnChineseCard(printed, family, pixelSize, read, confidence, u"销售经理"_qs, 156, &image);
    const PixPtr pix = pixOf(image);
    rereadScriptLines(engine, pix.get(), kLanguageChineseSimplified, &lines);
    return lines.front().text;
}

// A Chinese name set large that the whole card's reading made scraps of or misread a character of:
// the name's row read again is the name.
TEST(ScriptLineRereading, ChineseNameMisreadOnTheWholeCardIsReadAgain)
{
    struct Case {
        const char16_t* name;
        const char16_t* family;
        int pixelSize;
        const char16_t* read;
        int confidence;
    };
    const Case cases[] = {
        {u"沈鑫", u"WenQuanYi Zen Hei", 62, u"沈从", 44},
        {u"郑倩", u"WenQuanYi Micro Hei", 58, u"郑傅", 62},
        {u"刘嘉怡", u"AR PL UMing CN", 60, u"x8 1A", 24},
    };
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    for (const Case& c : cases) {
        const QString again = chineseRowReadAgain(engine, QString::fromUtf16(c.name), QString::fromUtf16(c.family), c.pixelSize,
                                                  QString::fromUtf16(c.read), c.confidence);
        EXPECT_EQ(QString(again).remove(u' ').toStdString(), QString::fromUtf16(c.name).toStdString());
    }
}

// A Chinese company whose trade name's first character the whole card's reading took for another
// of a like shape, or whose trade name it read as a few Latin letters: the company's row read again
// has it as printed.
TEST(ScriptLineRereading, ChineseCompanyCharacterMisreadOnTheWholeCardIsReadAgain)
{
    struct Case {
        const char16_t* company;
        const char16_t* family;
        const char16_t* read;
    };
    const Case cases[] = {
        {u"明德医药股份有限公司", u"WenQuanYi Micro Hei", u"国德医药股份有限公司"},
        {u"鑫源化工集团有限公司", u"AR PL UMing CN", u"讲源化工集团有限公司"},
        {u"万家乐家居股份有限公司", u"AR PL UMing CN", u"Aas 家居股份有限公司"},
    };
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    for (const Case& c : cases) {
        const QString company = QString::fromUtf16(c.company);
        EXPECT_EQ(chineseRowReadAgain(engine, company, QString::fromUtf16(c.family), 30, QString::fromUtf16(c.read), 70).toStdString(),
                  company.toStdString());
    }
}

// A name in large type the layout left unread that no single reading of its row makes a name of:
// its readings at every height and with both models agree on it.
TEST(ScriptLineRereading, ChineseNameUnreadByAnySingleReadingIsReadByVotes)
{
    struct Case {
        const char16_t* name;
        const char16_t* family;
        int pixelSize;
    };
    const Case cases[] = {
        {u"梁璐", u"WenQuanYi Zen Hei", 70},
        {u"张颖", u"AR PL UMing CN", 66},
    };
    for (const Case& c : cases) {
        const auto lines = missedRowsOfNameCard(QString::fromUtf16(c.name), QString::fromUtf16(c.family), c.pixelSize, 40, 250,
                                                u"电话 010 5555 8317"_qs, kLanguageChineseSimplified);
        ASSERT_EQ(lines.size(), 2u) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(lines.front().text.toStdString(), QString::fromUtf16(c.name).toStdString());
    }
}

// A card left with no name whose name, set large, leads with a rarer surname no reading of its row
// gives, beside an e-mail address spelling it: the row's votes give the given name, and the
// surname the address spells whose shape the ink is most like leads it. An address that spells no
// surname tells none.
TEST(ScriptLineRereading, ChineseNameOfARarerSurnameIsLedByTheOneTheMailSpells)
{
    struct Case {
        const char16_t* mail;
        const char16_t* name;
        const char16_t* family;
        int pixelSize;
        const char16_t* read; // the name's row once read again
    };
    const Case cases[] = {
        {u"jqu@zhongcheng-food.com", u"瞿婧琪", u"WenQuanYi Zen Hei", 58, u"瞿婧琪"},
        {u"jqu@zhongcheng-food.com", u"瞿婧琪", u"AR PL UKai CN", 72, u"瞿婧琪"},
        {u"ynie@zhongcheng-food.com", u"聂彦霖", u"AR PL UKai CN", 72, u"聂彦霖"},
        {u"m.qu@hengtai.cn", u"瞿明", u"WenQuanYi Zen Hei", 72, u"瞿明"},
        {u"info@zhongcheng-food.com", u"瞿婧琪", u"WenQuanYi Zen Hei", 58, u"fete"},
    };
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    GlyphShapes shapes("zh-cn");
    for (const Case& c : cases) {
        const QString mail = QString::fromUtf16(c.mail);
        QImage image;
        std::vector<RecognizedLine> lines =
            drawnChineseCard(QString::fromUtf16(c.name), QString::fromUtf16(c.family), c.pixelSize, u"fe te"_qs, 24, mail, 400, &image);
        const PixPtr pix = pixOf(image);
        rereadChineseNameBySurnameInk(engine, pix.get(), kLanguageChineseSimplified, shapes, &lines);
        EXPECT_EQ(QString(lines.front().text).remove(u' ').toStdString(), QString::fromUtf16(c.read).toStdString())
            << QString::fromUtf16(c.family).toStdString() << " " << mail.toStdString();
    }
}

// The same name that the whole card's reading made scraps of digits or of many letters, two or
// three to each of its characters' strokes, is read so too.
TEST(ScriptLineRereading, ChineseNameReadAsDigitsOrManyLettersIsLedByTheSurnameTheMailSpells)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    GlyphShapes shapes("zh-cn");
    for (const char16_t* scraps : {u"532", u"age fee, de AY"}) {
        QImage image;
        std::vector<RecognizedLine> lines = drawnChineseCard(u"瞿婧琪"_qs, u"WenQuanYi Zen Hei"_qs, 58, QString::fromUtf16(scraps), 24,
                                                             u"jqu@zhongcheng-food.com"_qs, 400, &image);
        const PixPtr pix = pixOf(image);
        rereadChineseNameBySurnameInk(engine, pix.get(), kLanguageChineseSimplified, shapes, &lines);
        EXPECT_EQ(QString(lines.front().text).remove(u' ').toStdString(), "瞿婧琪") << QString::fromUtf16(scraps).toStdString();
    }
}

} // namespace
