// Numbers set in columns, as the vertical models read them, and the order of a card's columns.
#include "outside/ocr/vertical/VerticalColumns.h"

#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/japanese/PostalCodeDirectory.h"
#include "outside/ocr/vertical/ColumnDashes.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

TEST(VerticalColumns, NumbersOfAColumnBecomeDigitsAndAddressesKeepTheirNumerals)
{
    const struct {
        QString read, wanted;
    } cases[] = {
        {u"〒一〇四'〇〇六一"_qs, u"〒104-0061"_qs},
        {u"電話 〇三|三五六七|八九〇一"_qs, u"電話 03-3567-8901"_qs},
        {u"TEL: 〇七五,四五一・四五〇六"_qs, u"TEL: 075-451-4506"_qs},
        {u"携帯 ０９０－１２３４－５６７８"_qs, u"携帯 090-1234-5678"_qs},
        {u"〇九〇'一二三四'五六七八"_qs, u"090-1234-5678"_qs},
        {u"〒三一〇-〇〇一五 茨城県水戸市宮町一-七-三三"_qs, u"〒310-0015 茨城県水戸市宮町一-七-三三"_qs},
        {u"鹿児島市山下町8_ 6"_qs, u"鹿児島市山下町8-6"_qs},
        {u"広島市中区紙屋町4ムー24-10"_qs, u"広島市中区紙屋町4-24-10"_qs},
        // Dashes the vertical model read as 1s, where the number's shape wants a dash.
        {u"〒60418152"_qs, u"〒604-8152"_qs},
        {u"電話 031409611480"_qs, u"電話 03-4096-1480"_qs},
        {u"TEL 052162917846"_qs, u"TEL 052-629-7846"_qs},
        {u"携帯 0801479710414"_qs, u"携帯 080-4797-0414"_qs},
        // An address, a name and a short number keep what the card prints.
        {u"東京都中央区銀座四丁目五番六号"_qs, u"東京都中央区銀座四丁目五番六号"_qs},
        {u"水戸市宮町一-七-三三"_qs, u"水戸市宮町一-七-三三"_qs},
        {u"山田 健一"_qs, u"山田 健一"_qs},
        {u"代表 一二"_qs, u"代表 一二"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withColumnNumbers(c.read), c.wanted) << c.read.toStdString();
}

// What the vertical models make of a column's kana and of a logo at the company's column.
TEST(VerticalColumns, KanaReadTwiceAndLogoScrapsComeOut)
{
    const struct {
        QString read, wanted;
    } kana[] = {
        {u"ピビル"_qs, u"ビル"_qs},
        {u"イシイィ ツョヨシ"_qs, u"イシイ ツヨシ"_qs},
        {u"マュユミ"_qs, u"マユミ"_qs},
        {u"さとうう"_qs, u"さとうう"_qs},
        // A small kana that belongs where it stands stays; so does the small tsu.
        {u"株式会社青空ソリュユーションズ"_qs, u"株式会社青空ソリューションズ"_qs},
        {u"パーティイ"_qs, u"パーティ"_qs},
        {u"ビッツ"_qs, u"ビッツ"_qs},
        {u"(株)ペーパーワーークス"_qs, u"(株)ペーパーワークス"_qs},
    };
    for (const auto& c : kana)
        EXPECT_EQ(withoutDoubledKana(c.read), c.wanted) << c.read.toStdString();
    const struct {
        QString read, wanted;
    } companies[] = {
        {u"蜂 株式会社 北辰物流"_qs, u"株式会社 北辰物流"_qs},
        {u"A購 北辰物流株式会社"_qs, u"北辰物流株式会社"_qs},
        {u"m還 信濃製作所有限会社"_qs, u"信濃製作所有限会社"_qs},
        {u"、 ⑳ 若葉不動産有限会社 フヴ。"_qs, u"若葉不動産有限会社"_qs},
        {u"| 合同会社丸山建設"_qs, u"合同会社丸山建設"_qs},
        {u"調間株式会社大洋食品"_qs, u"株式会社大洋食品"_qs},
        {u"人和導人 回詳園 株式会社みどり会計事務所 ーー"_qs, u"株式会社みどり会計事務所"_qs},
        // A bracketed form read with a stray kana inside, its bracket twice or dashes before it.
        {u"(有を)スーパーびわこ"_qs, u"(有)スーパーびわこ"_qs},
        {u"ペーパーワークス（有ぇ）"_qs, u"ペーパーワークス(有)"_qs},
        {u"(株))ボーダー電機"_qs, u"(株)ボーダー電機"_qs},
        {u"ぶどう園ひばり--(株)"_qs, u"ぶどう園ひばり(株)"_qs},
        {u"スーパー(株)"_qs, u"スーパー(株)"_qs},
        // The company's own words stay, short or Latin; a column without a legal form is no company's.
        {u"株式会社 NTT"_qs, u"株式会社 NTT"_qs},
        {u"NTT データ 株式会社"_qs, u"NTT データ 株式会社"_qs},
        {u"東光電機株式会社"_qs, u"東光電機株式会社"_qs},
        {u"株式会社 青空ソリューショ ンズ"_qs, u"株式会社 青空ソリューショ ンズ"_qs},
        {u"山口 健一"_qs, u"山口 健一"_qs},
    };
    for (const auto& c : companies)
        EXPECT_EQ(withoutLogoScraps(c.read), c.wanted) << c.read.toStdString();
}

// A column 40 pixels wide of characters set upright one below the other, `step` pixels apart, a
// dash as a hairline stroke along the column (a "~" one a speck of the scan widens in a row); its
// box is its ink's. A digit after a kanji stands `closeUp` pixels closer to it, as a blurred scan
// runs them together.
PixPtr drawnColumn(const QString& family, const QString& text, RecognizedLine* box, int step = 36, int closeUp = 0)
{
    QImage image(120, 60 + 40 * int(text.size()), QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    QFont font = typeface(family);
    font.setPixelSize(32);
    painter.setFont(font);
    int y = 30;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i > 0 && c.isDigit() && text.at(i - 1).unicode() >= 0x4E00)
            y -= closeUp;
        if (c == u'-' || c == u'~')
            painter.fillRect(59, y + 6, 2, 22, Qt::black);
        if (c == u'~')
            painter.fillRect(58, y + 19, 4, 1, Qt::black);
        else if (c != u'-')
            painter.drawText(QRect(40, y - 2, 40, 38), Qt::AlignHCenter | Qt::AlignTop, QString(c));
        y += step;
    }
    painter.end();
    *box = {{}, 38, 26, 82, y + 4, 90};
    return pixOf(image);
}

