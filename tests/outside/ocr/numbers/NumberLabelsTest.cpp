#include "outside/ocr/fields/CardFields.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The lines of a card, set one below the other in body type.
std::vector<RecognizedLine> cardOf(std::initializer_list<const char16_t*> texts)
{
    std::vector<RecognizedLine> lines;
    int top = 10;
    for (const char16_t* text : texts) {
        lines.push_back({QString::fromUtf16(text), 20, top, 600, top + 29});
        top += 40;
    }
    return lines;
}

struct Numbers {
    const char16_t* telephone;
    const char16_t* mobile;
    const char16_t* fax;
};

void expectNumbers(const ResultSlots& f, const Numbers& want, const std::string& what)
{
    EXPECT_EQ(f[13].text, QString::fromUtf16(want.telephone)) << what;
    EXPECT_EQ(f[31].text, QString::fromUtf16(want.mobile)) << what;
    EXPECT_EQ(f[16].text, QString::fromUtf16(want.fax)) << what;
}

// A card's lines and the numbers its fields should hold.
struct CardNumbers {
    std::initializer_list<const char16_t*> card;
    Numbers want;
};

template <size_t N> void expectNumbersOfCards(const CardNumbers (&cases)[N])
{
    for (const CardNumbers& c : cases) {
        const auto lines = cardOf(c.card);
        expectNumbers(classifyCardLines(lines), c.want, lines.front().text.toStdString());
    }
}

