#include "outside/ocr/fields/ScriptCardFields.h"

#include "outside/ocr/cyrillic/CyrillicAddressLines.h"
#include "outside/ocr/cyrillic/CyrillicLatinTwins.h"
#include "outside/ocr/cyrillic/CyrillicRoleLines.h"
#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/korean/KoreanAddressLines.h"
#include "outside/ocr/korean/KoreanCardFields.h"
#include "outside/ocr/latin/LatinAddressLines.h"
#include "outside/ocr/names/JobTitleWords.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The legal forms of Russian companies, set before the name, that every rule knows, and those of
// `others` a rule's lines may hold besides.
QString russianLegalForms(const char* others)
{
    return QString::fromUtf8("ООО|ОАО|ЗАО|ПАО|АО|") + QString::fromUtf8(others);
}

} // namespace

const QString& chineseSurnames()
{
    static const QString names = QString::fromUtf8(
        "王李张張刘劉陈陳杨楊黄黃赵趙吴吳周徐孙孫马馬朱胡郭何高林罗羅郑鄭梁谢謝宋唐许許韩韓冯馮邓鄧曹彭曾肖萧蕭田董袁潘于蒋蔣"
        "蔡余杜叶葉程苏蘇魏吕呂丁任沈姚卢盧姜崔钟鍾谭譚陆陸汪范金石廖贾賈夏韦韋付方白邹鄒孟熊秦邱江尹薛闫閻段雷侯龙龍史陶黎"
        "贺賀顾顧毛郝龚龔邵万萬钱錢严嚴覃武戴莫孔向汤湯常温溫康施文牛樊葛邢安齐齊易乔喬伍庞龐颜顏倪庄莊聂聶章鲁魯岳翟殷詹申"
        "欧歐耿关關兰蘭焦俞左柳甘祝包宁寧尚符舒阮柯纪紀梅童凌毕畢单單季裴霍涂成苗谷盛曲翁冉骆駱蓝藍路游辛靳管柴蒙鲍鮑华華"
        "喻祁蒲房滕屈饶饒解牟艾尤阳陽时時穆农農司卓古吉缪繆简簡车車连連芦蘆麦麥褚娄婁窦竇戚岑景党黨宫宮费費卜冷晏席卫衛"
        "米柏宗瞿桂全佟应應臧闵閔苟邬鄔边邊卞姬师師和仇栾欒隋商刁沙荣榮巫寇桑郎甄丛叢仲虞敖巩鞏明佘池查麻苑迟遲邝鄺官封"
        "谈談匡鞠惠荆荊乐樂冀郁胥南班储儲原栗燕楚鄢劳勞谌諶奚皮粟冼蔺藺盘盤满滿闻聞位厉厲伊仝郜海阚闞花权權帅帥屠豆朴盖"
        "蓋练練廉禹井祖漆巴支卿狄平计計索宣晋晉相初云雲容敬来來扈晁芮都普阙闕浦戈伏鹿薄雍辜羊乌烏母裘亓修邰赫杭况況宿"
        "鲜鮮印逯隆茹诸諸战戰慕危玉银銀亢嵇公湛宾賓戎勾茅利於居揭干尉斯元束檀衣信展阴陰昝智幸奉植衡富尧堯");
    return names;
}

namespace {

const QStringList& compoundChineseSurnames()
{
    static const QStringList names = QString::fromUtf8(
                                         "欧阳 歐陽 司马 司馬 上官 诸葛 諸葛 东方 東方 皇甫 尉迟 尉遲 公孙 公孫 慕容 长孙 長孫 宇文 司徒 夏侯 "
                                         "轩辕 軒轅 令狐 独孤 獨孤 端木 西门 西門 南宫 南宮 澹台 澹臺 申屠 万俟")
                                         .split(u' ', Qt::SkipEmptyParts);
    return names;
}

// The Korean surnames of the census, the most frequent first.
const QStringList& koreanSurnames()
{
    static const QStringList names = QString::fromUtf8(
                                         "김 이 박 최 정 강 조 윤 장 임 한 오 서 신 권 황 안 송 류 유 전 홍 고 문 양 손 배 백 허 남 심 노 하 곽 성 "
                                         "차 주 우 구 민 진 나 지 엄 채 원 천 방 공 현 함 변 염 여 추 도 소 석 선 설 마 길 연 위 표 명 기 반 왕 금 "
                                         "옥 육 인 맹 제 모 탁 국 어 은 편 용 예 경 봉 사 부 가 복 태 목 형 피 두 감 호 견 라 빈 당 계 범 팽 승 간 좌 갈 음 빙 온 "
                                         "곡 판 초 뇌 요 후 제갈 남궁 황보 선우 독고 사공 "
                                         "서문 동방")
                                         .split(u' ', Qt::SkipEmptyParts);
    return names;
}

bool isHangul(QChar c)
{
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
}

// The text without marks a logo or a rule leaves at its ends.
QString trimmedOfMarks(const QString& text)
{
    // A comma ending a line goes on to the next line of the address.
    // "㈜" opening or ending a Korean company is its legal form.
    static const QRegularExpression ends(QStringLiteral(R"(^[^\p{L}\p{N}(（«"㈜]+|[^\p{L}\p{N})）»".,，、㈜]+$)"));
    // A logo before the script's text reads as a Latin letter or two: "O 金桥投资有限公司".
    static const QRegularExpression scrap(QStringLiteral(R"(^[A-Za-z]{1,2}\s+(?=[\x{3400}-\x{9FFF}\x{AC00}-\x{D7A3}\x{0400}-\x{04FF}(（]))"));
    // A rule beside a Korean name reads as a loose letter of Hangul: "탁태윤 ㅣ", "ㅣ 고범수".
    static const QRegularExpression jamo(QStringLiteral(R"(\s+[\x{3131}-\x{318E}]+$|^[\x{3131}-\x{318E}]+\s+)"));
    return QString(text).remove(ends).remove(scrap).remove(jamo).remove(ends).trimmed();
}

