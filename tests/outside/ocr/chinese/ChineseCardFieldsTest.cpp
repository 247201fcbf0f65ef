#include "outside/ocr/chinese/ChineseCardFields.h"
#include "outside/ocr/fields/ScriptCardFields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Line {
    const char16_t* text;
    int left, top, right, bottom;
    int confidence = 90;
};

std::vector<RecognizedLine> linesOf(std::initializer_list<Line> lines)
{
    std::vector<RecognizedLine> out;
    for (const Line& l : lines)
        out.push_back({QString::fromUtf16(l.text), l.left, l.top, l.right, l.bottom, l.confidence});
    return out;
}

QString textOf(const ResultSlots& fields, size_t slot)
{
    return fields[slot].filled ? fields[slot].text : QString();
}

// A card's lines and the two fields a test expects of them, in the slots the test names.
struct CardCase {
    const char* what;
    std::initializer_list<Line> lines;
    const char16_t* first;
    const char16_t* second;
};

void expectSlots(const ResultSlots& fields, const CardCase& c, size_t firstSlot, size_t secondSlot)
{
    EXPECT_EQ(textOf(fields, firstSlot).toStdString(), QString::fromUtf16(c.first).toStdString()) << c.what;
    EXPECT_EQ(textOf(fields, secondSlot).toStdString(), QString::fromUtf16(c.second).toStdString()) << c.what;
}

// The fields of a card's lines as the general, the script's and the Chinese rules sort them.
ResultSlots chineseCardFields(const std::vector<RecognizedLine>& lines, int language)
{
    ResultSlots fields = classifyCardLines(lines);
    fillFieldsOfScript(fields, lines, language);
    fillChineseFields(fields, lines);
    return fields;
}

} // namespace