// Rows of round icons the engine reads as a stray mark or letter, or not at all: a number's kind
// then comes from its form, in the numbering of the country the card shows.
TEST(NumberLabels, IconRowsTakeTheirKindFromTheNumbersForm)
{
    const CardNumbers cases[] = {
        {{u"© +44 20 7946 0123", u"® +44 7700 900123", u"anna@harbour.co.uk"}, {u"+44 20 7946 0123", u"+44 7700 900123", u""}},
        // Without a country code the mail's domain tells the country.
        {{u"Q 0161 496 0000", u"@ 07700 900123", u"anna@harbour.co.uk"}, {u"0161 496 0000", u"07700 900123", u""}},
        {{u"& 07700 900123", u"e 0161 496 0000", u"12 Park Row, Leeds LS1 5JL"}, {u"0161 496 0000", u"07700 900123", u""}},
        // A round icon read as "O" is no label of an office number.
        {{u"@ +34 955 316 325", u"O +34 718 649 921", u"info@empresa.es"}, {u"+34 955 316 325", u"+34 718 649 921", u""}},
        {{u"@ 07 3264 2325", u"O +61 469 762 875", u"www.granite.com.au"}, {u"07 3264 2325", u"+61 469 762 875", u""}},
        {{u"© 06 12 34 56 78", u"© 01 23 45 67 89", u"claire@lumiere.fr"}, {u"01 23 45 67 89", u"06 12 34 56 78", u""}},
        {{u"• 612 345 678", u"• 912 345 678", u"Calle Mayor 5, 28013 Madrid"}, {u"912 345 678", u"612 345 678", u""}},
        {{u"347 123 4567", u"02 1234 5678", u"info@studio.it"}, {u"02 1234 5678", u"347 123 4567", u""}},
        {{u"912 345 678", u"213 456 789", u"1000-001 Lisboa"}, {u"213 456 789", u"912 345 678", u""}},
        {{u"0412 345 678", u"(02) 9876 5432", u"Level 5, 1 Martin Place", u"Sydney NSW 2000"}, {u"(02) 9876 5432", u"0412 345 678", u""}},
        {{u"© 090-1234-5678", u"© 03-1234-5678", u"株式会社山田商事"}, {u"03-1234-5678", u"090-1234-5678", u""}},
        {{u"138 0013 8000", u"010-1234 5678", u"北京市朝阳区建国路88号"}, {u"010-1234 5678", u"138 0013 8000", u""}},
        // A country code in brackets without its plus, its opening one lost.
        {{u"@ (852) 2369 4239", u"iM] 852) 5437 9160", u"九龍尖沙咀廣東道45號"}, {u"(852) 2369 4239", u"852) 5437 9160", u""}},
        {{u"010-1234-5678", u"02-1234-5678", u"김민준"}, {u"02-1234-5678", u"010-1234-5678", u""}},
        {{u"8 916 123-45-67", u"+7 495 123-45-67", u"Москва"}, {u"+7 495 123-45-67", u"8 916 123-45-67", u""}},
        // A Japanese number of an Osaka office is no French mobile, a Chicago one no Italian mobile, a
        // Madrid one no Portuguese mobile.
        {{u"© 06-6345-2201", u"〒530-0001 大阪市北区梅田1-1-1"}, {u"06-6345-2201", u"", u""}},
        {{u"312 555 0100", u"Chicago, IL 60601"}, {u"312 555 0100", u"", u""}},
        {{u"91 123 45 67", u"info@empresa.es"}, {u"91 123 45 67", u"", u""}},
        // Labels the engine misread or ran into a mark.
        {{u"Office +49 221 955054-0", u"Mose 0171/8920975"}, {u"+49 221 955054-0", u"0171/8920975", u""}},
        {{u"t +44 (0)117 496 0393 _m +44 7700 900951", u"M. +1 (415) 555-0165 -F. +1 617 555 0136"},
         {u"+44 (0)117 496 0393", u"+44 7700 900951", u"+1 617 555 0136"}},
        {{u"1:0330169472", u"152 allée des Tilleuls", u"59000 Lille"}, {u"0330169472", u"", u""}},
        // A Chinese label with its second character misread, or with a speck read as a letter after it.
        {{u"Tel: (0571) 4945 432", u"Mob: +86-13610890851", u"传歇 : (0571) 4945 416"},
         {u"(0571) 4945 432", u"+86-13610890851", u"(0571) 4945 416"}},
        {{u"电话“F 0755-4635958", u"Fax 0755-4635960", u"深圳市南山区科技园"}, {u"0755-4635958", u"", u"0755-4635960"}},
        {{u"8 +39 02 11176181", u"(] +39 335 5480069"}, {u"+39 02 11176181", u"+39 335 5480069", u""}},
        // An icon read as a digit; a postal code on a line of its own is no number.
        {{u"9 055 7637702", u"+39 340 141 5413"}, {u"055 7637702", u"+39 340 141 5413", u""}},
        {{u"13015-904", u"(19) 3242-1852"}, {u"(19) 3242-1852", u"", u""}},
        {{u"T1 0341 913 400", u"M | +49 (0)170 990 6652"}, {u"0341 913 400", u"+49 (0)170 990 6652", u""}},
        {{u"981 35 5153", u"0) 799 36 31 86", u"javier@construcciones-ibericas.es"}, {u"981 35 5153", u"799 36 31 86", u""}},
        {{u"0% 986 41 27 09", u"Paseo de Gracia 21, Barcelona"}, {u"986 41 27 09", u"", u""}},
        {{u"#9 055 7637702", u"0) +39 340 141 5413"}, {u"055 7637702", u"+39 340 141 5413", u""}},
        {{u"(7) 08 2789 6683", u"Adelaide SA 5000"}, {u"08 2789 6683", u"", u""}},
        {{u"1. 053-233-1061 | F. 053-233-1050", u"M. 010-3642-9521", u"대구광역시 수성구 동대구로 164"},
         {u"053-233-1061", u"010-3642-9521", u"053-233-1050"}},
        {{u"1.031-783-1866", u"M: 010.0621.1855", u"경기도 성남시"}, {u"031-783-1866", u"010.0621.1855", u""}},
        // An icon or a label read as two or three digits before a number dialled with its trunk 0.
        {{u"161 032-723-8447 내선 972", u"경기도 성남시"}, {u"032-723-8447 내선 972", u"", u""}},
        {{u"761. 02.7920.8416", u"경기도 성남시"}, {u"02.7920.8416", u"", u""}},
        {{u"1588 0123", u"경기도 성남시"}, {u"1588 0123", u"", u""}},
        {{u"Tel. (0871) 5067 772", u"4% 8 (0871) 5067 758", u"昆明市五华区东风西路702号"}, {u"(0871) 5067 772", u"", u"(0871) 5067 758"}},
        // A digit read into a fax's area code, which alone leaves it of the telephone's exchange; one
        // read among its last five digits could be any of them, and a first one the telephone lost.
        {{u"电话 +86-371-6102708", u"直线 +86-371-6102722", u"Fax +86-3871-6102739"}, {u"+86-371-6102708", u"", u"+86-371-6102739"}},
        {{u"电话 (027) 2017 2473", u"传真 (027) 2017 24389"}, {u"(027) 2017 2473", u"", u"(027) 2017 24389"}},
        {{u"電話 7-689-1040", u"傳真 07-689-1075"}, {u"7-689-1040", u"", u"07-689-1075"}},
        // Where a country's numbers have lengths of no count, a direct line's longer fax is as printed.
        {{u"Tel +49 30 12334-50", u"Fax +49 30 12334-599"}, {u"+49 30 12334-50", u"", u"+49 30 12334-599"}},
        // A fax's label of a Ming face read as two scraps before a number dialled with its trunk zero.
        {{u"电话 010-52270562", u"4% & 010-52270527", u"邮箱 wei-ouyang@zhongchen-cons.com.cn"}, {u"010-52270562", u"", u"010-52270527"}},
        // Before a number dialled with its plus, a digit or a short scrap is the icon.
        {{u"T 1 +49 (0)381 95801-0", u"18055 Rostock"}, {u"+49 (0)381 95801-0", u"", u""}},
        {{u"45 +7351 554 19 76", u"45 +7351 554 19 44", u"@ +7351 554 19 04", u"454091 Челябинск"},
         {u"+7351 554 19 76", u"", u"+7351 554 19 04"}},
        {{u"@ +7 343 416-79-19", u"о +7 926 231 42 62", u"[2] +7 343 416-79-91"}, {u"+7 343 416-79-19", u"+7 926 231 42 62", u"+7 343 416-79-91"}},
        // A letter of a label read as a digit ("Моб." in Latin letters with its б a six).
        {{u"Ten. +7 4852 422-12-97", u"Mo6. +7 916 885 11 52"}, {u"+7 4852 422-12-97", u"+7 916 885 11 52", u""}},
        // Two numbers on one row apart by a slash; a slash inside a German number stays.
        {{u"0161 496 0000 / 07700 900123", u"Leeds LS1 5JL"}, {u"0161 496 0000", u"07700 900123", u""}},
        // The name of another column run into the number's row before a bar.
        {{u"+49 40 448 8110", u"GUDRUN KUHN | @ 0151 900 17479", u"22767 Hamburg"}, {u"+49 40 448 8110", u"0151 900 17479", u""}},
        // Round icons the vertical models read as circled numbers.
        {{u"@+81-44-588-6946", u"@⑩⑬+81-90 9826 9801", u"③+81-44-588-6931", u"株式会社山田商事"},
         {u"+81-44-588-6946", u"+81-90 9826 9801", u"+81-44-588-6931"}},
        // A dot of a number read as a comma; a scrap of the icon's ink before the icon itself.
        {{u"H.P: 010.0999,5202", u"전화 02-6557-4907"}, {u"02-6557-4907", u"010.0999,5202", u""}},
        {{u"수 @ +82 31813 4901", u"@ +82 10 4926 0891", u"park@hanbitsoft.com"}, {u"+82 31813 4901", u"+82 10 4926 0891", u""}},
        // Of several icon rows, or rows whose label was lost, the telephone comes first and the fax
        // last; a number between them stays a telephone.
        {{u"+39 02 9623 2266 int. 858", u"() +39 348 313 3740", u"@ +39 02 9623 2223"},
         {u"+39 02 9623 2266 int. 858", u"+39 348 313 3740", u"+39 02 9623 2223"}},
        {{u"@ 305.038.0790", u"305.038.0700", u"@ 305.038.0735"}, {u"305.038.0790", u"", u"305.038.0735"}},
        {{u"t +44 (0)117 496 0393 _m +44 7700 900951", u"£0117 496 0779"}, {u"+44 (0)117 496 0393", u"+44 7700 900951", u"0117 496 0779"}},
        // A number of another exchange is no fax: a second office; nor is a direct line with the
        // mobile below it.
        {{u"@ +33 (0)5 78 28 42 19 poste 777", u"@ +33 (0)5 78 28 42 43", u"@ +33 6 40 73 77 79"},
         {u"+33 (0)5 78 28 42 19 poste 777", u"+33 6 40 73 77 79", u""}},
        {{u"Ta 0241931518", u"M 0241931544", u"(] +39 339 782 5886", u"Via dell'Indipendenza 98"}, {u"0241931518", u"+39 339 782 5886", u""}},
        {{u"@ +33 4 72 10 20 30", u"@ +33 1 45 67 89 10"}, {u"+33 4 72 10 20 30", u"", u""}},
        // A Japanese card prints the telephone, the fax and the mobile in that order: a landline
        // whose label was lost between the telephone and the mobile is the fax, whatever its
        // exchange; the last of several such landlines, and none with a labelled landline below it.
        {{u"電話 092-954-0854", u"092-268-2426", u"携帯電話 090-6521-7918", u"株式会社山田商事"},
         {u"092-954-0854", u"090-6521-7918", u"092-268-2426"}},
        {{u"011-479-3900", u"011-050-9159", u"090-6754-6071", u"株式会社山田商事"}, {u"011-479-3900", u"090-6754-6071", u"011-050-9159"}},
        {{u"011-479-3900", u"011-050-9159", u"011-050-7000", u"株式会社山田商事"}, {u"011-479-3900", u"", u"011-050-7000"}},
        {{u"電話 092-954-0854", u"092-268-2426", u"直通 092-268-2400", u"株式会社山田商事"}, {u"092-954-0854", u"", u""}},
        // The card's language tells the country where its addresses end in ".com".
        {{u"Directora de compras", u"Departamento de Administración", u"[ 766 576 682", u"Paseo de Gracia 21", u"gerencia@bodegas-ruiz.com"},
         {u"", u"766 576 682", u""}},
        {{u"Holzbau Kern GmbH", u"Leiterin für Vertrieb", u"@ 0761 225 887", u"© 0176 / 2162385", u"www.holzbau-kern.com"},
         {u"0761 225 887", u"0176 / 2162385", u""}},
        // A country code the engine cut takes the card's country's back.
        {{u"O +9 338 434 3453", u"35122 Padova PD"}, {u"", u"+39 338 434 3453", u""}},
        {{u"Tel. +4 20 7946 0123", u"London EC2V 7HH"}, {u"+44 20 7946 0123", u"", u""}},
        {{u"Tél. +352 26 12 34 56", u"12 rue de la Paix, 75002 Paris"}, {u"+352 26 12 34 56", u"", u""}},
        // A digit of the country's own code misread before one of its mobiles; its plus read as a one.
        {{u"휴대폰 +62 10 6579 2354", u"전화 02-8394-6898"}, {u"02-8394-6898", u"+82 10 6579 2354", u""}},
        {{u"휴대폰 18210 0215 3706", u"전화 182 2 8600 6877 내선 301"}, {u"+82 2 8600 6877 내선 301", u"+8210 0215 3706", u""}},
        {{u"휴대폰 782 10 8396 9192", u"Ast 02.8858.3029"}, {u"02.8858.3029", u"+82 10 8396 9192", u""}},
        {{u"전화+182 32575 8827", u"H.P: +82 10 4669 6356", u"새봄디자인(주)"}, {u"+82 32575 8827", u"+82 10 4669 6356", u""}},
        {{u"M +62 812 3456 7890", u"Jl. Sudirman 5, Jakarta"}, {u"", u"+62 812 3456 7890", u""}},
        // A country code in brackets with its plus, the plus read as a four.
        {{u"@ (486) 15789833928", u"eS @ (486) 22-27917069", u"F (+86) 22-27917052"},
         {u"(+86) 22-27917069", u"(+86) 15789833928", u"(+86) 22-27917052"}},
        {{u"(+86) 17883818277", u"(+86)10-97190487", u"北京市东城区东长安街635号"}, {u"(+86)10-97190487", u"(+86) 17883818277", u""}},
        // A full-width dash read as long dashes.
        {{u"@ 86—-574-—2659882", u"© xueying@yuanhang-ship.com.cn"}, {u"86-574-2659882", u"", u""}},
        // The plus before the country's own code lost or read as a mark, before one of its mobiles.
        {{u"@ :86-532-3682180", u"@ :86-17693792569", u"青岛市市南区香港中路508号31楼"}, {u"86-532-3682180", u"+86-17693792569", u""}},
        {{u"NM 86-13087345123", u"邮箱 wenbo.wei@fukang-home.cn"}, {u"", u"+86-13087345123", u""}},
        // A Hong Kong mobile without its country code, by the card's place.
        {{u"© 2457 3528", u"@ 6839 4941", u"九龍觀塘觀塘道77號"}, {u"2457 3528", u"6839 4941", u""}},
        // A round icon's rim read as a zero before the trunk zero.
        {{u"T 006-342-8749", u"台南市東區中華東路156號"}, {u"06-342-8749", u"", u""}},
        // An icon read as a digit before a number of a country that dials no trunk prefix.
        {{u"1 265 535 556 ext 480", u"2900-066 Setúbal", u"Portugal"}, {u"265 535 556 ext 480", u"", u""}},
        {{u"1 612 345 678", u"info@empresa.es"}, {u"", u"612 345 678", u""}},
        {{u"[1 3408391484", u"T +39 06 66351133", u"Via del Corso 12, 00186 Roma RM"}, {u"+39 06 66351133", u"3408391484", u""}},
        // Where nothing tells the country a number without a label is the telephone.
        {{u"07700 900123"}, {u"07700 900123", u"", u""}},
        // North American mobiles have no prefix of their own: a number of another exchange than the
        // telephone's is the mobile, one of the same exchange the fax.
        {{u"+1 801 555 0163", u"+1 415 555 0150"}, {u"+1 801 555 0163", u"+1 415 555 0150", u""}},
        {{u"© (303) 555-0198", u"415-555-0166", u"Denver, CO 80202"}, {u"(303) 555-0198", u"415-555-0166", u""}},
        {{u"OY 310-851-1173 Ext. 268", u"O) 617.555.0148", u"Chicago, IL 60601"}, {u"310-851-1173 Ext. 268", u"617.555.0148", u""}},
        {{u"© (312) 851-1173", u"© (312) 851-1180", u"Chicago, IL 60601"}, {u"(312) 851-1173", u"", u"(312) 851-1180"}},
        // A letter may be an icon misread: where the card names no mobile, another number has a
        // mobile's form, or the plan gives the number's form to no mobile, the form decides.
        {{u"M +33 (0)2 05 08 24 96", u"F1 anatole-berard@optique-thevenin.com", u"BP 866", u"56000 Vannes"},
         {u"+33 (0)2 05 08 24 96", u"", u""}},
        {{u"M 0161 496 0000", u"a@b.co.uk"}, {u"0161 496 0000", u"", u""}},
        {{u"M +86 571 5806 812", u"h.wang@huaxin-tech.com.cn"}, {u"+86 571 5806 812", u"", u""}},
        {{u"Tel: 400-783-2463", u": F 137 51405338", u"沈阳市和平区南京北街486号"}, {u"400-783-2463", u"137 51405338", u""}},
        // Not where a logo's scrap read as a kanji is all that names the plan.
        {{u"衣", u"M. 07595 273754", u"brandon@harbourline.com.au"}, {u"", u"07595 273754", u""}},
        {{u"A 04 72 18 30 11", u"A 04 72 18 30 12", u"D 06.41.27.90.35", u"@ 04 72 18 30 19", u"8 rue Pasteur"},
         {u"04 72 18 30 11", u"06.41.27.90.35", u"04 72 18 30 19"}},
        {{u"M +333 80 41 22 10", u"(] +336 12 44 87 01"}, {u"+333 80 41 22 10", u"+336 12 44 87 01", u""}},
        // A label still wins over the form, and a labelled mobile keeps the mobile field.
        {{u"T +44 7700 900124", u"M +44 7700 900123"}, {u"+44 7700 900124", u"+44 7700 900123", u""}},
        {{u"M 07700 900123", u"07700 900125", u"a@b.co.uk"}, {u"07700 900125", u"07700 900123", u""}},
    };
    expectNumbersOfCards(cases);
}