// The pieces of one row the engine read apart ("(06236) 서울특별시 강남구" and "테헤란로 144,
// 한솔빌딩 23층"), joined with a blank in the order they stand; pieces of about one height, the gap
// between them a few heights at most. Pieces of an address may differ more in height: a piece of
// small Cyrillic letters ("г.") stands at their height, lower than one with capitals or digits.
std::vector<RecognizedLine> joinedRowPieces(std::vector<RecognizedLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const RecognizedLine& a, const RecognizedLine& b) { return a.top < b.top; });
    static const QRegularExpression postalCode(QStringLiteral(R"((?:^|[^0-9])[0-9]{6}(?:$|[^0-9]))"));
    const auto ofAddress = [](const QString& t) { return isAddressOfScript(t) || postalCode.match(t).hasMatch(); };
    // A web address, a title, a department, a company, its wordmark in capitals or a number of the
    // column beside an address's row is no piece of it ("Генеральный директор" … "125009, г. Москва,",
    // "Ленинградский пр-т, д. 49" … "www.volga-logistik.ru", "«Северный Ветер»" … "© 191186, г. …",
    // "ул. Красная, д. 38" … "Тел: +7 863 952-86-96").
    static const QRegularExpression number(QStringLiteral(R"(\+?[0-9][0-9 ()\-]{6,}[0-9])"));
    static const QRegularExpression wordmark(QString::fromUtf8(R"(^[А-ЯЁ\-]{2,}(?:\s+[А-ЯЁ\-]{2,})*$)"));
    const auto ofAnotherColumn = [&ofAddress](const QString& t) {
        bool social = false;
        const QString text = trimmedOfMarks(t);
        return !ofAddress(t)
            && (!webAddressIn(t, &social).isEmpty() || namesAJobTitle(t) || namesADepartment(t) || isCompanyOfScript(text)
                || number.match(t).hasMatch() || wordmark.match(text).hasMatch());
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<RecognizedLine> pieces{lines[i]};
        RecognizedLine span = lines[i];
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const RecognizedLine& a = lines[i];
            const RecognizedLine& b = lines[j];
            const int h = std::max(1, std::min(a.bottom - a.top, b.bottom - b.top));
            const int heightApart = std::abs((a.bottom - a.top) - (b.bottom - b.top));
            const int centresApart = std::abs((a.top + a.bottom) - (b.top + b.bottom)) / 2;
            const bool address = ofAddress(a.text) || ofAddress(b.text);
            const bool sameRow = 2 * (std::min(a.bottom, b.bottom) - std::max(a.top, b.top)) > h
                && (heightApart * 3 < h || (address && 2 * centresApart < h));
            const bool after = b.left > span.right && b.left - span.right < 4 * h;
            const bool before = b.right < span.left && span.left - b.right < 4 * h;
            const bool between = std::none_of(pieces.begin(), pieces.end(), [&b](const RecognizedLine& p) {
                return b.left <= p.right && p.left <= b.right;
            }) && b.left > span.left && b.right < span.right;
            // A piece opening with the Korean address's label starts the address: what stands before
            // it on the row is the column beside it ("조성민" before "주소: 서울특별시 중구").
            static const QRegularExpression label(QStringLiteral(R"(^[^\p{L}\p{N}]*주소\s*[:：])"));
            const bool labelAfter = (after && label.match(b.text).hasMatch()) || (before && label.match(a.text).hasMatch());
            if (!sameRow || !(after || before || between) || a.text.contains(u'@') || b.text.contains(u'@')
                || (address && (ofAnotherColumn(a.text) || ofAnotherColumn(b.text))) || labelAfter)
                continue;
            pieces.push_back(b);
            span.left = std::min(span.left, b.left);
            span.right = std::max(span.right, b.right);
            lines.erase(lines.begin() + qsizetype(j));
            --j;
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const RecognizedLine& x, const RecognizedLine& y) { return x.left < y.left; });
        RecognizedLine row = pieces.front();
        for (size_t k = 1; k < pieces.size(); ++k)
            appendRowPiece(row, pieces[k]);
        lines[i] = row;
    }
    return lines;
}

// A line that goes on an address of the script: its building, floor, room or office.
bool continuesAddressOfScript(const QString& text)
{
    static const QRegularExpression building(QString::fromUtf8(
        "(?:大厦|大廈|中心|广场|廣場|大楼|大樓|楼|樓|层|層|室|座|빌딩|타워|센터|플라자|프라자|스퀘어|파크|밸리|회관|별관|본관|오피스텔|층|호|"
        "офис|оф\\.|этаж|корп\\.|стр\\.|кв\\.)"));
    // A Korean road or quarter and its number ("판교역로 102", "노형동 도령로 39", "보람동 150"), the
    // number the road's line wrapped before ("75, 한솔빌딩 2층"), or the floor alone at the end, its
    // "층" misread or lost ("대우트럼프월드 28증", "14", "145", "8S").
    static const QRegularExpression koreanRoad(QString::fromUtf8(
        R"((?:^|\s)[가-힣0-9]+(?:로|길|동|리|가)\s*[0-9]+(?:-[0-9]+)?(?=[,\s]|$)|^[0-9]{1,4}(?:-[0-9]+)?,\s*[가-힣]|)"
        R"((?:^|[가-힣]\s)[0-9]{1,2}\s*[층증충총중즘]$|^[0-9]{1,2}S?$|^[0-9]{2}[4589]$)"));
    return ((building.match(text).hasMatch() && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            || koreanRoad.match(text).hasMatch())
        && !text.contains(u'@');
}

// What a title or a department of the script ends in: a line ending so is no person's name.
bool endsAsTitleOrUnit(const QString& text)
{
    static const QRegularExpression ending(QString::fromUtf8(
        "(经理|經理|总监|總監|主管|主任|部长|部長|处长|處長|董事|总裁|總裁|助理|专员|專員|工程师|工程師|顾问|顧問|秘书|秘書|会计|會計|代表|"
        "院长|院長|所长|所長|教授|博士|律师|律師|医师|醫師|总|總|长|長|部|处|處|科|室|中心|组|組|课|課|厅|廳|局|"
        "사장|회장|이사|상무|전무|부장|차장|과장|대리|사원|주임|팀장|실장|소장|원장|연구원|교수|박사|변호사|회계사|세무사|의사|"
        "부|팀|과|실|소|센터|본부)$"));
    return ending.match(text).hasMatch();
}

} // namespace

const QString& latinLegalForms()
{
    static const QString forms = QStringLiteral(R"(Co\.|Ltd\.?|Inc\.?|Corp\.?|Corporation|Company|Limited|LLC)");
    return forms;
}