// A dash set upright in a column is a plain stroke the vertical model reads as a 1; a 1 has a
// flag or a foot. Only where the run's cells are its characters does a 1 become a dash.
TEST(VerticalColumns, DashesOfNumbersInAColumnByTheirShape)
{
    const struct {
        QString family, printed, read, wanted;
        int step = 36, closeUp = 0;
    } cases[] = {
        {u"IPAMincho"_qs, u"通5-28"_qs, u"通5128"_qs, u"通5-28"_qs},
        {u"IPAMincho"_qs, u"西1-28-3"_qs, u"西112813"_qs, u"西1-28-3"_qs},
        {u"IPAGothic"_qs, u"町5-14-6"_qs, u"町5I1416"_qs, u"町5-14-6"_qs},
        {u"IPAGothic"_qs, u"+81-44-588-6946"_qs, u"+81144158816946"_qs, u"+81-44-588-6946"_qs},
        {u"IPAGothic"_qs, u"町7-10"_qs, u"町7 1 10"_qs, u"町7-10"_qs},
        {u"IPAGothic"_qs, u"+81 90-1234"_qs, u"+81 90 1 1234"_qs, u"+81 90-1234"_qs},
        // A Latin label a blank before the number; an icon read as a digit before it.
        {u"IPAGothic"_qs, u"TEL +81-44-588-6946"_qs, u"TEL +81144158816946"_qs, u"TEL +81-44-588-6946"_qs},
        {u"IPAGothic"_qs, u"●+81-77-846-1851"_qs, u"9 +81177184611851"_qs, u"9 +81-77-846-1851"_qs},
        // Kanji set close run together in the ink: the digits still stand out as narrower.
        {u"IPAMincho"_qs, u"京都市 中京区 烏丸通5-28"_qs, u"京都市 中京区 烏丸通5128"_qs, u"京都市 中京区 烏丸通5-28"_qs, 30},
        // A dash read as a long vowel mark; narrow kana beside the number make its run of cells longer.
        {u"IPAGothic"_qs, u"新町7-2-4"_qs, u"新町7ー214"_qs, u"新町7-2-4"_qs},
        // Dashes read as a quote or a comma, and a 1 beside them.
        {u"IPAGothic"_qs, u"町2-10-12"_qs, u"町2110'12"_qs, u"町2-10-12"_qs},
        {u"IPAMincho"_qs, u"TEL 029-418-5884"_qs, u"TEL 029 418,5884"_qs, u"TEL 029-418-5884"_qs},
        {u"IPAGothic"_qs, u"馬場通り2-13"_qs, u"馬場通り2113"_qs, u"馬場通り2-13"_qs},
        {u"IPAMincho"_qs, u"駅前ビッグアイ5-14"_qs, u"駅前ビッグアイ5114"_qs, u"駅前ビッグアイ5-14"_qs},
        // Real 1s keep their flag and foot.
        {u"IPAMincho"_qs, u"町5-11"_qs, u"町5111"_qs, u"町5-11"_qs},
        {u"IPAGothic"_qs, u"町111"_qs, u"町111"_qs, u"町111"_qs},
        // A 1 read too many, a dash the model read no mark for, a plus read as "+4" or "+S": the ink's
        // strokes and narrow 1s tell where each goes. A digit more than the ink shows is left as read.
        {u"IPAGothic"_qs, u"町5-19-13"_qs, u"町5I119113"_qs, u"町5-19-13"_qs},
        {u"IPAMincho"_qs, u"町1-18-3"_qs, u"町11813"_qs, u"町1-18-3"_qs},
        {u"IPAMincho"_qs, u"通5-28"_qs, u"通528"_qs, u"通5-28"_qs},
        {u"IPAGothic"_qs, u"TEL 092-426-2585"_qs, u"TEL 09214261I12585"_qs, u"TEL 092-426-2585"_qs},
        {u"IPAGothic"_qs, u"+81-52-380-8207"_qs, u"+481152138018207"_qs, u"+81-52-380-8207"_qs},
        {u"IPAGothic"_qs, u"+81-52-380-8207"_qs, u"+S81152138018207"_qs, u"+81-52-380-8207"_qs},
        {u"IPAMincho"_qs, u"通5-28"_qs, u"通51283"_qs, u"通51283"_qs},
        // A dash a speck of the scan widens in one row is still a plain stroke.
        {u"IPAMincho"_qs, u"番町4~19"_qs, u"番町4119"_qs, u"番町4-19"_qs},
        {u"IPAGothic"_qs, u"山王2~29~22"_qs, u"山王2129122"_qs, u"山王2-29-22"_qs},
        // The number's first digit run together with the kanji above it in a blurred scan.
        {u"IPAGothic"_qs, u"山王2-29-22"_qs, u"山王2129122"_qs, u"山王2-29-22"_qs, 34, 10},
        {u"IPAMincho"_qs, u"番町4-19"_qs, u"番町4119"_qs, u"番町4-19"_qs, 32, 10},
        {u"IPAGothic"_qs, u"秋田市山王12-9"_qs, u"秋田市山王1219"_qs, u"秋田市山王12-9"_qs, 34, 10},
        // More 1s than other digits: a 1 is still told by standing narrower than the widest digit.
        {u"IPAMincho"_qs, u"大津市浜町5-2-11"_qs, u"大津市浜町5I2111"_qs, u"大津市浜町5-2-11"_qs, 32, 10},
        {u"IPAGothic"_qs, u"大津市浜町5-2-11"_qs, u"大津市浜町5I2111"_qs, u"大津市浜町5-2-11"_qs, 34, 10},
    };
    for (const auto& c : cases) {
        RecognizedLine box;
        const PixPtr pix = drawnColumn(c.family, c.printed, &box, c.step, c.closeUp);
        EXPECT_EQ(withDashesOfTheirShape(pix.get(), box.left, box.top, box.right, box.bottom, c.read), c.wanted)
            << c.family.toStdString() << " " << c.printed.toStdString();
    }
}