// Postal codes and addresses as Chinese cards print them, and as the engine breaks them up.
TEST(ChineseCardFields, PostalCodeAndAddress)
{
    const CardCase cases[] = {
        {"a mainland code on its labelled line, read in two pieces",
         {{u"地址 : 杭州市西湖区文三路160号26楼", 61, 412, 566, 454}, {u"邮编", 61, 456, 116, 481}, {u": 310012", 139, 460, 242, 478}},
         u"310012",
         u"杭州市西湖区文三路160号26楼"},
        {"a speck read between the label and the code",
         {{u"地址 : 杭州市西湖区文三路160号26楼", 61, 412, 566, 454}, {u"邮编: ’ 310012", 61, 456, 242, 481}},
         u"310012",
         u"杭州市西湖区文三路160号26楼"},
        {"an address wrapped inside a word, its label a piece of its own, a line of the other column between",
         {{u"地址 :", 726, 481, 799, 523}, {u"北京市朝阳区建", 814, 481, 1017, 523}, {u"Guoqing Ouyang", 60, 500, 221, 520},
          {u"国路212号967室", 798, 525, 1014, 558}, {u"邮编", 827, 568, 880, 595}, {u": 100022", 902, 572, 1014, 591}},
         u"100022",
         u"北京市朝阳区建国路212号967室"},
        {"a Taiwanese code before the town, an icon read before it",
         {{u"© 106台北市大安區敦化 南路二段109號", 590, 534, 1018, 586}, {u"17樓之6", 916, 589, 1016, 615}},
         u"106",
         u"台北市大安區敦化 南路二段109號 17樓之6"},
        {"a Taiwanese code after the label, over the address",
         {{u"地址: 10487", 842, 527, 1017, 571}, {u"台北市中山區南京東路三段196號國際金融大樓6樓", 554, 575, 1016, 612}},
         u"10487",
         u"台北市中山區南京東路三段196號國際金融大樓6樓"},
        {"a line read twice, and a rule the engine ran into the lines",
         {{u"地址 : 深圳市南山区科技园科苑路766号                |", 60, 358, 1075, 385},
          {u"深圳市南山区科技园科苑路766号", 100, 358, 600, 385},
          {u"嘉里中心429室                        |", 63, 397, 1075, 423}},
         u"",
         u"深圳市南山区科技园科苑路766号 嘉里中心429室"},
        {"an address of three lines, its label apart; a title's region above it is no district",
         {{u"品保部區域銷售經理", 555, 250, 802, 276}, {u"地址:", 555, 286, 600, 327}, {u"北京市东城区", 610, 286, 805, 327},
          {u"东直门南大街110号", 556, 322, 790, 363}, {u"汇丰大厦3303室", 555, 357, 750, 397}},
         u"",
         u"北京市东城区东直门南大街110号 汇丰大厦3303室"},
        {"a rule read before the lines",
         {{u"| 地址: 西安市雁塔区高新", 545, 346, 886, 388}, {u"|   路254号望京SOHO19楼", 544, 383, 883, 425}},
         u"",
         u"西安市雁塔区高新路254号望京SOHO19楼"},
        {"the code's first digit read as another, the city after it telling its region",
         {{u"《》306", 89, 329, 121, 361}, {u"高雄市前鎮區中山二路267號", 189, 321, 534, 365}, {u"國際金融大樓35樓", 93, 364, 316, 392}},
         u"806",
         u"高雄市前鎮區中山二路267號 國際金融大樓35樓"},
        {"a round icon read as a zero before the code", {{u"0 600 嘉義市西區中山路230號", 585, 375, 978, 408}, {u"5樓之7", 587, 411, 673, 449}}, u"600",
         u"嘉義市西區中山路230號 5樓之7"},
        {"the code read apart with its icon, above the address", {{u"QO 40756", 566, 340, 679, 373}, {u"台中市西屯區台灣大道三段284號環球大廈23樓", 570, 380, 995, 413}},
         u"40756", u"台中市西屯區台灣大道三段284號環球大廈23樓"},
        {"the code read apart with its icon, before the address", {{u"桃園市中靂區中正路163號遠企中心30樓", 166, 350, 669, 399}, {u"@》320", 64, 354, 96, 388}},
         u"320", u"桃園市中壢區中正路163號遠企中心30樓"},
        {"an address wrapped in its column, the company of the column to its left on the row of its second line",
         {{u"技术研发", 61, 318, 222, 352}, {u"O 南京市鼓楼区中山", 568, 339, 873, 395}, {u"恒通电力设备有限公司", 63, 378, 490, 436},
          {u"北路546号33楼", 569, 383, 794, 431}},
         u"",
         u"南京市鼓楼区中山北路546号33楼"},
        {"a building named after a bank, its room after it",
         {{u"地址: 广州市天河区天河", 60, 433, 369, 470}, {u"路512号招商银行大厦439室", 60, 467, 392, 506}},
         u"",
         u"广州市天河区天河路512号招商银行大厦439室"},
        {"a stroke of the line's last character read apart inside it",
         {{u"地址: 台北市中正區重慶南路一", 569, 509, 1013, 556}, {u"一", 997, 525, 1013, 527}, {u"段224號宏泰世紀大樓16樓", 649, 549, 1014, 595}},
         u"",
         u"台北市中正區重慶南路一段224號宏泰世紀大樓16樓"},
        {"the label's characters set apart, the code after it", {{u"地 址:110 台北市信義區信義路五段195號20樓", 47, 512, 530, 548}}, u"110",
         u"台北市信義區信義路五段195號20樓"},
        {"a code alone on the row below the address",
         {{u"沈阳市和平区南京北", 805, 479, 1073, 522}, {u"街595号时代广场7楼", 804, 516, 1069, 559}, {u"110001", 986, 562, 1069, 582}},
         u"110001",
         u"沈阳市和平区南京北街595号时代广场7楼"},
        {"a code below the address, read on the row of the company in the other column",
         {{u"地址 : 南京市鼓楼区中山", 583, 306, 920, 362}, {u"北路290号1330室", 584, 354, 813, 395},
          {u"绿源环保有限公司 | 入: 210008", 68, 377, 765, 465}, {u"绿源环保有限公司", 68, 390, 438, 464}},
         u"210008",
         u"南京市鼓楼区中山北路290号1330室"},
        {"a code after an icon read as Han and a mark, above the address",
         {{u"人@ 300041", 581, 364, 716, 398}, {u"天津市和平区南京路419号", 583, 394, 916, 444}},
         u"300041",
         u"天津市和平区南京路419号"},
        {"a code after a label in Latin letters, in the other column",
         {{u"P.C. : 110001", 566, 605, 766, 629}, {u"地址: 沈阳市和平区南京北街400号1551室", 60, 515, 500, 559}},
         u"110001",
         u"沈阳市和平区南京北街400号1551室"},
        {"a code after a label in Latin letters, read on after the address",
         {{u"地址: 广州市越秀区环市东路341号26层”Zip: 510095", 84, 380, 776, 420}},
         u"510095",
         u"广州市越秀区环市东路341号26层"},
        {"a code after a label in Latin letters, after the address's second line",
         {{u"北京市东城区东长安街851号", 572, 381, 996, 427}, {u"华润大厦978室 PC.100005", 575, 422, 933, 464}},
         u"100005",
         u"北京市东城区东长安街851号 华润大厦978室"},
        {"six digits alone far from the address are no code",
         {{u"地址: 郑州市金水区花园路616号491室", 550, 500, 1000, 540}, {u"450003", 60, 120, 160, 150}},
         u"",
         u"郑州市金水区花园路616号491室"},
        {"a round icon read as an opening bracket and a mark before the address",
         {{u"《@ 香港上環二諾道中94號", 82, 350, 419, 394, 69}, {u"太古城中心35樓", 85, 388, 290, 427, 93}, {u"T +852 2146 4161", 82, 442, 328, 476}},
         u"",
         u"香港上環二諾道中94號 太古城中心35樓"},
        {"a round icon read as a digit before a Taiwanese code",
         {{u"9510彰化縣員林市中山路一段270號", 62, 345, 549, 394, 88}, {u"10樓", 65, 385, 124, 428, 92}},
         u"510",
         u"彰化縣員林市中山路一段270號 10樓"},
        {"Hong Kong: no code", {{u"地址: 香港中環德輔道中278號", 575, 348, 1014, 393}, {u"11樓", 577, 396, 643, 425}}, u"", u"香港中環德輔道中278號 11樓"},
        {"a short line under the address starting where it does, the first line after an icon",
         {{u"青岛市市南区香港中路476号", 603, 349, 959, 403}, {u"369室", 560, 399, 638, 437}},
         u"",
         u"青岛市市南区香港中路476号 369室"},
        {"a row read once across the columns and once in the address's",
         {{u"O 江苏省无锡市滨湖", 567, 320, 836, 366}, {u"项目经理", 60, 340, 182, 368}, {u"区太湖大道140号", 570, 360, 789, 401},
          {u"金桥国际贸易有限公司  财富广场21楼", 62, 396, 739, 455}, {u"财富广场21楼", 569, 396, 739, 437}},
         u"",
         u"江苏省无锡市滨湖区太湖大道140号 财富广场21楼"},
        {"the name in large type on the row of the address's first line",
         {{u"歐陽家樂", 68, 333, 413, 432}, {u"新北市新店區北新路三段155號38樓", 555, 372, 993, 429}},
         u"",
         u"新北市新店區北新路三段155號38樓"},
        {"an icon read as Han before the address, the postal code's and a number's labels read on after it",
         {{u"起相 浙江省杭州市西湖区文三路57号华星现代产业园A座508室 邮编 310012", 496, 460, 1020, 495}, {u"座机", 499, 501, 540, 522},
          {u": +86 571 3340868 / M +86 188 2458 2829", 553, 505, 1020, 523}},
         u"310012",
         u"浙江省杭州市西湖区文三路57号华星现代产业园A座508室"},
        {"a mobile number read after the address",
         {{u"地址: 北京市朝阳区建国路287号科技大厦B座2303室 ”手机 189 6332 9072", 59, 477, 797, 517}},
         u"",
         u"北京市朝阳区建国路287号科技大厦B座2303室"},
        {"a round icon read in brackets before the address, its road wrapped",
         {{u"《@》 香港北角英皇", 579, 338, 813, 374}, {u"道120號科技大樓3樓", 583, 374, 864, 418}},
         u"",
         u"香港北角英皇道120號科技大樓3樓"},
        {"the label read as letters before its colon",
         {{u"HOHE: 黑龙江省哈尔滨市南岗区西", 95, 351, 527, 398, 88}, {u"大直街323号汇金大厦558室", 95, 387, 438, 434}},
         u"",
         u"黑龙江省哈尔滨市南岗区西大直街323号汇金大厦558室"},
        {"the address's second line beside the company and its rule in the column to its left",
         {{u"O 花蓮縣吉安鄉中央路三", 572, 364, 930, 411}, {u"全興國際物流股份有限公司 |", 61, 405, 546, 456}, {u"段99號中環中心22樓", 586, 405, 850, 456}},
         u"",
         u"花蓮縣吉安鄉中央路三段99號中環中心22樓"},
        {"a rule inside the line, a one read as a bracket in the room's number",
         {{u"地址 江苏省南京市鼓楼区中| 山路38号金陵饭店B座240]室", 276, 419, 860, 455}},
         u"",
         u"江苏省南京市鼓楼区中山路38号金陵饭店B座2401室"},
        {"a park's character read as a country's, a name with the country's kept",
         {{u"地址: 江苏省南京市鼓楼区中山路187号华星现代产业国A座2302室科技国际大厦", 59, 528, 900, 555}},
         u"",
         u"江苏省南京市鼓楼区中山路187号华星现代产业园A座2302室科技国际大厦"},
        {"a road named after a university",
         {{u"640雲林縣斗六市大學路", 80, 492, 389, 540}, {u"三段282號新光大樓26樓", 81, 527, 397, 574}},
         u"640",
         u"雲林縣斗六市大學路三段282號新光大樓26樓"},
        {"the code's colon read as a comma",
         {{u"黑龙江省哈尔滨市南岗区西大直街633号", 59, 437, 573, 474}, {u"邮编， 150006", 61, 497, 195, 530}},
         u"150006",
         u"黑龙江省哈尔滨市南岗区西大直街633号"},
        {"the line read twice, once with a scrap of its label and its blanks set apart otherwise",
         {{u"潑失 : 彰化縣 員 林市中山路一段7號國泰大樓19樓之3", 93, 404, 779, 456, 82}, {u"彰化縣員林市中山路一段7號國 泰大樓19樓之3", 183, 404, 779, 456, 89}},
         u"",
         u"彰化縣員林市中山路一段7號國 泰大樓19樓之3"},
        {"a character of the second line read small apart before it",
         {{u"地址: 640雲林縣斗", 231, 926, 499, 969}, {u"市大學路三段145號", 257, 969, 516, 1008}, {u"六", 216, 986, 226, 999},
          {u"宏利金融中心25樓", 240, 1009, 493, 1050}},
         u"640",
         u"雲林縣斗六 市大學路三段145號 宏利金融中心25樓"},
        {"a road's section one read as a dash at the line's end",
         {{u"@》 彰化縣員林市中山路-", 585, 421, 910, 460}, {u"段72號中環中心18樓之8", 587, 455, 925, 504}},
         u"",
         u"彰化縣員林市中山路一段72號中環中心18樓之8"},
        {"a mobile read after the address with its label a scrap",
         {{u"地址 浙江省杭州市西湖区文三路11号国贸大厦708室 FHL 15333117143", 53, 481, 801, 521}},
         u"",
         u"浙江省杭州市西湖区文三路11号国贸大厦708室"},
        {"a wrapped line going back under the label the first line follows, the other column's e-mail on its row",
         {{u"济南市历下区泉城路281号", 166, 461, 495, 506}, {u"地址:", 78, 479, 142, 505}, {u"金茂大厦8楼", 80, 509, 239, 551},
          {u"Email: qiuju-lei@anhe-ins.com", 560, 523, 1022, 557}, {u"邮编: 250011", 82, 548, 251, 584}},
         u"250011",
         u"济南市历下区泉城路281号 金茂大厦8楼"},
        {"an address after a round icon read as two at-signs, the end of its line read apart",
         {{u"@@ 深圳市福田 区深南中路261号来福士", 92, 368, 636, 422}, {u"心28楼", 665, 380, 742, 431}, {u"中", 653, 409, 657, 416},
          {u"邮编: 518033", 93, 411, 275, 452}},
         u"518033",
         u"深圳市福田 区深南中路261号来福士 中 心28楼"},
        {"a round icon read as Han and an at-sign before the address",
         {{u"人@ 沈阳市和平区青年大", 59, 435, 363, 481}, {u"街306号343室", 60, 473, 252, 514}, {u"@ +86-24-59303139", 59, 517, 345, 550}},
         u"",
         u"沈阳市和平区青年大街306号343室"},
        {"a round pin read as a zero before the address, the code under it",
         {{u"0 北京市朝阳区建国", 171, 878, 467, 931}, {u"路547号国贸大厦25楼", 165, 924, 471, 968}, {u"邮编", 219, 968, 276, 997},
          {u": 100022", 299, 972, 419, 993}},
         u"100022",
         u"北京市朝阳区建国路547号国贸大厦25楼"},
        {"a round pin read as a nine before the province, the floor below",
         {{u"9 河北省石家庄市长安区中山东路510号", 71, 357, 572, 410}, {u"38层", 71, 397, 127, 433}},
         u"",
         u"河北省石家庄市长安区中山东路510号 38层"},
        {"the province's first character set apart by a blank, after a label read apart",
         {{u"地址 :", 101, 930, 175, 968}, {u"广 东省佛山市禅城区季华五", 191, 935, 546, 979}, {u"路429号科技大厦B座3475室", 144, 971, 499, 1017}},
         u"",
         u"广东省佛山市禅城区季华五路429号科技大厦B座3475室"},
        {"the label set apart from the address by a wide blank, as a column of labels is",
         {{u"地址:   山西省太原市小店区长治路30号", 60, 351, 549, 394}, {u"14层", 62, 389, 118, 424}, {u"电话", 63, 436, 115, 462},
          {u"+86-351-8623288", 143, 440, 356, 457}},
         u"",
         u"山西省太原市小店区长治路30号 14层"},
        {"the floor read onto the end of the company's line in the column beside the address",
         {{u"地址: 广西壮族自治区南宁", 593, 302, 965, 345}, {u"财务主管", 85, 313, 214, 343}, {u"市青秀区民族大道697号", 594, 341, 914, 384},
          {u"瑞祥纺织有限公司 29层", 86, 373, 654, 426}, {u"邮编: 530022", 594, 417, 776, 456}},
         u"530022",
         u"广西壮族自治区南宁市青秀区民族大道697号 29层"},
        {"a round pin read as a letter, a digit and a bracket before the address",
         {{u"C9) 上海市浦东新区世纪大", 681, 499, 1018, 543}, {u"道886号2109室", 832, 545, 1020, 584}, {u"邮编: 200120", 846, 582, 1016, 620}},
         u"200120",
         u"上海市浦东新区世纪大道886号2109室"},
        {"the address read onto the company's line across a round pin, its floor below in its column",
         {{u"瑞康医疗器械有限公司 @@ 杭州市西湖区文三路549号", 62, 418, 948, 463}, {u"35层", 575, 460, 631, 496},
          {u"邮编", 577, 501, 628, 524}, {u": 310012", 649, 503, 745, 521}},
         u"310012",
         u"杭州市西湖区文三路549号 35层"},
        {"the address and its label read onto the end of the company's line, its second line below in its column",
         {{u"华信科技集团有限公司“| 地址; 上海市浦东新区", 65, 377, 873, 442}, {u"世纪大道409号36层", 575, 422, 833, 475},
          {u"Huaxin Technology Co., Ltd.", 61, 448, 354, 472}},
         u"",
         u"上海市浦东新区世纪大道409号36层"},
        {"the label read apart from its line, the city a speck's box of its own, the second line back under the label",
         {{u"地址:", 551, 532, 614, 567}, {u"市江汉区解放大道599号", 679, 532, 923, 567}, {u"武汉", 647, 548, 651, 556},
          {u"Mob: +86 180 3789 9911", 62, 550, 363, 571}, {u"国贸大厦1701室", 552, 563, 723, 598}, {u"邮编: 430022", 552, 594, 698, 627}},
         u"430022",
         u"武汉 市江汉区解放大道599号 国贸大厦1701室"},
        {"a piece of the address's first line read again a little lower, over its second line",
         {{u"地址 : 上海市闵行区", 552, 536, 786, 575}, {u"同行区", 720, 542, 788, 590}, {u"莘庄路881号38楼", 552, 573, 748, 608},
          {u"邮编 : 201100", 552, 615, 709, 636}},
         u"201100",
         u"上海市闵行区莘庄路881号38楼"},
        {"the address's second line read on the row of the other column's e-mail address",
         {{u"地址: 上海市徐汇区漕溪北", 555, 517, 923, 556}, {u"Email hqiu@jinqiao-elec.com.cn 路230号商务大厦1173室", 64, 541, 876, 598},
          {u"邮编:200030", 553, 595, 736, 625}},
         u"200030",
         u"上海市徐汇区漕溪北路230号商务大厦1173室"},
        {"the address's second line read on the row of the company in the other column, a speck inside that row",
         {{u"杭州市西湖区文三", 689, 341, 912, 382}, {u"地址 ;", 588, 345, 661, 368},
          {u"金桥投资股份有限公司 路559号银泰中心29层", 78, 369, 879, 427}, {u"、", 207, 373, 213, 379},
          {u"Jinqiao Investment Ltd.", 78, 427, 359, 444}},
         u"",
         u"杭州市西湖区文三路559号银泰中心29层"},
        {"the company's English name on the row of the address's first line is none of it",
         {{u"泰山能源股份有限公司", 636, 238, 1015, 284}, {u"Taishan Energy Group Co., Ltd.", 668, 288, 1015, 320},
          {u"地址 : 甘肃省天水市秦州区民主西路142号", 73, 292, 672, 353}, {u"637室", 72, 331, 162, 373}, {u"邮编", 71, 377, 131, 408},
          {u": 741000", 155, 385, 279, 410}},
         u"741000",
         u"甘肃省天水市秦州区民主西路142号 637室"},
        {"a department of the column to the left, below the address and far from its label, is none of it",
         {{u"地址: 北京市朝阳区建国路88号", 560, 400, 1000, 440}, {u"技术研发中心", 60, 445, 300, 485}},
         u"",
         u"北京市朝阳区建国路88号"},
    };
    for (const auto& c : cases) {
        ResultSlots fields{};
        fillChineseFields(fields, linesOf(c.lines));
        expectSlots(fields, c, kPostalCodeSlot, kAddressSlot);
    }
}