bool isScriptName(const QString& text)
{
    const QString name = withoutBlanks(text);
    if (name.size() < 2 || name.size() > 4 || endsAsTitleOrUnit(name) || isCompanyOfScript(name) || isAddressOfScript(name))
        return false;
    const bool han = std::all_of(name.begin(), name.end(), isHanCharacter);
    const bool hangul = std::all_of(name.begin(), name.end(), isHangul);
    return (han || hangul) && scriptSurnameLength(name) > 0 && scriptSurnameLength(name) < name.size();
}

namespace {

// A name in Latin letters as a card prints the reading of a Chinese or Korean name beside it:
// "Wang Xiaoming", "WANG Xiao Ming", "Chen Chih-Ming", "Kim Min-jun".
bool isRomanisedName(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[A-Z][A-Za-z]+(?:[-'][A-Za-z]+)?(?: [A-Z][A-Za-z]+(?:[-'][A-Za-z]+)?){1,2}$)"));
    static const QRegularExpression business(
        QStringLiteral(R"(\b(?:Co|Ltd|Inc|Corp|Company|Limited|Group|Trading|Technology|Electronics|Logistics|International|Bank)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return shape.match(text).hasMatch() && !business.match(text).hasMatch();
}

// A company's name in Latin letters beside the script's: its legal form, or its e-mail domain's words.
bool isLatinCompany(const QString& text, const QString& domain)
{
    static const QRegularExpression legal(QStringLiteral(R"(\b(?:)") + latinLegalForms() + QStringLiteral(R"(|Group|PLC)(?=\W|$))"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400; }))
        return false;
    QString letters;
    for (QChar c : text) {
        if (c.isLetter())
            letters += c.toLower();
    }
    return legal.match(text).hasMatch() || (domain.size() >= 4 && letters.size() >= 4 && domain.startsWith(letters.left(4)));
}

int height(const RecognizedLine& l)
{
    return l.bottom - l.top;
}

SlotFill slotOf(const QString& text, const RecognizedLine& box)
{
    return {text, box.left, box.top, box.right, box.bottom, true};
}

// The letters of an e-mail address's domain before its first dot ("huaxin" of "li@huaxin.com.cn"),
// else of the web address's host.
QString mailDomain(const ResultSlots& fields)
{
    const QString mail = fields[23].text;
    const qsizetype at = mail.indexOf(u'@');
    if (at >= 0)
        return mail.mid(at + 1).section(u'.', 0, 0).toLower().remove(u'-');
    static const QRegularExpression host(QStringLiteral(R"(^(?:https?://)?(?:www\.)?([A-Za-z0-9\-]+)\.)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = host.match(fields[27].text.trimmed());
    return m.hasMatch() ? m.captured(1).toLower().remove(u'-') : QString();
}

// A Russian text in the Latin letters its e-mail and web addresses spell it with: "Волков" gives
// "volkov", "Северный Ветер" "severnyyveter"; letters only, in lower case.
QString transliterated(const QString& text)
{
    static const QString cyrillic = QString::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    static const char* const latin[] = {"a", "b", "v", "g", "d", "e", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
                                        "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "sch", "", "y", "", "e", "yu", "ya"};
    QString out;
    for (QChar c : text.toLower()) {
        if (const qsizetype at = cyrillic.indexOf(c); at >= 0)
            out += QString::fromLatin1(latin[at]);
        else if (c.isLetter() && c.unicode() < 0x80)
            out += c;
    }
    return out;
}

// Whether two spellings in Latin letters share a run of `least` letters ("severnyyveter" and
// "severny-veter").
bool shareLetters(const QString& a, const QString& b, int least)
{
    if (a.size() < least || b.size() < least)
        return false;
    for (qsizetype i = 0; i + least <= a.size(); ++i) {
        if (b.contains(a.mid(i, least)))
            return true;
    }
    return false;
}

// Whether a word of a name is the one a part of the e-mail address's name spells: most of the
// shorter of the two in one run ("Рябинин" for "k.ryabinin", not "Металлоконструкций" for
// "konstantin", which share "kons" only).
bool spellsMailNamePart(const QString& word, const QString& mailName)
{
    static const QRegularExpression separators(QStringLiteral("[._\\-+0-9]"));
    const QString spelled = transliterated(word);
    for (const QString& part : mailName.split(separators, Qt::SkipEmptyParts)) {
        const qsizetype shorter = std::min(spelled.size(), part.size());
        const int least = std::max(4, int((shorter * 7 + 9) / 10));
        if (shorter >= 4 && shareLetters(spelled, part, least))
            return true;
    }
    return false;
}

// A Russian person's name: two or three capitalised Cyrillic words (given name, patronymic, family
// name in either order), or the same in capitals.
bool isRussianName(const QString& text)
{
    static const QRegularExpression shape(QString::fromUtf8(R"(^(?:[А-ЯЁ][а-яё]+|[А-ЯЁ]{2,})(?:-[А-ЯЁа-яё]+)?(?:\s+(?:[А-ЯЁ][а-яё]+|[А-ЯЁ]{2,})(?:-[А-ЯЁа-яё]+)?){1,2}$)"));
    return shape.match(text).hasMatch() && !isCompanyOfScript(text) && !isAddressOfScript(text);
}

// Many Cyrillic small letters (и, к, н, т, в, л, м) are small capitals in shape, and the engine
// reads some of a word's as capitals: "ДмитРИЙ", "БогдАНнов". A word that starts with a capital and
// has small letters after it is spelled in small letters after its first; a word in capitals stays.
// A capital the engine set apart from its small letters by the overhang of its bar ("Г ончаров",
// "Т ихонова") joins them again: no word is that capital alone, as "В", "С" or "К" are.
QString withCyrillicNameCase(const QString& text)
{
    static const QRegularExpression mixed(QString::fromUtf8(R"((?<![\p{L}])([А-ЯЁ])((?=[А-ЯЁа-яё]*[а-яё])(?=[А-ЯЁа-яё]*[А-ЯЁ])[А-ЯЁа-яё]+))"));
    static const QRegularExpression capitalApart(QString::fromUtf8(R"((?<![\p{L}\p{N}.])([БГДЁЖЗЙЛМНПРТФХЦЧШЩЭЮ])\s(?=[а-яё]{2,}))"));
    QString out = QString(text).replace(capitalApart, QStringLiteral("\\1"));
    for (auto it = mixed.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        out.replace(m.capturedStart(2), m.capturedLength(2), m.captured(2).toLower());
    }
    return out;
}

// Whether a line spells the company's name without its legal form and quotes: the wordmark
// "СЕВЕРНЫЙ ВЕТЕР" of "ООО «Северный Ветер»".
bool namesTheCompany(const QString& text, const QString& company)
{
    static const QRegularExpression legalForm(QStringLiteral(R"(^\s*(?:%1)\s+)").arg(russianLegalForms("НАО|ИП|000")));
    const auto letters = [](const QString& t) {
        QString out;
        for (QChar c : t) {
            if (c.isLetterOrNumber())
                out += c.toLower();
        }
        return out;
    };
    const QString named = letters(QString(company).remove(legalForm));
    return named.size() >= 4 && letters(text) == named;
}

// The e-mail address with the letters of the card's name where the engine read its l as an i or a
// one ("v.paviov@" beside "Павлов"): a part of the mail name that spells a word of the name but for
// those thin letters is spelled as the word.
QString mailWithNameLetters(const QString& mail, const QString& name)
{
    const qsizetype at = mail.indexOf(u'@');
    static const QRegularExpression part(QStringLiteral("[a-z1]+"));
    const auto thin = [](QChar c) { return c == u'i' || c == u'l' || c == u'1'; };
    QString local = mail.left(at);
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        const QString spelled = transliterated(word);
        for (auto it = part.globalMatch(local); it.hasNext() && at > 0;) {
            const auto m = it.next();
            const QString read = m.captured();
            bool onlyThin = read.size() == spelled.size() && read != spelled;
            for (qsizetype i = 0; onlyThin && i < read.size(); ++i)
                onlyThin = read[i] == spelled[i] || (thin(read[i]) && thin(spelled[i]));
            if (onlyThin)
                local.replace(m.capturedStart(), m.capturedLength(), spelled);
        }
    }
    return at > 0 ? local + mail.mid(at) : mail;
}

// A line of a name the engine read in two pieces of its row that overlap by the end of a word
// ("Комаров Григорий" and "ий Викторович"): one line, the overlap once.
std::vector<RecognizedLine> withOverlappingPiecesJoined(std::vector<RecognizedLine> lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            RecognizedLine& a = lines[i];
            const RecognizedLine& b = lines[j];
            const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
            const QString last = a.text.trimmed().section(u' ', -1), first = b.text.trimmed().section(u' ', 0, 0);
            const QString rest = b.text.trimmed().section(u' ', 1);
            if (i == j || 2 * overlap <= std::min(height(a), height(b)) || b.left <= a.left || b.left > a.right || b.right <= a.right
                || first.size() >= last.size() || !last.endsWith(first) || rest.isEmpty())
                continue;
            a.text = a.text.trimmed() + u' ' + rest;
            a.right = b.right;
            lines.erase(lines.begin() + qsizetype(j));
            i = size_t(-1);
            break;
        }
    }
    return lines;
}