// The vertical model reads a company's ㈱ without its ring, as a lone 株 before or after the name.
TEST(VerticalColumns, StockCompanyMarkReadWithoutItsRing)
{
    for (const auto& [read, company] : {std::pair{u"株 信濃 電子"_qs, u"(株)信濃電子"_qs}, std::pair{u"株三河製作所"_qs, u"(株)三河製作所"_qs}, std::pair{u"| 株 朝日 グラフィック"_qs, u"(株)朝日グラフィック"_qs},
                                        std::pair{u"豊栄工業 株"_qs, u"豊栄工業(株)"_qs}, std::pair{u"株式会社光陽電機"_qs, u"株式会社光陽電機"_qs},
                                        std::pair{u"(株)アルファ建工"_qs, u"(株)アルファ建工"_qs}, std::pair{u"コスモ工芸(株"_qs, u"コスモ工芸(株)"_qs},
                                        std::pair{u"(株))ボーダー電機"_qs, u"(株)ボーダー電機"_qs}}) {
        ColumnReading reading;
        reading.columns = {{read, 540, 90, 600, 450, 90}, {u"営業部 部長"_qs, 475, 130, 530, 325, 90},
                           {u"山口 健一"_qs, 360, 170, 435, 560, 90}, {u"電話 03-3567-8901"_qs, 150, 100, 185, 520, 90}};
        const ResultSlots fields = classifyColumnCard(reading, 650);
        EXPECT_EQ(fields[35].text, company) << read.toStdString();
        EXPECT_EQ(fields[0].text, u"山口 健一"_qs) << read.toStdString();
    }
}

// The name's reading set below the title, which the engine boxes with the title's column beside the
// name's (as wide as a title in type near the name's), is the reading; the title is what stands
// before it, with or without a blank read between them.
TEST(VerticalColumns, ReadingBoxedWithTheTitleBesideTheName)
{
    const struct {
        QString column;
        int left;
        QString title, reading;
    } cases[] = {
        {u"係長 いのうえ"_qs, 455, u"係長"_qs, u"いのうえ"_qs},
        {u"チームリーダー さとう だいすけ"_qs, 455, u"チームリーダー"_qs, u"さとう だいすけ"_qs},
        {u"営業部 部長"_qs, 455, u"部長"_qs, QString()},
        {u"課長いのうえ かずや"_qs, 455, u"課長"_qs, u"いのうえ かずや"_qs},
        {u"課長 いのうえ"_qs, 436, u"課長"_qs, u"いのうえ"_qs},
        // The title's ink crossing a kana of the reading, read as an iteration mark: the title stands,
        // the misread reading is not taken.
        {u"係長い のヽうえ"_qs, 455, u"係長"_qs, QString()},
    };
    for (const auto& c : cases) {
        ColumnReading reading;
        reading.columns = {{u"株式会社ひかり設計"_qs, 568, 96, 616, 422, 90}, {c.column, c.left, 164, 495, 560, 88},
                           {u"井上 和也"_qs, 362, 190, 434, 560, 90}, {u"電話 06-8297-1681"_qs, 237, 166, 256, 651, 90}};
        const ResultSlots fields = classifyColumnCard(reading, 650);
        EXPECT_EQ(fields[kTitleSlot].text, c.title) << c.column.toStdString();
        EXPECT_EQ(fields[kNameReadingSlot].text, c.reading) << c.column.toStdString();
        EXPECT_EQ(fields[kNameSlot].text, u"井上 和也"_qs) << c.column.toStdString();
    }
}