// An extension stays with its number, in the number's field, and turns no other number's kind.
TEST(NumberLabels, ExtensionsStayWithTheirNumber)
{
    const CardNumbers cases[] = {
        {{u"T +44 20 7946 0123 ext. 45", u"M +44 7700 900123"}, {u"+44 20 7946 0123 ext. 45", u"+44 7700 900123", u""}},
        {{u"Tel. +49 89 1234567 App. 12", u"Mobil +49 171 1234567"}, {u"+49 89 1234567 App. 12", u"+49 171 1234567", u""}},
        {{u"Tel. +49 89 12345-0, Durchwahl -12"}, {u"+49 89 12345-0 Durchwahl -12", u"", u""}},
        {{u"Tél. 01 23 45 67 89 poste 123", u"Fax 01 23 45 67 90"}, {u"01 23 45 67 89 poste 123", u"", u"01 23 45 67 90"}},
        {{u"Phone 212-555-0100 x204 | Fax 212-555-0101"}, {u"212-555-0100 x204", u"", u"212-555-0101"}},
        {{u"@ +33 (0)417 60 54 46 p.55", u"francois@atelier-lumiere.fr"}, {u"+33 (0)417 60 54 46 p.55", u"", u""}},
        {{u"TEL 03-1234-5678（内線123）", u"携帯 090-1234-5678"}, {u"03-1234-5678 内線123", u"090-1234-5678", u""}},
        {{u"전화 02-1234-5678 내선 123"}, {u"02-1234-5678 내선 123", u"", u""}},
        {{u"전화 02-1234-5678 교환 123 | 팩스 02-1234-5679"}, {u"02-1234-5678 교환 123", u"", u"02-1234-5679"}},
        // "#318": an extension as Taiwan prints it, or "转" as the engine reads it.
        {{u"@+86-22-49469121 #318", u"@+86-22-49469166"}, {u"+86-22-49469121 #318", u"", u"+86-22-49469166"}},
        // Icon rows: the office number with its extension and the mobile below it.
        {{u"© 0161 496 0000 ext. 204", u"© 07700 900123", u"a@b.co.uk"}, {u"0161 496 0000 ext. 204", u"07700 900123", u""}},
        // The mark 转 before an extension as the Chinese models read it, after a whole landline number.
        {{u"Tel +86 10 6341 7114 #8617", u"手机 173-2567-4699"}, {u"+86 10 6341 7114 转617", u"173-2567-4699", u""}},
        {{u"@ (021) 9200 7196 48179", u"上海市静安区南京西路177号"}, {u"(021) 9200 7196 转179", u"", u""}},
        {{u"电话 021-88841655 44468", u"传真 021-88841600"}, {u"021-88841655 转468", u"", u"021-88841600"}},
        {{u"电话 (0755) 6017 826 #4571", u"手机 173-2567-4699"}, {u"(0755) 6017 826 转571", u"173-2567-4699", u""}},
        // The label 分机 read as a group of digits of its own.
        {{u"电话 (021) 8089 5614 4741 194", u"传真 (021) 8089 5600"}, {u"(021) 8089 5614 转194", u"", u"(021) 8089 5600"}},
        // More digits after "x" are a number of their own.
        {{u"Tel 0161 496 0000 x 0161 496 0001"}, {u"0161 496 0000", u"", u""}},
    };
    expectNumbersOfCards(cases);
}