// A name the engine read in two pieces of its row, set apart by its letter-spacing or a wide blank
// ("Мария" and "Степанова"): one line where the two make a name's shape, in type of one height.
std::vector<RecognizedLine> withNameRowPiecesJoined(std::vector<RecognizedLine> lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            RecognizedLine& a = lines[i];
            const RecognizedLine& b = lines[j];
            const int h = std::max(1, std::min(height(a), height(b)));
            const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            const QString joined = trimmedOfMarks(a.text) + u' ' + trimmedOfMarks(b.text);
            if (i == j || 2 * overlap <= h || 4 * std::abs(height(a) - height(b)) > h || b.left <= a.right || b.left - a.right > h
                || !isRussianName(joined))
                continue;
            a.text = joined;
            a.right = b.right;
            a.top = std::min(a.top, b.top);
            a.bottom = std::max(a.bottom, b.bottom);
            lines.erase(lines.begin() + qsizetype(j));
            i = size_t(-1);
            break;
        }
    }
    return lines;
}

// A name's capital the engine read as a line of its own before the rest of its word ("А" and
// "нгелина Борисовна Баранова"), in a Latin letter where the two alphabets draw it alike: one line.
std::vector<RecognizedLine> withSplitCapitalsJoined(std::vector<RecognizedLine> lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        QString capital = lines[i].text.trimmed();
        if (capital.size() != 1 || !capital.front().isUpper())
            continue;
        capital = cyrillicTwinOf(capital.front());
        if (capital.front().script() != QChar::Script_Cyrillic)
            continue;
        for (size_t j = 0; j < lines.size(); ++j) {
            RecognizedLine& rest = lines[j];
            const QString text = rest.text.trimmed();
            const int overlap = std::min(lines[i].bottom, rest.bottom) - std::max(lines[i].top, rest.top);
            if (j == i || text.isEmpty() || !text.front().isLower() || text.front().script() != QChar::Script_Cyrillic
                || 2 * overlap <= height(lines[i]) || rest.left < lines[i].right || rest.left - lines[i].right > height(lines[i]) / 2)
                continue;
            rest.text = capital + text;
            rest.left = lines[i].left;
            rest.top = std::min(rest.top, lines[i].top);
            lines.erase(lines.begin() + qsizetype(i));
            --i;
            break;
        }
    }
    return lines;
}

// A Russian company set word under word in a column of its own ("ПАО" / "«Полярная" / "Звезда»"):
// the legal form alone, or a name whose quote stays open, with the short lines stacked under it
// in its column, as one line.
std::vector<RecognizedLine> withStackedCompanyJoined(std::vector<RecognizedLine> lines)
{
    static const QRegularExpression opens(QString::fromUtf8(R"(^(?:%1)$|^(?:(?:%1)\s+)?«[^»]*$)").arg(russianLegalForms("НПО|000")));
    static const QRegularExpression words(QString::fromUtf8(R"(^«?[А-ЯЁ][А-ЯЁа-яё\-]+(?:\s+[А-ЯЁа-яё][А-ЯЁа-яё\-]+)?»?$)"));
    std::stable_sort(lines.begin(), lines.end(), [](const RecognizedLine& a, const RecognizedLine& b) { return a.top < b.top; });
    for (size_t i = 0; i < lines.size(); ++i) {
        RecognizedLine& head = lines[i];
        if (!opens.match(trimmedOfMarks(head.text)).hasMatch())
            continue;
        // Lines under the head come after it, so that erasing them keeps it where it is.
        int stackedLines = 0;
        for (size_t j = i + 1; j < lines.size() && stackedLines < 3; ++j) {
            const RecognizedLine& next = lines[j];
            const QString text = trimmedOfMarks(next.text);
            const bool under = next.top > head.top && next.top - head.bottom < height(next) && next.left < head.right && next.right > head.left;
            if (!under || !words.match(text).hasMatch())
                continue;
            head.text = trimmedOfMarks(head.text) + u' ' + text;
            head.left = std::min(head.left, next.left);
            head.right = std::max(head.right, next.right);
            head.bottom = next.bottom;
            const bool closed = text.endsWith(u'»');
            lines.erase(lines.begin() + qsizetype(j));
            ++stackedLines;
            if (closed)
                break;
            j = i;
        }
    }
    return lines;
}

