#include "outside/ocr/chinese/ChinesePlaceNames.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

QStringList namesOf(const char* spaced)
{
    return QString::fromUtf8(spaced).split(u' ');
}

// Rows of names parted by '|', the names of a row by blanks.
std::vector<QStringList> rowsOf(const char* text)
{
    std::vector<QStringList> out;
    for (const QString& row : QString::fromUtf8(text).split(u'|'))
        out.push_back(row.split(u' '));
    return out;
}

// Each province with its capital and the cities of a province's rank, which tell apart two provinces
// a misread is near ("广东省 广州 深圳", "山东省 济南 青岛").
const std::vector<QStringList>& provinces()
{
    static const std::vector<QStringList> rows =
        rowsOf("河北省 石家庄|山西省 太原|辽宁省 沈阳 大连|吉林省 长春|黑龙江省 哈尔滨|江苏省 南京|浙江省 杭州 宁波|"
               "安徽省 合肥|福建省 福州 厦门|江西省 南昌|山东省 济南 青岛|河南省 郑州|湖北省 武汉|湖南省 长沙|"
               "广东省 广州 深圳|海南省 海口|四川省 成都|贵州省 贵阳|云南省 昆明|陕西省 西安|甘肃省 兰州|青海省 西宁|"
               "台湾省 台北");
    return rows;
}

// Taiwan's cities and counties of the first tier; "縣" is Taiwan's alone among the places cards print.
const QStringList& taiwanCities()
{
    static const QStringList names = namesOf(
        "台北市 臺北市 新北市 桃園市 台中市 臺中市 台南市 臺南市 高雄市 基隆市 新竹市 嘉義市 新竹縣 苗栗縣 彰化縣 南投縣 雲林縣 嘉義縣 "
        "屏東縣 宜蘭縣 花蓮縣 台東縣 臺東縣 澎湖縣 金門縣 連江縣");
    return names;
}

const QStringList& hongKongRegions()
{
    static const QStringList names = namesOf("香港 九龍 新界 九龙");
    return names;
}

// Hong Kong's districts and the quarters its addresses name after the region, by region: a district
// a character off is told by its region ("新界蔡灣" is "荃灣", "香港蔡灣" is "柴灣").
const QStringList& hongKongDistricts(const QString& region)
{
    static const QStringList island =
        namesOf("中環 上環 西環 金鐘 灣仔 銅鑼灣 跑馬地 北角 鰂魚涌 太古 柴灣 筲箕灣 香港仔 鴨脷洲 薄扶林 半山");
    static const QStringList kowloon = namesOf(
        "尖沙咀 旺角 油麻地 佐敦 太子 深水埗 長沙灣 荔枝角 美孚 大角咀 九龍灣 觀塘 牛頭角 藍田 黃大仙 新蒲崗 九龍城 土瓜灣 紅磡 何文田");
    static const QStringList territories = namesOf("荃灣 葵涌 青衣 沙田 大圍 火炭 馬鞍山 大埔 上水 粉嶺 元朗 天水圍 屯門 將軍澳 西貢 東涌");
    return region == QString::fromUtf8("香港") ? island : region == QString::fromUtf8("新界") ? territories : kowloon;
}