// A Japanese number set upright in a column, read with a 1 taken for a dash (a group of one, a
// digit short) or a dash for a 1 (a group longer than the plan has): the plan's form tells which.
TEST(NumberLabels, JapaneseNumbersTakeTheFormOfThePlan)
{
    const CardNumbers cases[] = {
        {{u"電話 +81-75-616-9-07", u"株式会社山田商事"}, {u"+81-75-616-9107", u"", u""}},
        {{u"電話 0221927-2660", u"株式会社山田商事"}, {u"022-927-2660", u"", u""}},
        {{u"FAX +8-532 23 4049", u"株式会社山田商事"}, {u"", u"", u"+81 532 23 4049"}},
        {{u"携帯 090-7196-9-03", u"株式会社山田商事"}, {u"", u"090-7196-9103", u""}},
        {{u"FAX +8-29 4-8-5884", u"株式会社山田商事"}, {u"", u"", u"+81 29 418-5884"}},
        // Its plus read as a 4 or a 1, or lost, or read with a 4 after it.
        {{u"電話 481 54 385 7990", u"株式会社山田商事"}, {u"+81 54 385 7990", u"", u""}},
        {{u"電話 181 29 752 5072", u"株式会社山田商事"}, {u"+81 29 752 5072", u"", u""}},
        {{u"携帯 81-90 2238 1830", u"株式会社山田商事"}, {u"", u"+81 90 2238 1830", u""}},
        {{u"携帯電話 +481 70 6402 0376", u"株式会社山田商事"}, {u"", u"+81 70 6402 0376", u""}},
        // Tokyo's 03 begins no longer area code: only one dash can have been a 1.
        {{u"電話 03-55-3-3506 内線12", u"株式会社山田商事"}, {u"03-5513-3506 内線12", u"", u""}},
        // A dash read as a 1 where either 1 could have been it: a local part of one digit is the rarest.
        {{u"FAX +81-521818-4050", u"株式会社山田商事"}, {u"", u"", u"+81-52-818-4050"}},
        // From abroad, every dash read as a 1 and the digits run together: the 1s where the plan's
        // groups fit, a local part of one digit only where no other way fits.
        {{u"電話 +81176181914241", u"株式会社山田商事"}, {u"+81-76-819-4241", u"", u""}},
        {{u"携帯 +811701980316217", u"株式会社山田商事"}, {u"", u"+81-70-9803-6217", u""}},
        // A trunk 0 read as a 9, 99 or 1, and ink before it read as a bracket never closed or a
        // digit or two, where one way alone fits the plan.
        {{u"電話 992-541-3342", u"株式会社山田商事"}, {u"092-541-3342", u"", u""}},
        {{u"FAX 911-430-5852", u"株式会社山田商事"}, {u"", u"", u"011-430-5852"}},
        {{u"携帯 9990-6710-8922", u"株式会社山田商事"}, {u"", u"090-6710-8922", u""}},
        {{u"電話 111-895-7503", u"株式会社山田商事"}, {u"011-895-7503", u"", u""}},
        {{u"電話 1011-561-6588", u"株式会社山田商事"}, {u"011-561-6588", u"", u""}},
        {{u"携帯 84 090-7015-4243", u"株式会社山田商事"}, {u"", u"090-7015-4243", u""}},
        {{u"携帯 (990-0209-8157", u"株式会社山田商事"}, {u"", u"090-0209-8157", u""}},
        {{u"電話 (4 092-773-5176", u"株式会社山田商事"}, {u"092-773-5176", u"", u""}},
        // A long dash of a Mincho face read as two 1s, where no one change fits.
        {{u"電話 086-624111948 内線638", u"株式会社山田商事"}, {u"086-624-1948 内線638", u"", u""}},
        {{u"FAX +81 3 5831119 0264", u"株式会社山田商事"}, {u"", u"", u"+81 3 5831119 0264"}},
        // A reading that more than one change would put in a form of the plan stays as read.
        {{u"電話 045-2-2-3456", u"株式会社山田商事"}, {u"045-2-2-3456", u"", u""}},
        {{u"電話 992-041-3342", u"株式会社山田商事"}, {u"992-041-3342", u"", u""}},
        // A mobile's label misread but for the 電話 it still holds: the number's form tells a mobile.
        {{u"挽帯電話 +81 70 9803 6217", u"電話 018-767-5823", u"株式会社山田商事"}, {u"018-767-5823", u"+81 70 9803 6217", u""}},
        // A block number whose dashes were read as 1s is no number a Japanese telephone has.
        {{u"秋田市山王2129122", u"電話 018-767-5823", u"株式会社山田商事"}, {u"018-767-5823", u"", u""}},
    };
    expectNumbersOfCards(cases);
}