// A Russian company's line as printed: its legal form in Cyrillic letters where the engine read
// it in Latin ones or digits of their shape ("000 «Сибирь Энерго»", "AO «ИнфоКом»", "3AO", the П of
// "NAO"), without what a logo before it left ("п 000 «Кедр Консалтинг»", "Ф ГОРОДСКИЕ РЕШЕНИЯ", "А
// «Альфа-Интеграция»"), its quotes closed up round the name ("« Северо-Западная …", "Системы »").
QString russianCompanyAsPrinted(const QString& text)
{
    static const QRegularExpression form(QString::fromUtf8(R"(^(?:\S{1,2}\s+)?([0-9A-Za-zА-ЯЁ]{2,3})(?=\s*«|\s+\p{Lu}))"));
    static const QRegularExpression known(QString::fromUtf8(R"(^(?:%1)$)").arg(russianLegalForms("ИП|НПО|НАО")));
    static const QRegularExpression scrapBeforeWordmark(QString::fromUtf8(R"(^\S\s+(?=[А-ЯЁ][А-ЯЁ\-]+(?:\s+[А-ЯЁ\-]{2,})*$|«[^»]+»$))"));
    static const QRegularExpression blankInQuotes(QString::fromUtf8(R"((?<=«)\s+|\s+(?=»))"));
    QString out = text;
    if (const auto m = form.match(out); m.hasMatch()) {
        QString cyrillic;
        for (QChar c : m.captured(1))
            cyrillic += c == u'0' ? QChar(0x041E) : c == u'3' ? QChar(0x0417) : c == u'N' ? QChar(0x041F) : cyrillicTwinOf(c).toUpper();
        if (known.match(cyrillic).hasMatch())
            out = cyrillic + out.mid(m.capturedEnd(1));
    }
    return out.remove(scrapBeforeWordmark).remove(blankInQuotes);
}

// Russian companies and names the general rules took one for the other: the company is the line
// with a legal form, else the line its web or e-mail domain spells; the name the line of a name's
// shape the e-mail address spells, else the other line of a name's shape.
void fillRussianCompanyAndName(ResultSlots& fields, const std::vector<RecognizedLine>& lines, const QString& domain,
                               const RecognizedLine* company)
{
    const QString mailName = fields[23].text.section(u'@', 0, 0).toLower();
    if (!company) {
        for (const RecognizedLine& line : lines) {
            const QString text = trimmedOfMarks(line.text);
            bool social = false;
            if (!text.contains(u'@') && webAddressIn(text, &social).isEmpty() && !isAddressOfScript(text) && shareLetters(transliterated(text), domain, 5)
                && !shareLetters(transliterated(text), mailName, 5) && (!company || height(line) > height(*company)))
                company = &line;
        }
        if (company)
            fields[kCompanySlot] = slotOf(trimmedOfMarks(company->text), *company);
    }
    const RecognizedLine* name = nullptr;
    const QString& companyText = fields[kCompanySlot].text;
    const bool nameIsCompanys =
        withoutBlanks(fields[kNameSlot].text) == withoutBlanks(companyText) || namesTheCompany(fields[kNameSlot].text, companyText);
    for (const RecognizedLine& line : lines) {
        const QString text = withCyrillicNameCase(trimmedOfMarks(line.text));
        if (&line == company || !isRussianName(text) || namesTheCompany(text, companyText))
            continue;
        const QStringList words = text.split(u' ');
        const bool spelled =
            std::any_of(words.begin(), words.end(), [&mailName](const QString& w) { return spellsMailNamePart(w, mailName); });
        if (spelled || (!name && nameIsCompanys))
            name = &line;
        if (spelled)
            break;
    }
    if (name)
        fields[kNameSlot] = slotOf(withCyrillicNameCase(trimmedOfMarks(name->text)), *name);
    else if (nameIsCompanys)
        fields[kNameSlot] = {};
    else
        fields[kNameSlot].text = withCyrillicNameCase(fields[kNameSlot].text);
}

} // namespace

bool isCompanyOfScript(const QString& text)
{
    static const QRegularExpression company(
        // A road named after a university or a hospital ("大學路", "医院街") is none.
        QString::fromUtf8("公司|集团|集團|事务所|事務所|(?:研究院|银行|銀行|大学|大學|学院|學院|医院|醫院)(?![路街道巷])|工作室|商行|"
                          // A firm, a trading house or an agency ("合興企業", "福興茶行", "遠航旅行社"): no person's name of
                          // two or three characters ends so.
                          "\\p{Han}{2,}(?:企業|企业)$|\\p{Han}{3,}(?:行|社)$|"
                          "주식회사|㈜|\\(주\\)|（주）|^주\\)(?=[가-힣])|유한회사|\\(유\\)|그룹|은행|대학교|병원|연구소|재단|협회|"
                          "(?:^|[^\\p{L}])(?:%1)(?=$|[^\\p{L}])|«[^»]+»|"
                          // "000 Полярная Звезда": ООО read as zeros before the name.
                          "(?:^|\\s)[0OО]{3}(?=\\s+[А-ЯЁ][а-яё])")
            .arg(russianLegalForms("ИП|НПО|ГК|ФГУП|АНО")));
    // A building named after a bank or a group is no company where its floor or room follows
    // ("招商银行大厦2003室").
    static const QRegularExpression premises(QString::fromUtf8(R"([0-9０-９]\s*(?:号|號|楼|樓|层|層|室))"));
    return company.match(text).hasMatch() && !premises.match(text).hasMatch();
}