// The districts of the mainland's largest cities by city, the former ones cards still print among them:
// a district a character off ("南京市建邮区") is told by its city.
const std::vector<QStringList>& cityDistricts()
{
    static const std::vector<QStringList> rows =
        rowsOf("北京 东城 西城 崇文 宣武 朝阳 海淀 丰台 石景山 门头沟 房山 通州 顺义 昌平 大兴 怀柔 平谷 密云 延庆|"
               "上海 黄浦 卢湾 徐汇 长宁 静安 普陀 闸北 虹口 杨浦 闵行 宝山 嘉定 浦东新 南汇 金山 松江 青浦 奉贤 崇明|"
               "天津 和平 河东 河西 南开 河北 红桥 东丽 西青 津南 北辰 武清 宝坻 滨海新 塘沽 汉沽 大港 宁河 静海 蓟州|"
               "重庆 渝中 江北 南岸 沙坪坝 九龙坡 大渡口 渝北 巴南 北碚 万州 涪陵 两江新|"
               "广州 越秀 东山 荔湾 芳村 海珠 天河 白云 黄埔 萝岗 番禺 花都 南沙 从化 增城|"
               "深圳 福田 罗湖 南山 盐田 宝安 龙岗 龙华 坪山 光明 大鹏新|"
               "杭州 上城 下城 江干 拱墅 西湖 滨江 萧山 余杭 临平 钱塘 富阳 临安|"
               "南京 玄武 白下 秦淮 建邺 鼓楼 下关 浦口 栖霞 雨花台 江宁 六合 溧水 高淳|"
               "武汉 江岸 江汉 硚口 汉阳 武昌 青山 洪山 东西湖 汉南 蔡甸 江夏 黄陂 新洲|"
               "成都 锦江 青羊 金牛 武侯 成华 高新 龙泉驿 青白江 新都 温江 双流 郫都 新津|"
               "苏州 姑苏 平江 沧浪 金阊 虎丘 吴中 相城 吴江|"
               "西安 新城 碑林 莲湖 雁塔 未央 灞桥 长安 临潼 阎良 高陵 鄠邑|"
               "济南 历下 市中 槐荫 天桥 历城 长清 章丘 济阳 莱芜 钢城|"
               "沈阳 和平 沈河 大东 皇姑 铁西 苏家屯 浑南 沈北新 于洪 辽中|"
               "长沙 芙蓉 天心 岳麓 开福 雨花 望城|"
               "郑州 中原 二七 金水 上街 惠济|"
               "青岛 市南 市北 李沧 崂山 黄岛 城阳 即墨|"
               "厦门 思明 湖里 集美 海沧 同安 翔安|"
               "福州 鼓楼 台江 仓山 晋安 马尾 长乐|"
               // Taiwan's municipalities and Keelung, their districts of two characters or more.
               "台北 中正 大同 中山 松山 大安 萬華 信義 士林 北投 內湖 南港 文山|"
               "新北 板橋 三重 中和 永和 新莊 新店 樹林 鶯歌 三峽 淡水 汐止 瑞芳 土城 蘆洲 五股 泰山 林口 深坑 石碇 坪林 三芝 石門 "
               "八里 平溪 雙溪 貢寮 金山 萬里 烏來|"
               "桃園 桃園 中壢 大溪 楊梅 蘆竹 大園 龜山 八德 龍潭 平鎮 新屋 觀音 復興|"
               "台中 西屯 南屯 北屯 豐原 東勢 大甲 清水 沙鹿 梧棲 后里 神岡 潭子 大雅 新社 石岡 外埔 大安 烏日 大肚 龍井 霧峰 太平 "
               "大里 和平|"
               "台南 安南 安平 中西 新營 鹽水 白河 柳營 後壁 東山 麻豆 下營 六甲 官田 大內 佳里 學甲 西港 七股 將軍 北門 新化 善化 "
               "新市 安定 山上 玉井 楠西 南化 左鎮 仁德 歸仁 關廟 龍崎 永康|"
               "高雄 新興 前金 苓雅 鹽埕 鼓山 旗津 前鎮 三民 楠梓 小港 左營 仁武 大社 岡山 路竹 阿蓮 田寮 燕巢 橋頭 梓官 彌陀 永安 "
               "湖內 鳳山 大寮 林園 鳥松 大樹 旗山 美濃 六龜 內門 杉林 甲仙 桃源 那瑪夏 茂林 茄萣|"
               "基隆 中正 七堵 暖暖 仁愛 中山 安樂 信義");
    return rows;
}

// A character off, the kind of place kept: "花蓮市" is the county's seat, no misread "花蓮縣".
bool oneCharacterOff(const QString& read, const QString& known)
{
    static const QString kinds = QString::fromUtf8("省市縣");
    if (read.size() != known.size() || read == known || (kinds.contains(known.back()) && read.back() != known.back()))
        return false;
    qsizetype differ = 0;
    for (qsizetype i = 0; i < read.size(); ++i)
        differ += read[i] != known[i];
    return differ == 1;
}

// The one known name `read` is a character off from, or nothing where none or several are.
QString nearestName(const QString& read, const QStringList& known)
{
    QString found;
    for (const QString& name : known) {
        if (name == read)
            return {};
        if (oneCharacterOff(read, name)) {
            if (!found.isEmpty() && found != name)
                return {};
            found = name;
        }
    }
    return found;
}

// The known name the start of `text` is, or is a character off from, as {read length, name}.
std::pair<qsizetype, QString> knownStart(const QString& text, const QStringList& known)
{
    std::pair<qsizetype, QString> found;
    for (qsizetype length : {2, 3}) {
        const QString read = text.left(length);
        if (known.contains(read))
            return {length, read};
        if (const QString name = nearestName(read, known); !name.isEmpty()) {
            if (!found.second.isEmpty())
                return {};
            found = {length, name};
        }
    }
    return found;
}

// The province an address begins with where the engine read one of its characters as another or lost
// its first ("陕酉省", "东省深圳市"): the one province so near, or of several the one whose city follows.
QString provinceOf(const QString& read, const QString& rest)
{
    std::vector<const QStringList*> near;
    for (const QStringList& row : provinces()) {
        const QString& name = row.front();
        if (name == read)
            return {};
        if (oneCharacterOff(read, name) || (read.size() >= 2 && name.size() > read.size() && name.endsWith(read)))
            near.push_back(&row);
    }
    if (near.size() > 1)
        std::erase_if(near, [&rest](const QStringList* row) {
            return std::none_of(row->begin() + 1, row->end(), [&rest](const QString& city) { return rest.startsWith(city); });
        });
    return near.size() == 1 ? near.front()->front() : QString();
}