// Columns right to left stand for lines top to bottom, the rows across after them; each field's
// box is the box of its column on the card.
TEST(VerticalColumns, ColumnsGoToTheFieldsInReadingOrderWithTheirBoxes)
{
    ColumnReading reading;
    reading.columns = {
        {u"株式会社光陽電機"_qs, 540, 90, 600, 450, 90},   {u"営業部 部長"_qs, 475, 130, 530, 325, 90},
        {u"〒104-0061"_qs, 280, 100, 300, 340, 90},        {u"岡山市北区駅元町一-四"_qs, 205, 100, 245, 560, 90},
        {u"電話 03-3567-8901"_qs, 150, 100, 185, 520, 90}, {u"山口 健一"_qs, 360, 170, 435, 560, 90},
    };
    std::swap(reading.columns[2], reading.columns[5]);
    reading.rows = {{u"k.yamaguchi@koyo-denki.co.jp"_qs, 60, 985, 420, 1010, 90}};
    const ResultSlots fields = classifyColumnCard(reading, 650);
    EXPECT_EQ(fields[0].text, u"山口 健一"_qs);
    EXPECT_EQ(fields[35].text, u"株式会社光陽電機"_qs);
    EXPECT_EQ(fields[37].text, u"営業部"_qs);
    EXPECT_EQ(fields[10].text, u"部長"_qs);
    EXPECT_EQ(fields[19].text, u"104-0061"_qs);
    // An address in kanji numerals is one, and keeps them.
    EXPECT_EQ(fields[21].text, u"岡山市北区駅元町一-四"_qs);
    EXPECT_EQ(fields[13].text, u"03-3567-8901"_qs);
    EXPECT_EQ(fields[23].text, u"k.yamaguchi@koyo-denki.co.jp"_qs);
    const SlotFill& name = fields[0];
    EXPECT_EQ(std::tuple(name.left, name.top, name.right, name.bottom), std::tuple(360, 170, 435, 560));
    const SlotFill& mail = fields[23];
    EXPECT_EQ(std::tuple(mail.left, mail.top, mail.right, mail.bottom), std::tuple(60, 985, 420, 1010));
}

// A name whose family name ends in 村 and whose given name in a numeral is the name, not an
// address in kanji numerals, and the address after the postal code stays the address.
TEST(VerticalColumns, NameEndingInANumeralAfterAVillageMarkIsNoAddress)
{
    NameReading names;
    const FamilyNameLength familyNameLength = [&names](const QString& t) { return names.familyNameLength(t); };
    for (const QString& name : {u"北村純一"_qs, u"中村 浩二"_qs, u"田村健三"_qs}) {
        ColumnReading reading;
        reading.columns = {{u"株式会社光陽電機"_qs, 553, 77, 584, 384, 81}, {u"施設管理課 取締役"_qs, 465, 129, 512, 403, 84},
                           {name, 404, 151, 467, 446, 81},                {u"〒760-0033"_qs, 291, 75, 312, 323, 72},
                           {u"高松市丸の内8-16"_qs, 235, 108, 274, 387, 77}, {u"TEL 087-795-8189"_qs, 144, 110, 163, 556, 85}};
        const ResultSlots fields = classifyColumnCard(reading, 650, familyNameLength);
        EXPECT_EQ(QString(fields[kNameSlot].text).remove(u' '), QString(name).remove(u' ')) << name.toStdString();
        EXPECT_EQ(fields[kAddressSlot].text, u"高松市丸の内8-16"_qs) << name.toStdString();
    }
}

// The name's column, its box drawn over the title's column beside it, read that column's words
// first: the name is what follows them.
TEST(VerticalColumns, NameColumnOverTheColumnBesideItKeepsTheName)
{
    ColumnReading reading;
    reading.columns = {{u"株式会社 日本橋精密"_qs, 525, 70, 609, 469, 74}, {u"物流管理誤 デザイナー"_qs, 480, 176, 524, 450, 78},
                       {u"物流洛理語 テサイナー 、 庄司 順子"_qs, 408, 149, 494, 578, 51}, {u"〒273-0005"_qs, 321, 72, 334, 249, 78},
                       {u"TEL 047-564-1406"_qs, 202, 109, 216, 467, 89}};
    const ResultSlots fields = classifyColumnCard(reading, 650);
    EXPECT_EQ(fields[kNameSlot].text, u"庄司 順子"_qs);
}