// Icon rows the engine read out of their order on the card: the topmost is the telephone, the
// lowest the fax.
TEST(NumberLabels, IconRowsTakeTheirPlaceOnTheCard)
{
    const std::vector<RecognizedLine> lines = {
        {u"03.68.83.88.68"_s, 614, 178, 808, 200},        {u"O +337 31 675797"_s, 565, 209, 848, 245},
        {u"s 03.68.83.88.19"_s, 565, 247, 808, 320},      {u"loic@boulangeries-moreau.fr"_s, 611, 291, 988, 320},
        {u"67000 STRASBOURG"_s, 568, 448, 841, 470}, {u"8 03.68.83.88.57"_s, 565, 134, 808, 207},
    };
    expectNumbers(classifyCardLines(lines), {u"03.68.83.88.57", u"+337 31 675797", u"03.68.83.88.19"}, "rows out of order");
}

// A contact bar of two columns: the telephone and the mobile on the left, the fax at the head of the
// right column, higher than the telephone; the numbers of the left column are not below the fax.
TEST(NumberLabels, IconRowsOfTwoColumnsAreReadFromTheLeft)
{
    const struct {
        std::vector<RecognizedLine> lines;
        Numbers want;
    } cases[] = {
        {{{u"(a) (021) 2519 2466"_s, 539, 443, 794, 484},
          {u"(021) 2519 2440"_s, 105, 492, 310, 517},
          {u"M 137 9413 1444"_s, 58, 523, 294, 556},
          {u"上海市静安区南京西路177号2288室"_s, 545, 524, 1001, 566}},
         {u"(021) 2519 2440", u"137 9413 1444", u"(021) 2519 2466"}},
        {{{u"@ +86-25-66638278"_s, 592, 428, 902, 454},
          {u"电话 +86-25-66638231"_s, 105, 489, 409, 512},
          {u"南京市鼓楼区中山北路9号"_s, 683, 504, 1023, 544},
          {u"手机 151 7736 2810"_s, 102, 524, 381, 550}},
         {u"+86-25-66638231", u"151 7736 2810", u"+86-25-66638278"}},
        // The fax's round icon read as two scraps before a number dialled with its plus.
        {{{u"4% HL +86-25-66638278"_s, 592, 428, 902, 454},
          {u"电话 +86-25-66638231"_s, 105, 489, 409, 512},
          {u"手机 151 7736 2810"_s, 102, 524, 381, 550}},
         {u"+86-25-66638231", u"151 7736 2810", u"+86-25-66638278"}},
    };
    for (const auto& c : cases)
        expectNumbers(classifyCardLines(c.lines), c.want, c.lines.front().text.toStdString());
}