// The address with the district after a large city spelled as its city has it; blanks the engine
// read inside the district ("阅 行区") go with the misread.
QString withKnownDistrict(const QString& address)
{
    static const QRegularExpression cityAndDistrict(
        QString::fromUtf8(R"(^(?:\p{Han}{1,5}?(?:省|自治区))?\s*(\p{Han}{2})市\s*((?:\p{Han}\s*){2,3}?)(?:区|區))"));
    const auto m = cityAndDistrict.match(address);
    if (!m.hasMatch())
        return address;
    const QString district = QString(m.captured(2)).remove(u' ');
    // Taiwan writes its cities with 臺 or 台 alike.
    const QString cityRead = QString(m.captured(1)).replace(u'臺', u'台');
    const auto row =
        std::find_if(cityDistricts().begin(), cityDistricts().end(), [&cityRead](const QStringList& r) { return r.front() == cityRead; });
    if (row == cityDistricts().end()) {
        // A city a character off ("苏川市姑苏区") is told by the district of its own that follows.
        QString city;
        for (const QStringList& r : cityDistricts()) {
            if (oneCharacterOff(cityRead, r.front()) && r.mid(1).contains(district)) {
                if (!city.isEmpty())
                    return address;
                city = r.front();
            }
        }
        return city.isEmpty() ? address : address.left(m.capturedStart(1)) + city + address.mid(m.capturedEnd(1));
    }
    const QString name = nearestName(district, row->mid(1));
    return name.isEmpty() ? address : address.left(m.capturedStart(2)) + name + address.mid(m.capturedEnd(2));
}

// The address with its province, its Taiwanese city or county, or its Hong Kong region and district
// spelled right.
QString withKnownFirstPlace(const QString& address)
{
    // A province or a Taiwanese county; a Taiwanese city only where the address is Taiwan's by its
    // characters (a mainland city "南京市" is a character off from "北京市").
    static const QRegularExpression firstPlace(QString::fromUtf8(R"(^\p{Han}{1,3}省|^\p{Han}{2,3}(?:縣|市))"));
    static const QRegularExpression taiwanese(QString::fromUtf8("[區號樓鄉鎮]"));
    if (const auto m = firstPlace.match(address); m.hasMatch()) {
        const QString read = m.captured();
        const bool taiwan = read.endsWith(u'縣') || (read.endsWith(u'市') && taiwanese.match(address).hasMatch());
        const QString name = read.endsWith(u'省') ? provinceOf(read, address.mid(read.size()))
            : taiwan                              ? nearestName(read, taiwanCities())
                                                  : QString();
        return name.isEmpty() ? address : name + address.mid(read.size());
    }
    // Hong Kong, by its characters: the region, then the district ("香山路…" is a mainland road's).
    static const QRegularExpression hongKong(QString::fromUtf8("[號樓]"));
    if (!hongKong.match(address).hasMatch())
        return address;
    const auto [regionLength, region] = knownStart(address, hongKongRegions());
    if (region.isEmpty() || regionLength != 2)
        return address;
    const QString rest = address.mid(regionLength);
    const auto [districtLength, district] = knownStart(rest, hongKongDistricts(region));
    return region + (district.isEmpty() ? rest : district + rest.mid(districtLength));
}

// The first digit of Taiwan's postal codes by the city or county it belongs to: the post's regions
// run from Taipei (1) round the island to the east coast (9).
const std::vector<QStringList>& taiwanPostalRegions()
{
    static const std::vector<QStringList> rows = rowsOf("1 台北 臺北|2 基隆 新北 宜蘭 連江|3 新竹 桃園 苗栗|4 台中 臺中|5 彰化 南投|"
                                                        "6 雲林 嘉義|7 台南 臺南|8 高雄 澎湖 金門|9 屏東 台東 臺東 花蓮");
    return rows;
}

} // namespace

QString withPostalRegionOfPlace(const QString& code, const QString& address)
{
    static const QRegularExpression taiwanCode(QStringLiteral(R"(^[0-9]{3}(?:[0-9]{2,3})?$)"));
    static const QRegularExpression place(QString::fromUtf8(R"(^[0-9\s]*(\p{Han}{2})(?:市|縣))"));
    const auto m = place.match(address);
    if (!taiwanCode.match(code).hasMatch() || !m.hasMatch())
        return code;
    const auto row = std::find_if(taiwanPostalRegions().begin(), taiwanPostalRegions().end(),
                                  [&m](const QStringList& r) { return r.mid(1).contains(m.captured(1)); });
    return row == taiwanPostalRegions().end() ? code : row->front() + code.mid(1);
}

QString withKnownPlaceNames(const QString& address)
{
    return withKnownDistrict(withKnownFirstPlace(address));
}