// A department and a title on one line are told apart; a title taken for the name or a piece of the
// address taken for a department is put right.
TEST(ChineseCardFields, DepartmentAndTitle)
{
    const struct {
        const char16_t* taken; // what the general rules put in the title slot
        const char16_t* department;
        const char16_t* title;
    } cases[] = {
        {u"采购部技术总监", u"采购部", u"技术总监"},
        {u"業務部 行銷總監", u"業務部", u"行銷總監"},
        {u"人力资源部 ”项目经理", u"人力资源部", u"项目经理"},
        {u"采购部总经理                      国有", u"采购部", u"总经理"},
        {u"总经理", u"", u"总经理"},
        {u"董事長", u"", u"董事長"},
        {u"物流課財務長", u"物流課", u"財務長"},
        {u"稽核室]法務顧問", u"稽核室", u"法務顧問"},
        {u"General Manager", u"", u"General Manager"},
        {u"高级工程师 . 人力资源部", u"人力资源部", u"高级工程师"},
        {u"研究所 特別助理", u"研究所", u"特別助理"},
        {u"产品研究所首席技术官", u"产品研究所", u"首席技术官"},
        {u"华东大区 ”副总裁", u"华东大区", u"副总裁"},
        {u"华南大区技术总监", u"华南大区", u"技术总监"},
        {u"集团总部 战略投资部", u"集团总部战略投资部", u""},
        {u"博士后工作站测试工程师", u"博士后工作站", u"测试工程师"},
        {u"研究生院副总工程师", u"研究生院", u"副总工程师"},
        {u"总裁办董事长助理", u"总裁办", u"董事长助理"},
        {u"董事会办公室副科长", u"董事会办公室", u"副科长"},
    };
    for (const auto& c : cases) {
        ResultSlots fields{};
        fields[kTitleSlot] = {QString::fromUtf16(c.taken), 60, 160, 300, 190, true};
        fillChineseFields(fields, {});
        EXPECT_EQ(textOf(fields, kDepartmentSlot), QString::fromUtf16(c.department)) << QString::fromUtf16(c.taken).toStdString();
        EXPECT_EQ(textOf(fields, kTitleSlot), QString::fromUtf16(c.title)) << QString::fromUtf16(c.taken).toStdString();
    }

    ResultSlots fields{};
    fields[kNameSlot] = {u"業務專 員"_qs, 71, 431, 186, 463, true};
    fields[kDepartmentSlot] = {u"95号银泰中心4层"_qs, 595, 587, 819, 627, true};
    fields[kTitleSlot + 1] = {u"华信科技有限公司"_qs, 194, 102, 490, 137, true};
    fields[kCompanySlot] = fields[kTitleSlot + 1];
    fillChineseFields(fields, linesOf({{u"成都市高新区天府大", 550, 552, 816, 596}, {u"95号银泰中心4层", 595, 597, 819, 637}}));
    EXPECT_EQ(textOf(fields, kNameSlot), QString()) << "a title is no name";
    EXPECT_EQ(textOf(fields, kTitleSlot), u"業務專員"_qs);
    EXPECT_EQ(textOf(fields, kTitleSlot + 1), QString()) << "the company is no second title";
    EXPECT_EQ(textOf(fields, kDepartmentSlot), QString()) << "a piece of the address is no department";
    EXPECT_EQ(textOf(fields, kAddressSlot), u"成都市高新区天府大95号银泰中心4层"_qs);

    // A role row the engine read in pieces, the general rules taking the last for the title.
    fields = {};
    fields[kNameSlot] = {u"陈宇航"_qs, 260, 388, 455, 448, true};
    fields[kTitleSlot] = {u"中心 ”总监助理"_qs, 311, 481, 503, 522, true};
    fillChineseFields(fields,
                      linesOf({{u"陈宇航", 260, 388, 455, 448}, {u"中心 ”总监助理", 311, 481, 503, 522}, {u"品牌", 213, 485, 292, 514}}));
    EXPECT_EQ(textOf(fields, kDepartmentSlot), u"品牌中心"_qs);
    EXPECT_EQ(textOf(fields, kTitleSlot), u"总监助理"_qs);

    // The general rules cut a line of two departments after the first and took the title's line for a further title.
    fields = {};
    fields[kDepartmentSlot] = {u"智能制造事业部"_qs, 60, 160, 420, 190, true};
    fields[kTitleSlot] = {u"工艺部"_qs, 60, 160, 420, 190, true};
    fields[kTitleSlot + 1] = {u"总裁特别助理"_qs, 60, 200, 300, 230, true};
    fillChineseFields(fields, {});
    EXPECT_EQ(textOf(fields, kDepartmentSlot), u"智能制造事业部工艺部"_qs);
    EXPECT_EQ(textOf(fields, kTitleSlot), u"总裁特别助理"_qs);
}