// A label set in a column of its own left of the numbers names the number on its row.
TEST(NumberLabels, ALabelColumnNamesTheNumbersBesideIt)
{
    const std::vector<RecognizedLine> lines = {
        {u"Móvil"_s, 20, 100, 100, 130}, {u"612 345 678"_s, 140, 100, 400, 130},
        {u"Tfno."_s, 20, 140, 100, 170}, {u"912 345 678"_s, 140, 140, 400, 170},
        {u"Fax"_s, 20, 180, 100, 210},   {u"912 345 679"_s, 140, 180, 400, 210},
    };
    expectNumbers(classifyCardLines(lines), {u"912 345 678", u"612 345 678", u"912 345 679"}, "label column");
    // An area code the engine read apart, after the label or alone, goes before the rest of its number.
    const std::vector<RecognizedLine> apart = {
        {u"电话:029"_s, 20, 100, 120, 130}, {u"5393 3488"_s, 135, 100, 300, 130},
        {u"(029)"_s, 20, 140, 80, 170},     {u"5393 3479"_s, 95, 140, 250, 170},
        {u"gzhao@ruifeng-tex.com"_s, 20, 180, 400, 210},
    };
    expectNumbers(classifyCardLines(apart), {u"029 5393 3488", u"", u"(029) 5393 3479"}, "area code apart");
    // So does it where the number's row goes on with the label of the fax set after it.
    const std::vector<RecognizedLine> twoOnARow = {
        {u"Tel: (0539)"_s, 69, 854, 160, 883},
        {u"4920 984 分机 433 | 传真"_s, 173, 854, 400, 883},
        {u": (0539) 4920 937"_s, 413, 861, 567, 877},
        {u"Mob: 138 2922 4562"_s, 176, 896, 462, 917},
    };
    expectNumbers(classifyCardLines(twoOnARow), {u"(0539) 4920 984 分机 433", u"138 2922 4562", u"(0539) 4920 937"}, "two numbers on a row");
    EXPECT_TRUE(isNumberLabelOnly(u"携帯"_s));
    EXPECT_TRUE(isNumberLabelOnly(u" Ligne directe :"_s));
    EXPECT_FALSE(isNumberLabelOnly(u"Marketing"_s));
    EXPECT_FALSE(isNumberLabelOnly(u"©"_s));
}

