#include "outside/ocr/engine/CardLanguage.h"

#include <gtest/gtest.h>

namespace {

std::vector<RecognizedLine> readLines(std::initializer_list<const char16_t*> texts, int confidence = 90)
{
    std::vector<RecognizedLine> lines;
    int top = 10;
    for (const char16_t* text : texts) {
        lines.push_back({QString::fromUtf16(text), 20, top, 600, top + 29, confidence});
        top += 40;
    }
    return lines;
}

// A French card lying turned, read with the Russian models beside the English one (the orientation
// detection named Cyrillic for it): its Latin lines tell its language as the English model's do.
TEST(CardLanguage, LatinLanguageOfACardReadWithAnotherScriptsModels)
{
    const std::vector<RecognizedLine> lines =
        readLines({u"Benoit Lemaitre", u"Comptable", u"Agence Créative Etoile EURL", u"¥ 03.77.16.58.15", u"© 03.77.16.58.93",
                   u"™ benoit-lemaitre@agence-creative-etoile.com", u"9 129 rue de la République", u"59000 Lille"});
    EXPECT_EQ(latinLanguageOfReading("eng", lines), kLanguageFrench);
    EXPECT_EQ(latinLanguageOfReading("rus+eng", lines), kLanguageFrench);
    EXPECT_EQ(latinLanguageOfReading("jpn+eng", lines), -1);
}

// Cards as the English model reads them: its one accented letter is é, the others come out bare or
// as look-alikes ("Mufioz" of "Muñoz").
TEST(CardLanguage, LatinLanguageByTheWordsTheEnglishModelRead)
{
    const struct {
        std::initializer_list<const char16_t*> lines;
        int language;
        const char* what;
    } cases[] = {
        {{u"Groupe Etoile Conseil", u"Chargée de clientéle", u"Stéphane Moreau", u"25 quai des Célestins", u"75002 Paris",
          u"Tél. +33 2 22 67 48 28", u"Portable 06 98 91 15 86", u"stephane.moreau@groupe.fr"},
         kLanguageFrench,
         "French, its postal code before the town as in German"},
        {{u"Logistica Cantabrica S.L.", u"Departamento de Ventas — Jefe de ventas", u"Inigo Mufioz", u"Calle de Alcala, 45",
          u"48001 Bilbao", u"Tfno. +34 945 516 664", u"iimunoz@logistica.es"},
         kLanguageSpanish,
         "Spanish"},
        {{u"Caffe Moretti S.r.l.", u"Direttore commerciale", u"Niccolo Ferrari", u"Via Garibaldi, 24", u"20121 Milano (MI)",
          u"Cell. +39 347 123 4567"},
         kLanguageItalian,
         "Italian"},
        {{u"Conceicao Araujo", u"Téxteis do Minho, S.A.", u"Engenheiro de projeto", u"Rua Augusta, 125", u"4000-447 Porto",
          u"Tel. +351 283 202 143"},
         kLanguagePortuguese,
         "Portuguese"},
        {{u"CLEMENCE GUERIN", u"Responsable des achats", u"Transports Vendee Ocean S.A.", u"T 04.80.73.76.03",
          u"(9) 101 avenue Victor", u"Hugo, 34000 Montpellier", u"guerin_c@transports-vendee-ocean.com"},
         kLanguageFrench,
         "French by its numbers' pairs of digits, the labels drawn as icons"},
        {{u"Bérénice Lacroix", u"Acheteuse — Direction des opérations", u"Laboratoires Vallée SCOP", u"Q 128, boulevard Gambetta",
          u"CS 87596", u"45000 Orléans", u"@ 0236 4413 45", u"@ 0684169421", u"blacroix@laboratoires-vallee.com"},
         kLanguageFrench,
         "French by its courier box, its numbers read without their pairs"},
        {{u"Electricité Martel", u"LAURE-ANNE JACQUET", u"Déléguée régionale", u"Mobile: +33 (0)6 11 71 28 26",
          u"Courriel: laureanne-jacquet@electricite-martel.com", u"74, avenue Foch", u"37000 Tours"},
         kLanguageFrench,
         "French by its e-mail label, beside an English number label and avenue"},
        {{u"Polaris Data GmbH", u"Johanna Keller", u"Projektleiterin", u"Hafenweg 8", u"48155 Minster", u"Tel. +49 251 5462 943"},
         kLanguageGerman,
         "German"},
        {{u"Anna Weber", u"MaximilianstraBe 35, 80539 Miinchen", u"Telefon 089 123456"}, kLanguageGerman, "ß and ü as the English model reads them"},
        {{u"Lena Vogt", u"Theodor-Heuss-Str. 12", u"70174 Stuttgart", u"Mobil 0151 2345678"}, kLanguageGerman, "a German card without its country"},
        {{u"LENA GUNTHER", u"Grimmaische Strafe 14", u"01067 Dresden", u"0351 237 374", u"l.gunther@sternberg-pharma.eu"},
         kLanguageGerman,
         "ß read as f, and the postal code before the town"},
        {{u"Begona Ibanez", u"Calle de Alcala, 45", u"28014 Madrid"}, kLanguageSpanish, "a Spanish postal code before the town"},
        {{u"Ian McBride", u"12 Abbey Road, London NW8 9AY", u"Mobile 07700 900123"}, kLanguageEnglish, "a B inside a Scottish name"},
        {{u"Acme Widgets Inc.", u"Anna Lopez", u"Senior Engineer", u"1 Main Street", u"Springfield, IL 62701", u"Tel: +1 217 555 0134",
          u"anna.lopez@acme-widgets.com"},
         kLanguageEnglish,
         "English"},
        {{u"Northwind Analytics Ltd", u"Sofia Ferreira", u"Head of Sales", u"12 Abbey Road, London NW8 9AY", u"Mobile 07700 900123"},
         kLanguageEnglish,
         "a Portuguese name on an English card"},
        {{u"Harbour Line", u"Los Angeles, CA 90012", u"Director of Operations", u"Phone (213) 555 0100"},
         kLanguageEnglish,
         "Spanish words of an American town"},
        {{u"Marie Dupont", u"Design Studio"}, kLanguageEnglish, "too little to tell"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(latinLanguageOf(readLines(c.lines)), c.language) << c.what;
}

TEST(CardLanguage, HanCharactersOfChineseAndOfJapaneseCards)
{
    // Kana the Japanese model is sure of make a card Japanese; Chinese shows its own words.
    EXPECT_TRUE(showsKana(readLines({u"株式会社 北斗システム", u"野村 由美"})));
    EXPECT_TRUE(showsKana(readLines({u"東京都千代田区丸の内1-1-1"})));
    EXPECT_FALSE(showsKana(readLines({u"北京华信科技有限公司", u"总经理", u"王小明"})));
    EXPECT_FALSE(showsKana(readLines({u"株式会社 北斗システム"}, 40))) << "kana of a doubted line";

    // What only a Chinese card prints, and what only a Japanese one does: a kana-less card showing
    // the latter and not the former is Japanese without trying the Chinese and Korean models.
    const struct {
        const char16_t* line;
        bool chinese, japanese;
    } cases[] = {
        {u"北京华信科技有限公司", true, false},
        {u"手機：0912 345 678", true, false},
        {u"电话：+86 10 8520 1234", true, false},
        {u"广东省深圳市南山区科技园路18号", true, false},
        {u"台北市信義區信義路五段7號", true, false},
        {u"電話 03-1234-5678", false, false},
        {u"(02) 123-4567", false, false},
        {u"東京都千代田区丸の内1-1-1", false, false},
        {u"株式会社山田商事", false, true},
        {u"〒460-0008 名古屋市中区栄3-4-5", false, true},
        {u"600-8216 京都市下京区東塩小路町", false, true},
        {u"携帯 090-1234-5678", false, true},
        {u"TEL +81 3 1234 5678", false, true},
        {u"m.abe@sakura-dental.jp", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsChinese(readLines({c.line})), c.chinese) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(showsJapanese(readLines({c.line})), c.japanese) << QString::fromUtf16(c.line).toStdString();
    }
    // A Chinese model reads the 号 and 区 of a Japanese address in its own script.
    EXPECT_FALSE(showsChinese(readLines({u"名古屋市中區榮3號"}), true));

    EXPECT_GT(traditionalLead(readLines({u"電話 +886 2 2345 6789", u"www.hongda.com.tw"})), 0);
    EXPECT_GT(traditionalLead(readLines({u"手機 0912 345 678"})), 0);
    EXPECT_LT(traditionalLead(readLines({u"+86 10 8520 1234", u"lihua@huaxin.com.cn"})), 0);
    EXPECT_LT(traditionalLead(readLines({u"手机 138 1234 5678"})), 0);
    EXPECT_LT(chinesePlaceLead(readLines({u"電話 (021) 3938 9962"})), 0) << "a mainland area code of three digits";
    EXPECT_LT(chinesePlaceLead(readLines({u"0755-2345 6789"})), 0) << "a mainland area code of four digits";
    EXPECT_GT(chinesePlaceLead(readLines({u"(852) 5437 9160"})), 0) << "Hong Kong's code in brackets without its plus";
    EXPECT_GT(chinesePlaceLead(readLines({u"'€ peishan@hongda-elec. tw"})), 0) << "a blank read after the domain's last dot";
    EXPECT_LT(chinesePlaceLead(readLines({u"www.huaxin-tech. cn"})), 0) << "a blank read after the domain's last dot";
    EXPECT_LT(chinesePlaceLead(readLines({u"浙江省宁波市鄭州區天童南路614號"})), 0) << "a mainland province, read in traditional forms";
    EXPECT_LT(chinesePlaceLead(readLines({u"地址: 廣西壯族自治區南寧市青秀區"})), 0) << "a mainland autonomous region";
    EXPECT_EQ(chinesePlaceLead(readLines({u"福建省金門縣金城鎮民生路32號"})), 0) << "Taiwan's county of Fujian";
    EXPECT_EQ(traditionalLead(readLines({u"北京华信科技有限公司"})), 0);
    EXPECT_EQ(chinesePlaceLead(readLines({u"H.P: 010-4969-3416", u"E-mail: oh_s@hanbitsoft.co.kr"})), 0)
        << "a Korean mobile number of a Beijing number's shape";

    // The kinds of what only a Chinese card prints, as the Japanese or English model read them.
    EXPECT_EQ(chineseMarkCount(readLines({u"英徳科技股傍有限公司", u"電郵. w.1eeekaitak-tech .tw", u"Tel: (02) 3653-6767"})), 3);
    EXPECT_EQ(chineseMarkCount(readLines({u"@ +86 170 3068 7901", u"Email m.1in@twprecision. tw", u"邮编 : 200040"})), 3);
    EXPECT_EQ(chineseMarkCount(readLines({u"株式会社山田商事", u"電話 03-1234-5678", u"yamada@shoji.co.jp"})), 0);
    EXPECT_EQ(chineseMarkCount(readLines({u"M 19965965973", u"xiaohong@jingcheng-mach.cn"})), 2);
    EXPECT_EQ(chineseMarkCount(readLines({u"0912-345-678", u"www.hongda.com.tw"})), 2);
    EXPECT_EQ(chineseMarkCount(readLines({u"天润食品有限公 司", u"www. tianrun-food.com.cn"})), 2) << "a legal form read with a blank inside";
}

// A card lying turned read with the models of the script the orientation detection named: Hangul
// and Cyrillic the models read are the card's, Han type they made letters of is not.
TEST(CardLanguage, LanguageOfACardReadWithTheDetectedScriptsModels)
{
    const struct {
        const char* data;
        std::initializer_list<const char16_t*> lines;
        int language;
        const char* what;
    } cases[] = {
        {"kor+eng", {u"강하은", u"주소: 서울특별시 중구 세종대로", u"전화 02.3243.4380"}, kLanguageKorean, "Korean"},
        {"kor+eng", {u"신태현", u"010-7329-2109", u"E-mail. shin@saebom.com", u"주소: (04519) 서울특별시 중구"}, kLanguageKorean,
         "a Korean mobile number of a Beijing number's shape"},
        {"rus+eng", {u"Мария Степанова", u"ул. Ленина, д. 5", u"+7 812 473-14-94"}, kLanguageRussian, "Russian"},
        {"rus+eng", {u"О", u"НАЯ", u"ЗЕ :", u"ЕВЕ (010) 7465 3313", u"Mob 182 9718 6377", u"Email xlin@dingsheng-log.cn"}, -1,
         "a mainland card turned upside down, its Han type read as Cyrillic"},
        {"kor+eng", {u"래로직", u"스다", u"Tel +886 2 8435 1529", u"yleung@hongda-elec.tw"}, -1, "a Taiwanese card read as Hangul"},
        {"chi_sim+eng", {u"o| 大 oF", u"@ +82 10.4742 8914", u"人@ seoyeon@sejong-it.co.kr", u"四个子 AAO 163"}, -1,
         "a card from Korea, its Hangul read as Han characters"},
        {"rus+eng", {u"Anna Lopez", u"Acme Widgets Inc."}, -1, "too few Cyrillic letters"},
        {"chi_sim+eng", {u"華信科技有限公司", u"電話 (02) 8435 1529", u"www.huaxin.com.tw"}, kLanguageChineseTraditional,
         "the script the places tell"},
        {"chi_sim+eng", {u"华信科技有限公司", u"北京市海淀区"}, kLanguageChineseSimplified, "the model's own script"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageOfOwnModelsReading(c.data, readLines(c.lines)), c.language) << c.what;
}

// A card whose places tell its Chinese script but which that script's models read weakly keeps the
// other model's reading, in the characters of the script the card prints.
TEST(CardLanguage, ChineseCardKeptInTheOtherModelsReading)
{
    const struct {
        int found;
        const char* data;
        const char16_t* line;
        int language;
        const char16_t* read;
    } cases[] = {
        {kLanguageChineseSimplified, "chi_tra+eng", u"昆明市五華區東風西路", kLanguageChineseSimplified, u"昆明市五华区东风西路"},
        {kLanguageChineseTraditional, "chi_sim+eng", u"台北市信义区松仁路", kLanguageChineseTraditional, u"台北市信義區松仁路"},
        {kLanguageChineseSimplified, "chi_sim+eng", u"昆明市五华区东风西路", kLanguageChineseSimplified, u"昆明市五华区东风西路"},
        {kLanguageJapanese, "jpn+eng", u"東京都港区", kLanguageJapanese, u"東京都港区"},
        {kLanguageKorean, "chi_sim+eng", u"四个子", -1, u"四个子"},
        {kLanguageEnglish, "jpn+eng", u"Lin Zhiqiang", kLanguageJapanese, u"Lin Zhiqiang"},
    };
    for (const auto& c : cases) {
        std::vector<RecognizedLine> lines = readLines({c.line});
        EXPECT_EQ(languageOfCardReading(c.found, c.data, &lines), c.language) << c.data;
        EXPECT_EQ(lines.front().text, QString::fromUtf16(c.read)) << c.data;
    }
}

// What only a card from Korea prints, however a model read the rest of its lines.
TEST(CardLanguage, CardsFromKoreaByTheirNumbersAndDomains)
{
    const struct {
        const char16_t* line;
        bool korea;
    } cases[] = {
        {u"AS}. +82 2 6547 5636", true},   {u"Tel 0082 31 813 4901", true}, {u"d.kwon@miraelogis.co.kr", true},
        {u"https://www.hanbit.kr/", true}, {u"H.P: 010.7989.6715", true},   {u"H. P 010-1234-5678", true},
        {u"TEL +81 3 1234 5678", false},   {u"+1 (415) 555-0182", false},   {u"tom@kraftwerk.de", false},
        {u"HP Enterprise", false},         {u"+828 555 0000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showsKorea(readLines({c.line})), c.korea) << QString::fromUtf16(c.line).toStdString();
}

// What only a card from Russia prints, however a model read the rest of its lines.
TEST(CardLanguage, CardsFromRussiaByTheirNumbersAndDomains)
{
    const struct {
        const char16_t* line;
        bool russia;
    } cases[] = {
        {u"T 8 (812) 473-14-94", true},  {u"Ten.: +7 495 294-30-90", true}, {u"+7 (916) 924-08-28", true},
        {u"d.volkov@stroyinvest.ru", true}, {u"www.severnyi-veter.ru/", true}, {u"+1 (415) 555-0182", false},
        {u"Tel 08 (0341) 123-45-67", false}, {u"+71 555 0000", false},        {u"tom@kraftwerk.de", false},
        {u"anna@rural.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showsRussia(readLines({c.line})), c.russia) << QString::fromUtf16(c.line).toStdString();
}

// A Latin card lying turned that the orientation detection took for Cyrillic, read with the Russian
// models, against a Russian card, its e-mail and web addresses in Latin letters.
TEST(CardLanguage, LatinCardReadWithTheRussianModels)
{
    EXPECT_TRUE(readsAsLatinCard(readLines({u"Lorenzo Rizzo", u"Те — +3902 96080520", u"Fax +39 02 96080539",
                                            u"Area Manager | Ricerca e sviluppo", u"А ев 72", u"CONSULENZE AZIENDALI", u"$.г.1.5."})));
    EXPECT_FALSE(readsAsLatinCard(readLines({u"ООО «Кристалл Плюс»", u"Мария Степанова", u"Менеджер по закупкам",
                                             u"Эл. почта: mariya-stepanova@kristall-plyus.com", u"https://www.kristall-plyus.com",
                                             u"ул. Ленина, д. 30, Краснодар"})));
}

TEST(CardLanguage, LinesOfAnotherScriptTheEnglishModelDoubted)
{
    std::vector<RecognizedLine> russian = readLines({u"OOO «CTpo/nHBecT»", u"MeHemxep no npofaxkam", u"191186 CankT-Netep6ypr"}, 50);
    russian.push_back({QString::fromUtf16(u"d.volkov@stroyinvest.ru"), 20, 200, 600, 229, 60});
    russian.push_back({QString::fromUtf16(u"Ten.: +7 495 294-30-90"), 20, 240, 600, 269, 92});
    russian.push_back({QString::fromUtf16(u"EEEEIEEETETEEEETTSYS"), 20, 280, 600, 309, 0});
    const std::vector<RecognizedLine> doubted = linesInDoubt(russian);
    ASSERT_EQ(doubted.size(), 3u) << "not the e-mail address, the line read surely or the logo's scrap";
    EXPECT_TRUE(readsLikeCyrillic(doubted));

    // Hangul read as letters, and a name in Latin letters the model doubts, do not look Cyrillic.
    EXPECT_FALSE(readsLikeCyrillic(readLines({u"FAISAL SEBEL", u"MBSH8A Set Bal et= 123"}, 30)));
    EXPECT_FALSE(readsLikeCyrillic(readLines({u"Inigo Mufioz", u"McAllister and DeSantis"}, 50)));
}

} // namespace