// A department's own line by its unit, a section's too but not a name ending in the word; the title
// in Chinese where the card prints it in English too.
TEST(ChineseCardFields, DepartmentByItsUnitAndTitleInChinese)
{
    const struct {
        const char16_t* line;
        const char16_t* department;
    } cases[] = {{u"人事科", u"人事科"},     {u"办公室", u"办公室"},
                 {u"李文科", u""},           {u"法務室", u"法務室"},
                 {u"研究所", u"研究所"},     {u"工会委员会", u"工会委员会"},
                 {u"生产车间", u"生产车间"}, {u"博士后工作站", u"博士后工作站"},
                 {u"QA部", u"QA部"},         {u"战略发展中心 @ l.cheng@cuiwei-hotel.com", u"战略发展中心"}};
    for (const auto& c : cases) {
        ResultSlots fields{};
        fillChineseFields(fields, linesOf({{c.line, 60, 195, 155, 223}}));
        EXPECT_EQ(textOf(fields, kDepartmentSlot), QString::fromUtf16(c.department)) << QString::fromUtf16(c.line).toStdString();
    }

    // A section of three characters that begins with a family name is the department beside another name.
    for (const char16_t* name : {u"王俊杰", u"储运科"}) {
        ResultSlots fields{};
        fields[kNameSlot] = {QString::fromUtf16(name), 60, 100, 200, 150, true};
        fillChineseFields(fields, linesOf({{u"储运科", 60, 195, 155, 223}}));
        EXPECT_EQ(textOf(fields, kDepartmentSlot), name == std::u16string_view(u"储运科") ? QString() : u"储运科"_qs);
    }

    // A branch of the card's company is its department.
    {
        ResultSlots fields{};
        fields[kCompanySlot] = {u"金桥投资股份有限公司"_qs, 60, 40, 500, 90, true};
        fillChineseFields(fields, linesOf({{u"金桥投资股份有限公司", 60, 40, 500, 90}, {u"上海分公司", 60, 195, 200, 223}}));
        EXPECT_EQ(textOf(fields, kDepartmentSlot), u"上海分公司"_qs);
    }

    // The department's own line where the general rules took the address's second line for the department.
    {
        ResultSlots fields{};
        fields[kNameSlot] = {u"张芳"_qs, 261, 333, 388, 393, true};
        fields[kDepartmentSlot] = {u"街377号环球金融中心31层"_qs, 161, 980, 487, 1023, true};
        fillChineseFields(fields,
                          linesOf({{u"张芳", 261, 333, 388, 393},
                                   {u"药剂科", 284, 449, 372, 499},
                                   {u"地址: 北京市海淀区中关村大", 144, 944, 505, 986},
                                   {u"街377号环球金融中心31层", 161, 980, 487, 1023}}));
        EXPECT_EQ(textOf(fields, kDepartmentSlot), u"药剂科"_qs);
    }

    // A title, or a department and a title, read on into the e-mail row beside them.
    const struct {
        const char16_t* line;
        const char16_t* department;
        const char16_t* title;
    } mailRows[] = {{u"特別助理 hauyeung@suihing.com.tw", u"", u"特別助理"}, {u"業務部 經理 @ wl@dtf-food.com.tw", u"業務部", u"經理"}};
    for (const auto& c : mailRows) {
        ResultSlots fields{};
        fillChineseFields(fields, linesOf({{c.line, 62, 321, 955, 366}}));
        EXPECT_EQ(textOf(fields, kDepartmentSlot), QString::fromUtf16(c.department)) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(textOf(fields, kTitleSlot), QString::fromUtf16(c.title)) << QString::fromUtf16(c.line).toStdString();
    }

    ResultSlots fields{};
    fields[kTitleSlot] = {u"Project Manager"_qs, 585, 244, 751, 265, true};
    fields[kTitleSlot + 1] = {u"项目经理"_qs, 45, 323, 159, 364, true};
    fillChineseFields(fields, {});
    EXPECT_EQ(textOf(fields, kTitleSlot), u"项目经理"_qs);
}