TEST(NumberLabels, MobilePrefixesOfEachCountry)
{
    const struct {
        const char* digits;
        const char* country;
        bool mobile;
    } cases[] = {
        {"07700900123", "GB", true},    {"01614960000", "GB", false},  {"+447700900123", "", true},    {"+442079460123", "", false},
        {"01711234567", "DE", true},    {"015112345678", "DE", true},  {"0891234567", "DE", false},    {"01514960000", "GB", false},
        {"0612345678", "FR", true},     {"0712345678", "FR", true},    {"0123456789", "FR", false},    {"+33612345678", "DE", true},
        {"612345678", "ES", true},      {"912345678", "ES", false},    {"+34612345678", "", true},     {"3471234567", "IT", true},
        {"0212345678", "IT", false},    {"+393471234567", "", true},   {"912345678", "PT", true},      {"213456789", "PT", false},
        {"0412345678", "AU", true},     {"0298765432", "AU", false},   {"+61412345678", "", true},     {"09012345678", "JP", true},
        {"0663452201", "JP", false},    {"+819012345678", "", true},   {"13800138000", "CN", true},    {"01012345678", "CN", false},
        {"01012345678", "KR", true},    {"0212345678", "KR", false},   {"+821012345678", "", true},    {"89161234567", "RU", true},
        {"+79161234567", "", true},     {"+74951234567", "", false},   {"3125550100", "US", false},    {"+13125550100", "", false},
        {"11912345678", "BR", true},    {"+5511912345678", "", true},  {"07700900123", "", false},     {"+447700900123", "US", true},
        {"+85293624020", "", true},     {"+85366123456", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasMobileForm(QString::fromLatin1(c.digits), QString::fromLatin1(c.country)), c.mobile)
            << c.digits << " " << c.country;
    }
}

