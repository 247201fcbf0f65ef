#include "outside/ocr/chinese/ChinesePlaceNames.h"

#include <gtest/gtest.h>

// The first place of an address, and a large city's district, a character off is put right where one
// known place alone is so near; a place of another kind or a name several are near stays as read.
TEST(ChinesePlaceNames, FirstPlaceACharacterOff)
{
    const struct {
        const char16_t* read;
        const char16_t* address;
    } cases[] = {
        {u"革隆市仁愛區忠一路146號", u"基隆市仁愛區忠一路146號"},
        {u"守蘭縣羅東鎮公正路119號14樓之8", u"宜蘭縣羅東鎮公正路119號14樓之8"},
        {u"陕酉省西安市雁塔区高新路125号", u"陕西省西安市雁塔区高新路125号"},
        {u"新用沙四沙田正街285號", u"新界沙田沙田正街285號"},
        {u"新界蔡灣楊屋道202號", u"新界荃灣楊屋道202號"},
        {u"香港蔡灣道12號", u"香港柴灣道12號"},
        {u"高州市人民路12号", u"高州市人民路12号"}, // a mainland city near 高雄市
        {u"花蓮市中山路12號", u"花蓮市中山路12號"}, // the county's seat
        {u"竹北市光明六路1號", u"竹北市光明六路1號"}, // near both 台北市 and 新北市
        {u"阮西省西安市雁塔区", u"陕西省西安市雁塔区"}, // near both 山西省 and 陕西省, the city tells
        {u"东省深圳市南山区", u"广东省深圳市南山区"}, // its first character lost
        {u"东省南山区", u"东省南山区"}, // 广东省 or 山东省
        {u"香山路88号", u"香山路88号"}, // a mainland road
        {u"南京市建邮区江东中路316号", u"南京市建邺区江东中路316号"},
        {u"江苏省南京市建业区江东中路", u"江苏省南京市建邺区江东中路"},
        {u"上海市阅 行区莘庄路784号", u"上海市闵行区莘庄路784号"}, // a blank read inside the district
        {u"杭州市下城区体育场路", u"杭州市下城区体育场路"}, // a former district a character off 上城
        {u"武汉市洪出区珞喻路", u"武汉市洪山区珞喻路"},
        {u"苏川市姑苏区干将西路69号", u"苏州市姑苏区干将西路69号"}, // the city told by its district
        {u"江苏省苏川市吴中区", u"江苏省苏州市吴中区"},
        {u"南宁市青秀区民族大道", u"南宁市青秀区民族大道"}, // a city a character off 南京 whose district is not 南京's
        {u"桃園市中靂區中正路145號11樓之3", u"桃園市中壢區中正路145號11樓之3"}, // a Taiwanese municipality's district
        {u"臺北市信議區信義路五段", u"臺北市信義區信義路五段"}, // its city written with 臺 as with 台
        {u"台中市西屯區台灣大道三段", u"台中市西屯區台灣大道三段"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withKnownPlaceNames(QString::fromUtf16(c.read)).toStdString(), QString::fromUtf16(c.address).toStdString());
}