// Titles of officers, of a Taiwanese assistant manager, of experts, editors, heads of an institute
// and clerks of a trade, on their own line or after the department, are the card's title.
TEST(ChineseCardFields, TitlesOnTheirOwnLineOrAfterTheDepartment)
{
    const struct {
        const char16_t* line;
        const char16_t* department;
        const char16_t* title;
    } cases[] = {
        {u"首席执行官", u"", u"首席执行官"},
        {u"运营部首席执行官", u"运营部", u"首席执行官"},
        {u"業務副理", u"", u"業務副理"},
        {u"技术专家", u"", u"技术专家"},
        {u"质检员", u"", u"质检员"},
        {u"外事处主编", u"外事处", u"主编"},
        {u"渠道管理部所长", u"渠道管理部", u"所长"},
        {u"质检科架构师", u"质检科", u"架构师"},
        {u"技术委员会联合创始人", u"技术委员会", u"联合创始人"},
        {u"会长", u"", u"会长"},
        {u"首席合规官", u"", u"首席合规官"},
        {u"放射科副书记", u"放射科", u"副书记"},
        {u"SMT车间组长", u"SMT车间", u"组长"},
        {u"出纳员", u"", u"出纳员"},
        {u"首席经济学家", u"", u"首席经济学家"},
        {u"營業所 設計師", u"營業所", u"設計師"},
        {u"採購部總經理特助", u"採購部", u"總經理特助"},
        {u"总经理办公室 副总裁", u"总经理办公室", u"副总裁"},
        {u"产品研发组 工艺师", u"产品研发组", u"工艺师"},
        {u"客服課 總經理特助", u"客服課", u"總經理特助"},
        {u"营业所长", u"", u"营业所长"},
        {u"销售部门经理", u"", u"销售部门经理"},
        {u"培训中心主办会计", u"培训中心", u"主办会计"},
        // 技 goes on only a section's 科 as a word (科技): after 部 it starts the title.
        {u"客户服务部技术总监", u"客户服务部", u"技术总监"},
    };
    for (const auto& c : cases) {
        const auto lines = linesOf({{u"新源能源股份有限公司", 70, 394, 484, 459}, {u"朱志强", 87, 219, 326, 300}, {c.line, 73, 337, 221, 384},
                                    {u"z.zhu@xinyuan-energy.com.cn", 629, 371, 1003, 410}});
        const ResultSlots fields = chineseCardFields(lines, 3);
        EXPECT_EQ(textOf(fields, kDepartmentSlot).toStdString(), QString::fromUtf16(c.department).toStdString()) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(textOf(fields, kTitleSlot).toStdString(), QString::fromUtf16(c.title).toStdString()) << QString::fromUtf16(c.line).toStdString();
    }
}

