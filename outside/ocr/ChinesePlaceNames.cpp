#include "outside/ocr/ChinesePlaceNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList namesOf(const char* spaced)
{
    return QString::fromUtf8(spaced).split(u' ');
}

const QStringList& provinces()
{
    static const QStringList names =
        namesOf("河北省 山西省 辽宁省 吉林省 黑龙江省 江苏省 浙江省 安徽省 福建省 江西省 山东省 河南省 湖北省 湖南省 广东省 海南省 四川省 "
                "贵州省 云南省 陕西省 甘肃省 青海省 台湾省 遼寧省 黑龍江省 江蘇省 山東省 廣東省 貴州省 雲南省 陝西省 甘肅省 臺灣省");
    return names;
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

} // namespace

QString withKnownPlaceNames(const QString& address)
{
    // A province or a Taiwanese county; a Taiwanese city only where the address is Taiwan's by its
    // characters (a mainland city "南京市" is a character off from "北京市").
    static const QRegularExpression firstPlace(QString::fromUtf8(R"(^\p{Han}{2,3}(?:省|縣|市))"));
    static const QRegularExpression taiwanese(QString::fromUtf8("[區號樓鄉鎮]"));
    if (const auto m = firstPlace.match(address); m.hasMatch()) {
        const QString read = m.captured();
        const bool taiwan = read.endsWith(u'縣') || (read.endsWith(u'市') && taiwanese.match(address).hasMatch());
        const QString name = read.endsWith(u'省') ? nearestName(read, provinces()) : taiwan ? nearestName(read, taiwanCities()) : QString();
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