TEST(NumberLabels, TheCountryACardsNumbersFollow)
{
    const struct {
        QStringList lines;
        const char* country;
    } cases[] = {
        {{u"T +49 89 123456"_s, u"M +49 171 1234567"_s}, "DE"},
        {{u"anna@harbour.co.uk"_s, u"0161 496 0000"_s}, "GB"},
        {{u"12 Park Row"_s, u"Leeds LS1 5JL"_s}, "GB"},
        {{u"12 rue de la Paix"_s, u"75002 Paris"_s}, "FR"},
        {{u"Calle Mayor 5"_s, u"28013 Madrid"_s}, "ES"},
        {{u"Via Roma 12"_s, u"20121 Milano MI"_s}, "IT"},
        {{u"Rua Augusta 100"_s, u"1100-048 Lisboa"_s}, "PT"},
        {{u"Level 5, 1 Martin Place"_s, u"Sydney NSW 2000"_s}, "AU"},
        {{u"東京都千代田区丸の内1-1-1"_s, u"やまだ たろう"_s}, "JP"},
        // A card of kanji alone, its legal form one of Japan's.
        {{u"丸栄商会㈱"_s, u"川崎市幸区堀川町8-37"_s, u"090-9956-9063"_s}, "JP"},
        {{u"(有)港南運輸"_s, u"所長"_s}, "JP"},
        {{u"合同会社白鷺"_s, u"所長"_s}, "JP"},
        {{u"深圳市南山区科技园"_s, u"所长"_s}, "CN"},
        {{u"九龍觀塘觀塘道77號"_s, u"6839 4941"_s}, "HK"},
        {{u"台北市大安區敦化南路二段73號"_s, u"0926-886-795"_s}, "TW"},
        // A Chinese city or road named with a prefecture's mark is no prefecture.
        {{u"成都市高新区天府大道722号"_s, u"152-3073-3248"_s}, "CN"},
        {{u"大阪府大阪市北区梅田1-1"_s, u"所長"_s}, "JP"},
        {{u"서울특별시 강남구 테헤란로 123"_s}, "KR"},
        {{u"г. Москва, ул. Тверская, д. 1"_s}, "RU"},
        {{u"Móvil 612 345 678"_s}, "ES"},
        // Legal forms and street words of one country only.
        {{u"Vetreria Moro S.r.l."_s}, "IT"},
        {{u"Norte Sul, Lda."_s}, "PT"},
        {{u"Anna Lopez"_s, u"Senior Engineer"_s}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberingCountryOf(c.lines), QString::fromLatin1(c.country)) << c.lines.join(u" / ").toStdString();
}

} // namespace