// The role lines next to the name, in smaller type, give the department and the title by the
// shapes of their words: a row the engine read on into the column beside it, and a title no list
// holds under the department.
TEST(ChineseCardFields, RolesByTheirPlaceNextToTheName)
{
    const CardCase cases[] = {
        {"a role row read on into the address of the column beside it",
         {{u"楊嘉欣", 64, 196, 257, 258}, {u"M +886 989 732 277", 568, 243, 874, 278}, {u"品保部產品經理 《@》台北市中山區南京東路三", 64, 321, 944, 368},
          {u"寶島食品股份有限公司", 68, 362, 445, 425}, {u"段45號環球大廈9樓之4", 571, 362, 881, 408}},
         u"品保部", u"產品經理"},
        {"a role row read on into the column beside it, as tall as the larger type there",
         {{u"何雅婷", 93, 205, 297, 274}, {u"© yating.ho@yungfeng-cons.tw", 595, 315, 1009, 356}, {u"客服課總經理特助 《@》新和市板橋區文化路", 88, 342, 929, 408},
          {u"永豐建設股份有限公司 。 |", 86, 394, 570, 466}},
         u"客服課", u"總經理特助"},
        {"a department over a title no list holds",
         {{u"吴丽娜", 77, 72, 277, 136}, {u"大客户部", 68, 161, 187, 191}, {u"造价师", 65, 202, 218, 231},
          {u"天润食品集团有限公司", 635, 208, 1002, 271}, {u"Tel (010) 3449 4596", 62, 513, 463, 540}},
         u"大客户部", u"造价师"},
        {"a title's row read twice, once without its first character",
         {{u"羅嘉欣", 129, 132, 350, 230}, {u"總經理", 164, 237, 263, 268}, {u"副總經理", 131, 238, 263, 268}, {u"永豐建設股份有限公司", 130, 295, 521, 334}},
         u"", u"副總經理"},
    };
    for (const auto& c : cases) {
        expectSlots(chineseCardFields(linesOf(c.lines), 2), c, kDepartmentSlot, kTitleSlot);
    }
}