int scriptSurnameLength(const QString& name)
{
    if (name.size() < 2)
        return 0;
    if (isHangul(name.front())) {
        const QString two = name.left(2);
        if (name.size() >= 4 && koreanSurnames().contains(two))
            return 2;
        return koreanSurnames().contains(name.left(1)) ? 1 : 0;
    }
    if (name.size() >= 3 && compoundChineseSurnames().contains(name.left(2)))
        return 2;
    return chineseSurnames().contains(name.front()) ? 1 : 0;
}

void appendRowPiece(RecognizedLine& row, const RecognizedLine& piece)
{
    // Pieces whose boxes overlap may both hold the character on their seam ("…股份有限公" and "公司"):
    // no two characters of the script share ink, so it is put once, in the word it belongs to.
    const QString text = piece.text.trimmed();
    const QString before = row.text.trimmed();
    const bool seam = row.left < piece.left && piece.left < row.right && row.right < piece.right && !text.isEmpty() && !before.isEmpty()
        && text.front() == before.back() && text.front().unicode() >= 0x3000;
    row.text = seam ? before + text.mid(1) : row.text + u' ' + piece.text;
    row.right = piece.right;
    row.top = std::min(row.top, piece.top);
    row.bottom = std::max(row.bottom, piece.bottom);
    row.confidence = std::min(row.confidence, piece.confidence);
}

bool isAddressOfScript(const QString& text)
{
    static const QRegularExpression chinese(QString::fromUtf8(
        "^(?:地址[:：]?\\s*)?.{0,12}(?:省|市|区|區|县|縣|镇|鎮|乡|鄉).*(?:路|街|道|巷|弄|号|號|大厦|大廈|楼|樓|室|层|層|段)|"
        ".{2,}(?:路|街|道)[0-9０-９一二三四五六七八九十]+(?:号|號|段)"));
    static const QRegularExpression korean(QString::fromUtf8(
        "특별시|광역시|특별자치시|특별자치도|[가-힣]+도\\s+[가-힣]+(?:시|군)|[가-힣]+(?:시|군|구)\\s+[가-힣0-9]+(?:로|길|대로)(?:\\s|$)|"
        // A province alone on its line, or a town or district before the road and its number.
        "(?:경기|강원|충청북|충청남|전라북|전라남|경상북|경상남|충북|충남|전북|전남|경북|경남)도(?:\\s|$)|"
        "[가-힣]+(?:시|군|구)\\s.*[가-힣0-9]+(?:로|길)\\s*[0-9]+"));
    static const QRegularExpression russian(QString::fromUtf8(
        "(?:^|[\\s,])(?:ул\\.|улица|пр\\.|пр-т|проспект|пер\\.|переулок|ш\\.|шоссе|наб\\.|набережная|б-р|бульвар|пл\\.|площадь|"
        "г\\.|обл\\.|область|р-н)(?=[\\s,]|[0-9]|$)|"
        // A house's, building's, office's or flat's mark is one only before its number: "Проектный
        // офис" is a department, "Торговый дом" a company.
        "(?:^|[\\s,])(?:д\\.|дом|корп\\.|стр\\.|офис|оф\\.|кв\\.)\\s*(?=[0-9])|(?:^|[\\s,])[0-9]{6},?\\s+\\p{Lu}\\p{Ll}+|"
        "\\p{Lu}\\p{Ll}+,\\s*[0-9]{6}$"));
    return chinese.match(text).hasMatch() || korean.match(text).hasMatch() || russian.match(text).hasMatch();
}