// A number's label of Latin letters set upright in its column, read with blanks between them,
// still names the number.
TEST(VerticalColumns, LabelLettersReadApartStillNameTheNumber)
{
    ColumnReading reading;
    reading.columns = {{u"株式会社光陽電機"_qs, 540, 90, 600, 450, 90}, {u"山口 健一"_qs, 360, 170, 435, 560, 90},
                       {u"T EL 03-3567-8901"_qs, 172, 108, 194, 547, 75}, {u"F AX +81 263 61 0541"_qs, 98, 109, 114, 572, 80}};
    const ResultSlots fields = classifyColumnCard(reading, 650);
    EXPECT_EQ(fields[13].text, u"03-3567-8901"_qs);
    EXPECT_EQ(fields[16].text, u"+81 263 61 0541"_qs);
}

// A postal code set sideways at the head of its address's column: the vertical model reads its
// digits as kana or Latin letters, the address after it as printed.
TEST(VerticalColumns, AddressAfterASidewaysPostalCodeStays)
{
    EXPECT_EQ(addressAfterSidewaysCode(u"ooPoOOp 北海道札幌市中央区北五条西四丁目六番二ー号"_qs), u"北海道札幌市中央区北五条西四丁目六番二ー号"_qs);
    EXPECT_EQ(addressAfterSidewaysCode(u"Poooo 東京都千代田区丸の内五丁目一番二三号"_qs), u"東京都千代田区丸の内五丁目一番二三号"_qs);
    EXPECT_EQ(addressAfterSidewaysCode(u"0o60-0005北海道札幌市中央区北五条西二丁目"_qs), u"北海道札幌市中央区北五条西二丁目"_qs);
    // Digits read as kana, a building, or nothing after the code: no address.
    for (const QString& read : {u"osおos"_qs, u"uoo 梅田センタービル"_qs, u"oo"_qs})
        EXPECT_TRUE(addressAfterSidewaysCode(read).isEmpty()) << read.toStdString();
    // The code as the Latin model read it: its dash a point, its mark a 1, digits of the address's
    // kanji after it; a telephone number is no code.
    const struct {
        QString read, code;
    } codes[] = {
        {u"530-0001"_qs, u"530-0001"_qs}, {u"530.0001"_qs, u"530-0001"_qs},      {u"1812-0011"_qs, u"812-0011"_qs},
        {u"060-0008 2"_qs, u"060-0008"_qs}, {u"090-8078-6412"_qs, QString()}, {u"06-8519-7979"_qs, QString()},
    };
    for (const auto& c : codes)
        EXPECT_EQ(sidewaysPostalCode(c.read), c.code) << c.read.toStdString();
    // In one column with its code, the address keeps its kanji numerals once the code is left out.
    ColumnReading reading;
    reading.columns = {{u"株式会社光陽電機"_qs, 540, 90, 600, 450, 90},
                       {u"山口 健一"_qs, 400, 170, 475, 560, 90},
                       {u"〒060-0005 北海道札幌市中央区北五条西四丁目六番二一号"_qs, 280, 100, 320, 900, 90}};
    EXPECT_EQ(classifyColumnCard(reading, 650)[21].text, u"北海道札幌市中央区北五条西四丁目六番二一号"_qs);
    // So do numerals read as their twins, put back ("二O番", "ニー号").
    reading.columns.back().text = u"〒530-0001 大阪府大阪市北区梅田三丁目二O番ニー号"_qs;
    EXPECT_EQ(classifyColumnCard(reading, 650)[21].text, u"大阪府大阪市北区梅田三丁目二〇番二一号"_qs);
}

// The column after the postal code's, its place misread so badly that no rule knew it for an
// address, is the address the code's place spells; a number column after it stays as read.
TEST(VerticalColumns, ColumnAfterThePostalCodeSpellsItsPlace)
{
    PostalCodeDirectory directory;
    ColumnReading reading;
    reading.columns = {{u"株式会社三栄工業"_qs, 540, 90, 600, 450, 90},
                       {u"大塚 紗希"_qs, 400, 170, 475, 560, 90},
                       {u"〒899-1212"_qs, 262, 74, 280, 309, 70},
                       {u"出水省長島間川不1-23-24"_qs, 207, 108, 245, 507, 36},
                       {u"TEL 099-935-1030"_qs, 163, 110, 179, 535, 54}};
    const ColumnReading placed = withPlacesAfterPostalCodes(reading, [&](const QString& c) { return directory.placesOf(c); });
    const ResultSlots fields = classifyColumnCard(placed, 650);
    EXPECT_EQ(fields[21].text, u"出水郡長島町川床1-23-24"_qs);
    EXPECT_EQ(fields[13].text, u"099-935-1030"_qs);
}