// The company with the piece of its row the layout cut off before it, and no logo's mark; the
// department never the company; a label or a place is no name.
TEST(ChineseCardFields, CompanyDepartmentAndName)
{
    const auto lines = linesOf({{u"长江精", 78, 400, 177, 434}, {u"密仪器股份有限公司", 175, 403, 499, 448}, {u"物流中心", 61, 300, 180, 328},
                                {u"|   路254号望京SOHO19楼", 544, 383, 883, 425},
                                {u"« 华夏建工有限责任公司", 60, 60, 400, 110}});
    ResultSlots fields{};
    fields[kCompanySlot] = {u"密仪器股份有限公司"_qs, 175, 403, 499, 448, true};
    fields[kDepartmentSlot] = fields[kCompanySlot];
    fields[kNameSlot] = {u"網址"_qs, 621, 569, 665, 590, true};
    fillChineseFields(fields, lines);
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "长江精密仪器股份有限公司");
    EXPECT_EQ(textOf(fields, kDepartmentSlot).toStdString(), "物流中心");
    EXPECT_EQ(textOf(fields, kNameSlot).toStdString(), "");

    // A title set on the company's row, a few characters before it, is no piece of it.
    fields = {};
    fields[kCompanySlot] = {u"盛世华章文化传媒股份有限公司"_qs, 497, 219, 1015, 267, true};
    fillChineseFields(fields, linesOf({{u"国际业务部区域经理", 69, 229, 425, 264}, {u"盛世华章文化传媒股份有限公司", 497, 219, 1015, 267}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "盛世华章文化传媒股份有限公司");

    // The character on the seam of two pieces whose boxes overlap, read in both; the general rules
    // took the piece holding the legal form's end.
    fields = {};
    fields[kCompanySlot] = {u"公司"_qs, 526, 102, 600, 140, true};
    fillChineseFields(fields, linesOf({{u"全  嘉禾农业股份有限公", 59, 59, 535, 157}, {u"公司", 526, 102, 600, 140}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "嘉禾农业股份有限公司");

    fields = {};
    fields[kCompanySlot] = {u"« 华夏建工有限责任公司"_qs, 60, 60, 400, 110, true};
    fields[kNameSlot] = {u"北京市东城区"_qs, 659, 341, 838, 384, true};
    fillChineseFields(fields, {});
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "华夏建工有限责任公司");
    EXPECT_EQ(textOf(fields, kNameSlot).toStdString(), "");

    // No legal form: the tallest line of Han characters that is no other field.
    fields = {};
    fields[kNameSlot] = {u"賴欣妤"_qs, 782, 150, 999, 217, true};
    fillChineseFields(fields, linesOf({{u"ul", 59, 59, 159, 161, 63}, {u"永泰五金", 192, 87, 334, 132, 96}, {u"賴欣妤", 782, 150, 999, 217},
                                       {u"品保部區域銷售經理", 745, 248, 1002, 274}, {u"地址:", 544, 519, 608, 559},
                                       {u"香港上環干諾道中251號7樓", 635, 519, 967, 559}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "永泰五金");
    EXPECT_EQ(textOf(fields, kNameSlot).toStdString(), "賴欣妤");
    EXPECT_EQ(textOf(fields, kAddressSlot).toStdString(), "香港上環干諾道中251號7樓");

    // A company read with the column beside it; a piece of its line read apart is no name, the
    // romanised name the e-mail address spells is, where the name in Han characters went unread.
    fields = {};
    fields[kNameSlot] = {u"嘉新水泥貿易"_qs, 197, 83, 442, 139, true};
    fields[kCompanySlot] = {u"嘉新水泥貿易股份有限公司"_qs, 197, 83, 688, 139, true};
    fields[23] = {u"kauyeung@chiahsin.tw"_qs, 553, 499, 914, 534, true};
    fillChineseFields(fields, linesOf({{u"嘉新水泥貿易", 197, 83, 442, 139}, {u"股份有限公司", 448, 88, 688, 126},
                                       {u"Chia Hsin Trading", 200, 140, 500, 160}, {u"Au-Yeung Ka-Lok", 836, 219, 1014, 236}}));
    EXPECT_EQ(textOf(fields, kNameSlot).toStdString(), "Au-Yeung Ka-Lok");
    // The company read twice, the reading with the logo doubted, the one of the type alone sure.
    fields = {};
    fields[kCompanySlot] = {u"@ 交天保险代理有限责任公司"_qs, 61, 70, 679, 153, true};
    fillChineseFields(fields, linesOf({{u"@ 交天保险代理有限责任公司", 61, 70, 679, 153, 58}, {u"安泰保险代理有限责任公司", 172, 107, 679, 151, 93}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "安泰保险代理有限责任公司");
    fields = {};
    fillChineseFields(fields, linesOf({{u"金桥国际贸易有限公司  财富广场21楼", 62, 396, 739, 455}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "金桥国际贸易有限公司");
    fields = {};
    fillChineseFields(fields, linesOf({{u"全興國際物流控股有限公司 | @ 265", 82, 380, 683, 433}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "全興國際物流控股有限公司") << "a rule before the column beside it";
    fields = {};
    fillChineseFields(fields, linesOf({{u"信誠會計 (香港) 有限公司  | 路二段275號國泰金融中心39樓", 61, 385, 968, 458}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "信誠會計(香港)有限公司") << "a Hong Kong branch's place in brackets";

    // A department's line is no company where the company's line lost its legal form.
    fields = {};
    fillChineseFields(fields, linesOf({{u"陳冠宇", 73, 72, 240, 126}, {u"財務長", 70, 140, 151, 174}, {u"業務部", 70, 174, 142, 206, 96},
                                       {u"新光電子股份有|", 833, 367, 988, 402}}));
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "");

    // A sales region is a department, no district opening the address.
    fields = {};
    fillChineseFields(fields, linesOf({{u"邹建军", 80, 100, 300, 170}, {u"北方大区", 80, 200, 200, 230}, {u"会计", 80, 240, 150, 270},
                                       {u"郑州市金水区花园路752号 24楼", 560, 400, 1000, 440}}));
    EXPECT_EQ(textOf(fields, kDepartmentSlot).toStdString(), "北方大区");
    EXPECT_EQ(textOf(fields, kAddressSlot).toStdString(), "郑州市金水区花园路752号 24楼");

    // The company read on one line, past a single blank, with the address of the column beside it.
    const auto besideAddress = linesOf({{u"吳家豪", 66, 197, 287, 262}, {u"資深工程師", 64, 342, 214, 369},
                                        {u"啟德科技有限公司 701台南市東區中華東路6號", 61, 392, 928, 444}, {u"世貿中心15樓", 569, 436, 746, 476}});
    fields = chineseCardFields(besideAddress, 2);
    EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), "啟德科技有限公司");
    EXPECT_EQ(textOf(fields, kAddressSlot).toStdString(), "701台南市東區中華東路6號 世貿中心15樓");
}

// Companies of the forms that name no legal form (a firm, a trading house, an agency) are no
// person's name; a logo read as a digit before the company is none of it, a character set apart
// is the company's.
TEST(ChineseCardFields, CompanyFormsAndLogoPieces)
{
    const struct {
        const char16_t* taken; // what the general rules took for the name or the company
        bool asName;
        const char16_t* company;
    } cases[] = {
        {u"聚豐營造行", true, u""},
        {u"翔鷹航太社", true, u""},
        {u"合興紡織企業", true, u""},
        {u"寶 島食品股份有限公司", false, u"寶 島食品股份有限公司"},
        {u"0   明德教育科技股份有限公司", false, u"明德教育科技股份有限公司"},
        {u"合)      北京中 科博瑞信息技术有限公司", false, u"北京中 科博瑞信息技术有限公司"},
        {u"大同顧問股份有限公司", false, u"大同顧問股份有限公司"},
        {u"人人  新源能源科技有限公司", false, u"新源能源科技有限公司"},
        {u"嘉新水泥貿易股份有限公司 | o", false, u"嘉新水泥貿易股份有限公司"},
        {u"凯瑞达机电有限公司 | Qaim", false, u"凯瑞达机电有限公司"},
        {u"all) 宏遠建設股份有限公司", false, u"宏遠建設股份有限公司"},
        {u"有> 華信資訊股份有限公司", false, u"華信資訊股份有限公司"},
        {u"宏达精密仪器股份有限公司 邮编 : 570105", false, u"宏达精密仪器股份有限公司"},
    };
    for (const auto& c : cases) {
        ResultSlots fields{};
        const QString taken = QString::fromUtf16(c.taken);
        fields[c.asName ? kNameSlot : kCompanySlot] = {taken, 60, 60, 500, 110, true};
        fillChineseFields(fields, linesOf({{c.taken, 60, 60, 500, 110}}));
        EXPECT_EQ(textOf(fields, kNameSlot).toStdString(), "") << taken.toStdString();
        if (!c.asName) {
            EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), QString::fromUtf16(c.company).toStdString()) << taken.toStdString();
        }
    }
    EXPECT_TRUE(isScriptName(u"周志行"_qs)) << "a name of three characters may end so";
}

// The name's row read twice, a character apart: the reading the e-mail address spells, where the
// one taken it does not.
TEST(ChineseCardFields, NameOfTheRowsTwoReadingsTheMailSpells)
{
    const struct {
        const char16_t* mail;
        const char16_t* name;
    } cases[] = {
        {u"siqi@jinqiao-inv.com", u"徐 思琪"},
        {u"xu.sinong@jinqiao-inv.com", u"徐 思弄"}, // the one taken spelled already
        {u"sales@jinqiao-inv.com", u"徐 思弄"}, // neither spelled
    };
    for (const auto& c : cases) {
        ResultSlots fields{};
        fields[kNameSlot] = {u"徐 思弄"_s, 63, 307, 286, 385, true};
        fields[23] = {QString::fromUtf16(c.mail), 669, 427, 1015, 461, true};
        fillChineseFields(fields, linesOf({{u"徐思弄", 63, 307, 286, 385, 60}, {u"徐思琪", 62, 318, 286, 389, 61}, {u"区域经理", 64, 418, 189, 448}}));
        EXPECT_EQ(textOf(fields, kNameSlot).toStdString(), QString::fromUtf16(c.name).toStdString()) << QString::fromUtf16(c.mail).toStdString();
    }
}

// A company of large type whose legal form the engine read apart in pieces, in place of none or of
// the English name printed under it; one the general rules took in Han characters stays.
TEST(ChineseCardFields, CompanyWithItsLegalFormReadApart)
{
    const struct {
        const char16_t* read; // the company's line as the engine read it
        const char16_t* taken; // what the general rules took for the company
        const char16_t* company;
    } cases[] = {
        {u"瑞康医疗 器械有 限公 司", u"", u"瑞康医疗器械有限公司"},
        {u"東方海運 企業有 限公 司", u"Oriental Shipping Co., Ltd", u"東方海運企業有限公司"},
        {u"東方海運 企業有 限公 司", u"東方海運企業有限公司", u"東方海運企業有限公司"},
        {u"業務部 營運總監", u"", u""},
    };
    for (const auto& c : cases) {
        ResultSlots fields{};
        if (const QString taken = QString::fromUtf16(c.taken); !taken.isEmpty())
            fields[kCompanySlot] = {taken, 60, 245, 368, 262, true};
        fillChineseFields(fields, linesOf({{c.read, 60, 188, 491, 262}, {u"Oriental Shipping Co., Ltd", 60, 245, 368, 262}}));
        EXPECT_EQ(textOf(fields, kCompanySlot).toStdString(), QString::fromUtf16(c.company).toStdString()) << QString::fromUtf16(c.read).toStdString();
    }
}

// An e-mail address whose "@" the engine read as a letter is found by the card's web address.
TEST(ChineseCardFields, MailAddressRunIntoTheWebHost)
{
    ResultSlots fields{};
    fields[27] = {u"www.hengtong-elec.cn"_qs, 597, 498, 994, 533, true};
    fillChineseFields(fields, linesOf({{u"邮箱 wu_lohengtong-elec.cn", 600, 466, 1009, 488}, {u"网址: www.hengtong-elec.cn", 597, 498, 994, 533}}));
    EXPECT_EQ(textOf(fields, 23).toStdString(), "wu_l@hengtong-elec.cn");
}

// A web address whose host lost its country's ending at the line's end takes the e-mail domain's;
// one whose host is another stays.
TEST(ChineseCardFields, WebHostWithoutItsCountryEnding)
{
    const struct {
        const char16_t* web;
        const char16_t* mail;
        const char16_t* stored;
    } cases[] = {
        {u"aoli-prop.com", u"hsiao_k@aoli-prop.com.tw", u"aoli-prop.com.tw"},
        {u"http://www.wantong.com/", u"k.au@wantong.com.hk", u"http://www.wantong.com.hk/"},
        {u"www.aoli-prop.com", u"hsiao_k@aoli-prop.com", u"www.aoli-prop.com"},
        {u"www.aoli.com", u"hsiao_k@aoli-prop.com.tw", u"www.aoli.com"},
        {u"www.aoli-prop.com", u"hsiao_k@aoli-prop.com.sg", u"www.aoli-prop.com"},
    };
    for (const auto& c : cases) {
        ResultSlots fields{};
        fields[27] = {QString::fromUtf16(c.web), 597, 498, 994, 533, true};
        fields[23] = {QString::fromUtf16(c.mail), 600, 466, 1009, 488, true};
        fillChineseFields(fields, {});
        EXPECT_EQ(textOf(fields, 27).toStdString(), QString::fromUtf16(c.stored).toStdString());
    }
}

// A label's colon read alone on its row in the column beside the address (the labels of a contact
// bar lost), over the row the engine read with the e-mail address and a piece of the address, opens
// no address of no words; and an address of no words is none, with no lines to join.
TEST(ChineseCardFields, MarkAloneOverTheAddressRow)
{
    const std::vector<RecognizedLine> lines = linesOf(
        {{u"© 东方明珠贸易集团有限公司", 81, 64, 666, 168, 92}, {u"朱海涛", 839, 185, 1030, 250, 89}, {u"董事长", 939, 271, 1032, 319, 95},
         {u"PAVE + https://dfma-trade.com", 558, 482, 967, 554, 43}, {u"Sk", 587, 487, 597, 510, 68},
         {u"Mob: +86 175 6824 5889", 67, 491, 428, 526, 94}, {u":", 631, 498, 634, 513, 73}, {u";", 721, 501, 724, 516, 34},
         {u"-", 824, 512, 830, 514, 60}, {u":", 906, 521, 909, 524, 64},
         {u"Email: haitao-zhu@dfmz-trade.com 2 山北路705号", 66, 526, 1010, 605, 82}});
    ResultSlots fields = classifyCardLines(lines);
    fillFieldsOfScript(fields, lines, 3);
    EXPECT_FALSE(fields[kAddressSlot].filled);
    fillChineseFields(fields, lines);
    EXPECT_EQ(textOf(fields, 31).toStdString(), "+86 175 6824 5889");

    ResultSlots noWords{};
    noWords[kAddressSlot] = {QString(), 906, 521, 909, 524, true};
    fillChineseFields(noWords, {});
    EXPECT_FALSE(noWords[kAddressSlot].filled);
}