namespace {

void fillFieldsOfScriptShapes(ResultSlots& fields, const std::vector<RecognizedLine>& lines, int language)
{
    const bool russian = language == kLanguageRussian;
    const QString domain = mailDomain(fields);
    const std::vector<RecognizedLine> rows = joinedRowPieces(lines);
    // The address: its lines in reading order, labels and postal codes taken out.
    // "소:" is "주소:" with its first syllable lost.
    static const QRegularExpression label(QString::fromUtf8(R"(^(?:地址|住址|주?소\s*[:：]|주소|Адрес)\s*[:：]?\s*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chinesePostal(QString::fromUtf8(R"((?:邮编|郵編|郵遞區號|우편번호|\(우\)|우\))[^\p{L}\p{N}]{0,4}([0-9]{3,6}))"));
    // A Korean address starts with its postal code in brackets: "(06236) 서울특별시 …".
    static const QRegularExpression koreanPostal(QStringLiteral(R"(^[(（]([0-9]{5})[)）])"));
    static const QRegularExpression sixDigits(QStringLiteral(R"((?:^|[^0-9])([0-9]{6})(?:$|[^0-9]))"));
    SlotFill address;
    QString postal;
    const RecognizedLine* postalBox = nullptr;
    const RecognizedLine* lastAddress = nullptr;
    for (const RecognizedLine& line : rows) {
        QString text = russian ? withCyrillicAddressMarks(trimmedOfMarks(line.text)) : trimmedOfMarks(line.text);
        if (const auto m = chinesePostal.match(text); m.hasMatch()) {
            postal = m.captured(1);
            postalBox = &line;
            text = (text.left(m.capturedStart()) + u' ' + text.mid(m.capturedEnd())).trimmed();
        }
        text.remove(label);
        // An e-mail address of another column read onto the address's row: the address is the row's
        // words before it ("344002, г. Ростов-на-Дону, Большая Садовая sergei.volkov@…",
        // "(48058) 부산광역시 해운대구 … 12층 jhan@…").
        if (russian || language == kLanguageKorean) {
            static const QRegularExpression mailAfter(QStringLiteral(R"(\s+\S+@\S*$)"));
            if (const auto m = mailAfter.match(text); m.hasMatch() && isAddressOfScript(text.left(m.capturedStart())))
                text.truncate(m.capturedStart());
            // Or before it, with its icon ("fa} tatyana.vorobeva@… 350000, г. Краснодар, Кутузовский").
            static const QRegularExpression mailBefore(QStringLiteral(R"(^.*\S@\S+\s+(?=\S))"));
            if (const auto m = mailBefore.match(text); m.hasMatch() && isAddressOfScript(text.mid(m.capturedEnd())))
                text.remove(0, m.capturedLength());
        }
        if (russian) {
            // A web or social address of the column beside it read onto the row's end, after its icon
            // ("… офис 141 ® linkedin.com/in/irina-bogdanova").
            static const QRegularExpression webAfter(QStringLiteral(R"(\s+(?:[^\p{L}\p{N}\s]{1,3}\s+)?(\S+)$)"));
            bool social = false;
            if (const auto m = webAfter.match(text);
                m.hasMatch() && !webAddressIn(m.captured(1), &social).isEmpty() && isAddressOfScript(text.left(m.capturedStart())))
                text.truncate(m.capturedStart());
            // A number of the column beside it read onto the row ("Мобильный. +7 926 963-53-13 ул. …").
            static const QRegularExpression numberBefore(QStringLiteral(R"(^(?:\p{L}+\.?:?\s*)?\+?[0-9][0-9 ()\-]{6,}[0-9]\s+(?=\S))"));
            if (const auto m = numberBefore.match(text); m.hasMatch() && isAddressOfScript(text.mid(m.capturedEnd())))
                text.remove(0, m.capturedLength());
            // The label of the web address or number set after it on its row ("… оф. 152 Сайт:").
            static const QRegularExpression labelAfter(
                QString::fromUtf8(R"(\s+(?:Сайт|Веб-сайт|Web|E-mail|Email|Эл\.\s?почта|Тел\.?|Телефон|Факс|Моб\.?|Мобильный)\s*[:.]?$)"),
                QRegularExpression::CaseInsensitiveOption);
            if (const auto m = labelAfter.match(text); m.hasMatch() && isAddressOfScript(text.left(m.capturedStart())))
                text.truncate(m.capturedStart());
            // A company of the column left of it read onto the row is none of the address ("ЗАО «…» Кирова, д. 17",
            // "000 «Северо-Западная Энергетическая Компания) 1, оф. 15", its form's О read as zeros, its
            // closing quote as a bracket).
            static const QRegularExpression companyBefore(
                QString::fromUtf8(R"(^(?:%1)\s*«[^»)]+[»)]\s+(?=\S))").arg(russianLegalForms("НАО|ИП|000")));
            if (const auto m = companyBefore.match(text); m.hasMatch() && isAddressOfScript(text.mid(m.capturedEnd())))
                text.remove(0, m.capturedLength());
            // A wordmark in capitals of the column left of it read before the postal code and town
            // ("ЭНЕРГОПРОЕКТ 197022 Санкт-Петербург").
            static const QRegularExpression wordmarkBefore(QString::fromUtf8(R"(^[А-ЯЁ\-]{4,}(?:\s+[А-ЯЁ\-]{2,})*\s+(?=[0-9]{6},?\s+\p{Lu}))"));
            if (const auto m = wordmarkBefore.match(text); m.hasMatch())
                text.remove(0, m.capturedLength());
        }
        const bool below = lastAddress && line.top > lastAddress->top && line.top - lastAddress->bottom < 3 * std::max(1, height(*lastAddress)) / 2;
        // "주소: (03154)" over "서울특별시 종로구 …": a Korean postal code alone on its line opens the
        // address printed under it; a mark alone (":" of a label in the column beside it) does not.
        const auto postalAlone = koreanPostal.match(text);
        const bool opensAddress = !address.filled && postalAlone.hasMatch() && postalAlone.capturedLength() == text.size()
            && std::any_of(rows.begin(), rows.end(), [&line](const RecognizedLine& o) {
                   return o.top > line.top && o.top - line.bottom < 3 * std::max(1, height(line)) / 2 && o.right > line.left && o.left < line.right
                       && isAddressOfScript(trimmedOfMarks(o.text));
               });
        // A Russian address goes on in words: a bare number under it is a speck or a scrap ("4").
        const bool goesOn = below && continuesAddressOfScript(text)
            && (!russian || std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }));
        if (text.contains(u'@') || !(isAddressOfScript(text) || opensAddress || goesOn))
            continue;
        // A line read far from the address before it starts another block of the card.
        if (lastAddress && line.top - lastAddress->bottom > 3 * std::max(1, height(*lastAddress)))
            continue;
        if (const auto m = koreanPostal.match(text); m.hasMatch() && postal.isEmpty()) {
            postal = m.captured(1);
            postalBox = &line;
        }
        if (russian && postal.isEmpty()) {
            if (const auto m = sixDigits.match(text); m.hasMatch()) {
                postal = m.captured(1);
                postalBox = &line;
            }
        }
        if (!address.filled) {
            address = slotOf(text, line);
        } else {
            address.text += u'\n' + text;
            address.left = std::min(address.left, line.left);
            address.right = std::max(address.right, line.right);
            address.bottom = std::max(address.bottom, line.bottom);
        }
        lastAddress = &line;
    }
    // A Russian town line below the street ("191186 Санкт-Петербург") goes on the address.
    if (russian && lastAddress) {
        // The next line in the address's column: a company's name of the column beside it ("Кристалл
        // Плюс") is no town.
        const auto next = std::find_if(rows.begin(), rows.end(), [&](const RecognizedLine& l) {
            return l.top > lastAddress->top && l.left < lastAddress->right && l.right > lastAddress->left;
        });
        static const QRegularExpression town(QStringLiteral(R"(^(?:[0-9]{6},?\s+)?\p{Lu}\p{Ll}+(?:[- ]\p{Lu}\p{Ll}+)?(?:,\s*[0-9]{6})?$)"));
        // A number's label set under it ("Телефон:") is no town.
        if (next != rows.end() && town.match(trimmedOfMarks(next->text)).hasMatch() && !isNumberLabelOnly(next->text)
            && next->top - lastAddress->bottom < 2 * height(*lastAddress)
            && !address.text.contains(trimmedOfMarks(next->text))) {
            const QString text = trimmedOfMarks(next->text);
            address.text += u'\n' + text;
            address.bottom = std::max(address.bottom, next->bottom);
            if (const auto m = sixDigits.match(text); m.hasMatch() && postal.isEmpty()) {
                postal = m.captured(1);
                postalBox = &*next;
            }
            lastAddress = &*next;
        }
        // The country under the town in its column ("Россия") ends the address; an e-mail row read
        // across the card beside it is none of the column.
        const RecognizedLine* country = nullptr;
        for (const RecognizedLine& l : rows) {
            if (l.top > lastAddress->top && l.left < lastAddress->right && l.right > lastAddress->left && !l.text.contains(u'@')
                && (!country || l.top < country->top))
                country = &l;
        }
        if (country && isCountryLine(trimmedOfMarks(country->text)) && country->top - lastAddress->bottom < 2 * height(*lastAddress)) {
            address.text += u'\n' + trimmedOfMarks(country->text);
            address.bottom = std::max(address.bottom, country->bottom);
        }
    }
    // A speck after the last line read as a comma ("…, офис 292,"): an address ends in no comma.
    static const QRegularExpression trailingComma(QStringLiteral(R"(\s*,\s*$)"));
    address.text.remove(trailingComma);
    if (address.filled)
        fields[kAddressSlot] = address;
    if (!postal.isEmpty() && postalBox)
        fields[kPostalCodeSlot] = slotOf(postal, *postalBox);