// A title's column as the vertical models misread it: the long vowel mark as a 1, the numeral one
// as a long vowel mark, a profession's 士 as 十, 二 or 上, its characters apart with specks between.
TEST(VerticalColumns, TitleOfAColumnComesOutAsPrinted)
{
    const struct {
        QString read, title;
    } cases[] = {
        {u"チームリーダ1"_qs, u"チームリーダー"_qs},
        {u"一級建築十"_qs, u"一級建築士"_qs},
        {u"ー級建築二"_qs, u"一級建築士"_qs},
        {u"弁護十"_qs, u"弁護士"_qs},
        {u"税理上"_qs, u"税理士"_qs},
        {u"係長 下"_qs, u"係長"_qs},
        {u"広報室専務取締役 店"_qs, u"専務取締役"_qs},
        {u"マネージャー"_qs, u"マネージャー"_qs},
        {u"代 表 '取 締 役"_qs, u"代表取締役"_qs},
        {u"課 長"_qs, u"課長"_qs},
        {u"副部 長"_qs, u"副部長"_qs},
        {u"-副|部 長"_qs, u"副部長"_qs},
        {u"所 -長"_qs, u"所長"_qs},
        {u"主任.研:究 員"_qs, u"主任研究員"_qs},
        {u"医師 し)、ア ) * へ"_qs, u"医師"_qs},
        {u"大阪営業所 院長 vv ll"_qs, u"院長"_qs},
        {u"お客様相談室王査"_qs, u"主査"_qs},
        {u"第 事業部院長"_qs, u"院長"_qs},
        {u"情報システム部支配人"_qs, u"支配人"_qs},
    };
    for (const auto& c : cases) {
        ColumnReading reading;
        reading.columns = {
            {u"株式会社光陽電機"_qs, 540, 90, 600, 450, 90},
            {c.read, 475, 130, 530, 325, 90},
            {u"山口 健一"_qs, 360, 170, 435, 560, 90},
            {u"電話 03-3567-8901"_qs, 150, 100, 185, 520, 90},
        };
        EXPECT_EQ(classifyColumnCard(reading, 650)[10].text, c.title) << c.read.toStdString();
    }
}

// The name's reading in a column of its own beside the name, with the title set at its head in
// the same column, and misread: the title is the title, the reading the name's; also where the
// engine drew the name's box into the reading's column.
TEST(VerticalColumns, TitleAtTheHeadOfTheReadingsColumnIsTheTitle)
{
    const struct {
        QString read, reading, title;
        int nameRight = 435;
    } cases[] = {
        {u"チーフエンジニア おかだ かずや"_qs, u"おかだ かずや"_qs, u"チーフエンジニア"_qs},
        {u"おかだ かずずや"_qs, u"おかだ かずや"_qs, u""_qs},
        {u"おかだ かずや"_qs, u"おかだ かずや"_qs, u""_qs},
        {u"おかだ かずや"_qs, u"おかだ かずや"_qs, u""_qs, 455},
    };
    NameReading names;
    for (const auto& c : cases) {
        ColumnReading reading;
        reading.columns = {
            {u"株式会社光陽電機"_qs, 540, 90, 600, 450, 90},
            {c.read, 450, 130, 470, 560, 90},
            {u"岡田 和也"_qs, 360, 170, c.nameRight, 560, 90},
            {u"電話 03-3567-8901"_qs, 150, 100, 185, 520, 90},
        };
        reading.otherReadings.resize(reading.columns.size());
        ResultSlots fields = classifyColumnCard(reading, 650, [&names](const QString& t) { return names.familyNameLength(t); },
                                                [&names](const QString& t) { return names.reading(t); });
        takeBetterSupportedName(reading, names, &fields);
        EXPECT_EQ(fields[kNameSlot].text, u"岡田 和也"_qs) << c.read.toStdString();
        EXPECT_EQ(fields[kNameReadingSlot].text, c.reading) << c.read.toStdString();
        EXPECT_EQ(fields[kTitleSlot].text, c.title) << c.read.toStdString();
    }
}

