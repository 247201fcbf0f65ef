#include "outside/ocr/ChinesePlaceNames.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

QStringList namesOf(const char* spaced)
{
    return QString::fromUtf8(spaced).split(u' ');
}

// Each province with its capital and the cities of a province's rank, which tell apart two provinces
// a misread is near ("广东省 广州 深圳", "山东省 济南 青岛").
const std::vector<QStringList>& provinces()
{
    static const std::vector<QStringList> rows = [] {
        std::vector<QStringList> out;
        for (const QString& row :
             QString::fromUtf8("河北省 石家庄|山西省 太原|辽宁省 沈阳 大连|吉林省 长春|黑龙江省 哈尔滨|江苏省 南京|浙江省 杭州 宁波|"
                               "安徽省 合肥|福建省 福州 厦门|江西省 南昌|山东省 济南 青岛|河南省 郑州|湖北省 武汉|湖南省 长沙|"
                               "广东省 广州 深圳|海南省 海口|四川省 成都|贵州省 贵阳|云南省 昆明|陕西省 西安|甘肃省 兰州|青海省 西宁|"
                               "台湾省 台北")
                 .split(u'|'))
            out.push_back(row.split(u' '));
        return out;
    }();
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

} // namespace

QString withKnownPlaceNames(const QString& address)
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