    // The company: the tallest line with a legal form of the script; its reading, the line that
    // names it in Latin letters.
    const RecognizedLine* company = nullptr;
    const std::vector<RecognizedLine> stacked = russian ? withStackedCompanyJoined(lines) : std::vector<RecognizedLine>{};
    const std::vector<RecognizedLine>& companyLines = russian ? stacked : lines;
    // A line the engine read across the logo, the company and the name beside it ("(©) ООО
    // «ВостокТелеком» Артём Ковалёв") holds the company's own line, read too.
    const auto holdsACompanyLine = [&companyLines](const RecognizedLine& line) {
        return std::any_of(companyLines.begin(), companyLines.end(), [&line](const RecognizedLine& o) {
            return &o != &line && o.left >= line.left && o.right <= line.right && o.top >= line.top && o.bottom <= line.bottom
                && isCompanyOfScript(trimmedOfMarks(o.text)) && line.text.contains(trimmedOfMarks(o.text));
        });
    };
    for (const RecognizedLine& line : companyLines) {
        const QString text = trimmedOfMarks(line.text);
        if (isCompanyOfScript(text) && !text.contains(u'@') && (!company || height(line) > height(*company))
            && !(russian && holdsACompanyLine(line)))
            company = &line;
    }
    if (company)
        fields[kCompanySlot] = slotOf(trimmedOfMarks(company->text), *company);
    if (russian) {
        const std::vector<RecognizedLine> joined = withNameRowPiecesJoined(withSplitCapitalsJoined(withOverlappingPiecesJoined(stacked)));
        const auto companyLine = std::find_if(joined.begin(), joined.end(), [company](const RecognizedLine& l) {
            return company && l.left == company->left && l.top == company->top && l.text == company->text;
        });
        fillRussianCompanyAndName(fields, joined, domain, companyLine == joined.end() ? nullptr : &*companyLine);
        fillRussianRoles(fields);
        if (fields[kCompanySlot].filled)
            fields[kCompanySlot].text = russianCompanyAsPrinted(fields[kCompanySlot].text);
        if (fields[kNameSlot].filled && fields[23].filled)
            fields[23].text = mailWithNameLetters(fields[23].text, fields[kNameSlot].text);
        return;
    }

    // The name: on a Chinese or Korean card the tallest line of a surname and a given name; its
    // reading, a romanised name set near it or spelled by the e-mail address.
    const RecognizedLine* name = nullptr;
    for (const std::vector<RecognizedLine>* candidates : {&lines, &rows}) {
        for (const RecognizedLine& line : *candidates) {
            if (isScriptName(trimmedOfMarks(line.text)) && (!name || height(line) > height(*name)))
                name = &line;
        }
    }
    if (company && !russian) {
        const RecognizedLine* latin = nullptr;
        for (const RecognizedLine& line : lines) {
            const QString text = trimmedOfMarks(line.text);
            if (&line != company && !text.contains(u'@') && !text.contains(QStringLiteral("www"), Qt::CaseInsensitive)
                && isLatinCompany(text, domain) && !isRomanisedName(text)
                && (!latin || std::abs(line.top - company->top) < std::abs(latin->top - company->top)))
                latin = &line;
        }
        if (latin)
            fields[kCompanyReadingSlot] = slotOf(trimmedOfMarks(latin->text), *latin);
    }
    if (!name)
        return;
    // A Chinese name gets a blank after its surname, as a Japanese one after its family name, so
    // that the mapping splits it; a Korean name stays as printed, with or without its blank.
    const QString nameText = withoutBlanks(trimmedOfMarks(name->text));
    const int surname = scriptSurnameLength(nameText);
    fields[kNameSlot] = slotOf(language == kLanguageKorean ? trimmedOfMarks(name->text) : nameText.left(surname) + u' ' + nameText.mid(surname),
                               *name);
    const QString mailName = fields[23].text.section(u'@', 0, 0).toLower().remove(QRegularExpression(QStringLiteral("[^a-z]")));
    const RecognizedLine* reading = nullptr;
    for (const RecognizedLine& line : lines) {
        const QString text = trimmedOfMarks(line.text);
        if (!isRomanisedName(text))
            continue;
        QString letters = text.toLower();
        letters.remove(QRegularExpression(QStringLiteral("[^a-z]")));
        const bool near = std::abs(line.top - name->bottom) < 3 * height(*name) || std::abs(name->top - line.bottom) < 3 * height(*name);
        const QStringList words = text.split(u' ');
        const bool spelled = !mailName.isEmpty() && letters.size() >= 4
            && std::any_of(words.begin(), words.end(), [&mailName](const QString& w) {
                   return w.size() >= 2 && mailName.contains(QString(w).toLower().remove(u'-'));
               });
        if ((near || spelled) && (!reading || std::abs(line.top - name->top) < std::abs(reading->top - name->top)))
            reading = &line;
    }
    if (reading)
        fields[kNameReadingSlot] = slotOf(trimmedOfMarks(reading->text), *reading);
    // What the general rules took for the title or department from these lines goes.
    for (size_t slot : {kTitleSlot, kDepartmentSlot}) {
        const QString taken = withoutBlanks(fields[slot].text);
        if (fields[slot].filled && (taken == nameText || (company && taken == withoutBlanks(trimmedOfMarks(company->text)))))
            fields[slot] = {};
    }
}

} // namespace

void fillFieldsOfScript(ResultSlots& fields, const std::vector<RecognizedLine>& lines, int language)
{
    if (language != kLanguageKorean) {
        fillFieldsOfScriptShapes(fields, lines, language);
        return;
    }
    std::vector<RecognizedLine> korean = withKoreanLegalForms(withoutIconsBeforeAddresses(withoutDoubleReadings(lines)));
    for (RecognizedLine& line : korean)
        line.text = withKoreanPlaceNames(line.text);
    fillFieldsOfScriptShapes(fields, korean, language);
    fillKoreanFields(fields, korean);
}