// A name's column set as a row has one character for each kanji: pieces of a kanji of thin type
// that paper parts (大 over 示 of 奈) stay one, and the furigana beside the name stays out.
TEST(VerticalColumns, NameColumnAsRowHoldsItsKanji)
{
    struct Ink {
        int top, height;
    };
    const struct {
        const char* what;
        std::vector<Ink> name; // blocks of ink down a column 36 pixels wide
        bool furigana;
    } cases[] = {
        {"a kanji in two pieces over a whole one", {{30, 14}, {50, 16}, {80, 34}}, false},
        {"two kanji with their furigana beside them", {{30, 34}, {80, 34}}, true},
    };
    const auto inkOf = [](Pix* pix) {
        int ink = 0;
        for (int y = 0; y < int(pixGetHeight(pix)); ++y) {
            for (int x = 0; x < int(pixGetWidth(pix)); ++x)
                ink += GET_DATA_BYTE(pixGetData(pix) + size_t(y) * pixGetWpl(pix), x) < 128;
        }
        return ink;
    };
    for (const auto& c : cases) {
        QImage image(140, 160, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        int nameInk = 0;
        for (const Ink& ink : c.name) {
            painter.fillRect(42, ink.top, 36, ink.height, Qt::black);
            nameInk += 36 * ink.height;
        }
        for (int y = 34; c.furigana && y < 110; y += 14)
            painter.fillRect(88, y, 8, 8, Qt::black);
        painter.end();
        const PixPtr pix = pixOf(image);
        const PixPtr row = columnAsRow(pix.get(), 38, 26, 98, 118);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(characterColumns(row.get(), 0, 0, int(pixGetWidth(row.get())) - 1, int(pixGetHeight(row.get())) - 1).size(), 2u)
            << c.what;
        EXPECT_EQ(inkOf(row.get()), nameInk) << c.what;
    }
}

TEST(VerticalColumns, DoubtedColumnsAreReadAloneWhereThatIsSurer)
{
    // Each column as read among the others and alone, with the engine's confidence, and the
    // reading kept.
    const std::vector<std::pair<std::pair<RecognizedLine, RecognizedLine>, QString>> cases = {
        // A made-up head and a column's words misread among the others.
        {{{u"人石川 隆"_qs, 0, 0, 0, 0, 52}, {u"石川 隆"_qs, 0, 0, 0, 0, 88}}, u"石川 隆"_qs},
        {{{u"業工遇三下主本時"_qs, 0, 0, 0, 0, 33}, {u"有限会社三協工業"_qs, 0, 0, 0, 0, 86}}, u"有限会社三協工業"_qs},
        // Sure columns, a reading alone no surer, one that reads the furigana beside in, numbers.
        {{{u"株式会社 北辰物流"_qs, 0, 0, 0, 0, 91}, {u"株式会社 北辰物"_qs, 0, 0, 0, 0, 95}}, u"株式会社 北辰物流"_qs},
        {{{u"課長"_qs, 0, 0, 0, 0, 60}, {u"課長"_qs, 0, 0, 0, 0, 55}}, u"課長"_qs},
        {{{u"森田悠真"_qs, 0, 0, 0, 0, 62}, {u"もりた森田悠真"_qs, 0, 0, 0, 0, 80}}, u"森田悠真"_qs},
        {{{u"電話 03-7694-9275"_qs, 0, 0, 0, 0, 40}, {u"電話 03-7694-927 5"_qs, 0, 0, 0, 0, 70}}, u"電話 03-7694-9275"_qs},
    };
    std::vector<RecognizedLine> columns;
    for (const auto& [readings, kept] : cases) {
        columns.push_back(readings.first);
        columns.back().top = int(columns.size()) - 1;
    }
    readDoubtedColumnsAlone(&columns, [&](const RecognizedLine& column) { return cases[size_t(column.top)].first.second; });
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].text, cases[i].second) << cases[i].first.first.text.toStdString();
}

// A card's lines run down it when most of their length stands on end; the letters of a row read
// one by one (light type on a band of colour) each stand taller than wide but make a row across.
TEST(VerticalColumns, LettersOfARowReadOneByOneRunAcross)
{
    const auto line = [](const char16_t* text, int left, int top, int right, int bottom) {
        return RecognizedLine{QString::fromUtf16(text), left, top, right, bottom, 30};
    };
    const std::vector<RecognizedLine> rowInPieces = {line(u"Jun-ho Kwon", 869, 212, 1002, 229),
                                                     line(u"o", 277, 464, 289, 484),
                                                     line(u"id", 261, 464, 274, 484),
                                                     line(u"NS", 244, 464, 257, 484),
                                                     line(u"Si", 220, 464, 240, 485),
                                                     line(u"foe)", 203, 464, 215, 484),
                                                     line(u"©", 187, 464, 199, 484),
                                                     line(u"oo", 163, 464, 182, 485),
                                                     line(u"N", 146, 464, 158, 484),
                                                     line(u"ro)", 129, 464, 141, 484),
                                                     line(u"(S)", 113, 464, 126, 484),
                                                     line(u"x)", 75, 463, 92, 484),
                                                     line(u"Ee", 60, 464, 74, 484)};
    // Columns side by side, each a column's width apart, and a column's characters read one by one
    // down it.
    const std::vector<RecognizedLine> columns = {line(u"株式会社山田商事", 900, 60, 960, 600),
                                                 line(u"営業部", 800, 60, 850, 260),
                                                 line(u"山田太郎", 650, 100, 740, 500),
                                                 line(u"東", 500, 60, 530, 92),
                                                 line(u"京", 500, 96, 530, 128),
                                                 line(u"都", 500, 132, 530, 164),
                                                 line(u"Yamada Taro", 560, 700, 700, 720)};
    EXPECT_FALSE(setInColumns(rowInPieces));
    EXPECT_TRUE(setInColumns(columns));
}

// Of columns read on one another the surer stay: one read alone over a box of it and its
// neighbour's ink, or a name's reading read as its two names' kana apart and as one box round both.
TEST(VerticalColumns, SurerOfColumnsOnOneAnotherStay)
{
    const struct {
        std::vector<RecognizedLine> columns;
        QStringList kept;
    } cases[] = {
        {{{u"シミズ"_qs, 440, 170, 460, 266, 65}, {u"シミズ ビーナオ"_qs, 440, 170, 460, 384, 59}, {u"ヒナ"_qs, 440, 327, 460, 384, 95}},
         {u"ヒナ"_qs, u"シミズ"_qs}},
        {{{u"株式会社光陽電機"_qs, 540, 90, 600, 450, 80}, {u"株式会社光陽電"_qs, 545, 90, 600, 420, 90}}, {u"株式会社光陽電"_qs}},
        // Columns side by side that touch stay.
        {{{u"おかだ かずや"_qs, 448, 176, 471, 385, 94}, {u"岡田 和也"_qs, 361, 161, 453, 528, 68}}, {u"おかだ かずや"_qs, u"岡田 和也"_qs}},
    };
    for (const auto& c : cases) {
        std::vector<RecognizedLine> columns = c.columns;
        keepSurerOfColumnsOnOneAnother(&columns);
        QStringList kept;
        for (const RecognizedLine& l : columns)
            kept << l.text;
        EXPECT_EQ(kept, c.kept);
    }
}

// A title's box drawn over the name's column beside it: the title's own band of ink is the column;
// a box round two columns of its own, or over another box of the same column, has none alone; a
// name's box that cut its ink has that ink.
TEST(VerticalColumns, OwnBandOfABoxDrawnOverTheColumnBeside)
{
    const RecognizedLine company{u"有限会社東光電機"_qs, 551, 82, 600, 343, 92}, name{u"高橋 沙織"_qs, 422, 151, 479, 527, 93};
    const RecognizedLine title{u"ェ リロチ ままフョェンジュアグ"_qs, 463, 158, 520, 526, 69};
    const RecognizedLine nameInk{{}, 463, 160, 479, 520, 0}, titleInk{{}, 495, 180, 520, 403, 0};
    const std::optional<RecognizedLine> own = ownBandOfColumn(title, {nameInk, titleInk}, {company, title, name});
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(std::tuple(own->left, own->top, own->right, own->bottom), std::tuple(495, 180, 520, 403));
    // Without the name's column beside it, both bands are the box's own.
    EXPECT_FALSE(ownBandOfColumn(title, {nameInk, titleInk}, {company, title}).has_value());
    // A second box of the title's column is no column beside it.
    const RecognizedLine again{u"チーフエンジニア"_qs, 460, 158, 520, 526, 80};
    EXPECT_FALSE(ownBandOfColumn(title, {nameInk, titleInk}, {company, title, again}).has_value());
    EXPECT_FALSE(ownBandOfColumn(title, {titleInk}, {company, title, name}).has_value());
    // A name's box that cut its ink lengthwise, a third of it left out: the ink is the column.
    const RecognizedLine cutName{u"ヒヒ)小シm"_qs, 408, 146, 447, 377, 42}, nameWhole{{}, 385, 146, 443, 377, 0};
    const std::optional<RecognizedLine> whole = ownBandOfColumn(cutName, {nameWhole}, {company, cutName});
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(std::tuple(whole->left, whole->right), std::tuple(385, 443));
    EXPECT_FALSE(ownBandOfColumn(cutName, {{{}, 405, 146, 447, 377, 0}}, {company, cutName}).has_value());
}

// A title of two kanji set close at the head of the name's column, which the name's box cut: its
// band of ink widens to the title's whole width; a band the box did not cut stays as it is, as does
// one whose widening would take in a column beside it or lie in another column's box.
TEST(VerticalColumns, BandTheBoxCutWidensToItsInk)
{
    QImage card(300, 400, QImage::Format_Grayscale8);
    card.fill(255);
    QPainter painter(&card);
    painter.fillRect(40, 60, 70, 300, Qt::black);   // the name's column
    painter.fillRect(114, 40, 24, 60, Qt::black);   // the title's, 4 pixels beside it
    painter.fillRect(120, 150, 2, 2, Qt::black);    // a speck further down, out of the title's rows
    painter.fillRect(170, 60, 50, 300, Qt::black);  // a name's column whose box ends in the blur of its edge,
    painter.fillRect(220, 200, 1, 1, Qt::black);
    painter.fillRect(222, 60, 24, 300, Qt::black);  // with a title's column 2 pixels beside it
    painter.end();
    const PixPtr pix = pixOf(card);
    const RecognizedLine nameBox{{}, 40, 40, 125, 360, 0}, titleBox{{}, 112, 38, 139, 101, 0};
    const RecognizedLine pieceOfName{{}, 40, 200, 80, 300, 0}, nameWhole{{}, 40, 60, 109, 359, 0};
    const RecognizedLine blurredBox{{}, 170, 60, 220, 359, 0};
    const struct {
        RecognizedLine band, box;
        std::vector<RecognizedLine> columns;
        int left, right;
    } cases[] = {
        {{{}, 114, 40, 125, 99, 0}, nameBox, {nameBox}, 114, 137},
        {{{}, 40, 60, 109, 359, 0}, nameBox, {nameBox}, 40, 109},
        // The engine boxed the title too: its ink is that box's.
        {{{}, 114, 40, 125, 99, 0}, nameBox, {nameBox, titleBox}, 114, 125},
        // A box round a piece of the name's column: the rest of its ink is the name's box's.
        {{{}, 60, 200, 80, 300, 0}, pieceOfName, {nameWhole, pieceOfName}, 60, 80},
        {{{}, 170, 60, 220, 359, 0}, blurredBox, {blurredBox}, 170, 220},
    };
    for (const auto& c : cases) {
        const RecognizedLine wide = widenedToInk(pix.get(), c.band, c.box, c.columns);
        EXPECT_EQ(std::tuple(wide.left, wide.right), std::tuple(c.left, c.right)) << c.band.left << " " << c.band.top;
    }
}
