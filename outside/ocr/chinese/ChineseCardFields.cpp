#include "outside/ocr/chinese/ChineseCardFields.h"

#include "outside/ocr/chinese/ChineseNameMail.h"
#include "outside/ocr/chinese/ChinesePlaceNames.h"
#include "outside/ocr/chinese/ChineseRoleLines.h"
#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/latin/LatinNameShape.h"
#include "outside/ocr/lines/LineRows.h"
#include "outside/ocr/names/JobTitleWords.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// A line with no legal form is taken for the company only when read this surely (not a logo's scrap).
constexpr int kSureCompany = 80;
// A reading this much surer than another of the same line is the better one.
constexpr int kSurerReading = 20;
qsizetype hanCount(const QString& text)
{
    return std::count_if(text.begin(), text.end(), isHanCharacter);
}

// A scrap of a logo or a label before the text: a character or two and a blank, or a label's colon.
bool isScrapOrLabel(const QString& text)
{
    static const QRegularExpression scrap(QString::fromUtf8(R"(^\s*(?:\S{1,2}\s+|[^\s:：]{0,4}\s*[:：]\s*)$)"));
    return text.trimmed().isEmpty() || scrap.match(text).hasMatch();
}

SlotFill slotOf(const QString& text, const RecognizedLine& box)
{
    return {text, box.left, box.top, box.right, box.bottom, true};
}

RecognizedLine lineOf(const SlotFill& slot)
{
    return {slot.text, slot.left, slot.top, slot.right, slot.bottom, 0};
}

// The label an address line begins with.
const QRegularExpression& addressLabel()
{
    static const QRegularExpression label(QString::fromUtf8(R"(^\s*(?:地\s?址|地\s?點|住\s?址|通讯地址|通訊地址|Add(?:r(?:ess)?)?\.?)\s*[:：]?\s*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return label;
}

// A postal code's label and its code, a colon or a speck the engine read between them ("邮编: ’ 310012").
const QRegularExpression& postalLabel()
{
    static const QRegularExpression label(
        QString::fromUtf8(R"((?:邮编|郵編|邮政编码|郵政編碼|郵遞區號|郵递区号|邮递区号)[^\p{L}\p{N}]{0,4}([0-9]{3,6})?)"));
    return label;
}

// Taiwan's postal code of three, five or six digits before the place it belongs to: "106台北市…",
// "11049 台北市…"; a fourth digit before three is the round icon before the code ("9510彰化縣…").
const QRegularExpression& leadingPostalCode()
{
    static const QRegularExpression code(QStringLiteral(R"(^(?:[0-9](?=[0-9]{3}\s*\p{Han}))?([0-9]{3}(?:[0-9]{2,3})?)\s*(?=\p{Han}))"));
    return code;
}

// What starts a Chinese address: a place of the administration ("上海市", "新北市", "广东省",
// "朝阳区", "九龍") near the line's start, or a road with its number.
bool startsAnAddress(const QString& text)
{
    static const QRegularExpression place(QString::fromUtf8(R"(^\p{Han}{1,6}?(?:省|市|區|区|縣|县|自治州|特别行政区|特別行政區)|^(?:香港|九龍|九龙|新界|澳門|澳门))"));
    // A title's region ("區域銷售經理", "大区经理") or a sales region ("北方大区") is no district.
    static const QRegularExpression region(QString::fromUtf8(R"((?:大区|大區)(?![\p{Han}0-9]))"));
    return hanCount(text) >= 4 && !namesAJobTitle(withoutBlanks(text)) && !region.match(text).hasMatch()
        && (place.match(text).hasMatch() || isAddressOfScript(text));
}

// A line going on with an address the layout wrapped: the rest of a road, its number, a building, a
// floor or a room ("国路212号967室", "世貿中心16樓之5").
bool goesOnWithAddress(const QString& text)
{
    static const QRegularExpression parts(QString::fromUtf8(R"([0-9０-９一二三四五六七八九十]\s*(?:号|號|楼|樓|层|層|室|段|巷|弄|座|F)|(?:路|街|道|大厦|大廈|中心|广场|廣場|大楼|大樓))"));
    return hanCount(text) >= 1 && parts.match(text).hasMatch() && !text.contains(u'@') && numbersOfLine(text).empty();
}

// The text without an icon or a mark the engine read before it ("© 上海市…", "OQ 成都市…", "《@》香港…"), or a
// round icon read as a zero before a postal code and its town ("0 600 嘉義市…").
QString withoutLeadingScrap(const QString& text)
{
    // A round icon in brackets ("《@》 香港…", "《@ 香港…" without its closing one, "@》 彰化縣…" without its
    // opening one): the brackets count as Han characters to the pattern.
    static const QRegularExpression scrap(QStringLiteral(
        R"(^(?:[《〈【(（\[][^\p{L}\p{N}\s]{1,2}(?:[》〉】)）\]]\s*|\s+)|^[^\p{L}\p{N}\s]{1,3}\s+|[^\p{Han}0-9\s]{1,3}\s+|[^\p{Han}\p{L}0-9\s]{1,3}(?=[\p{Han}0-9])))"));
    static const QRegularExpression zeroIcon(QStringLiteral(R"(^0\s+(?=[0-9]{3}(?:[0-9]{2,3})?\s*\p{Han}))"));
    return QString(text).remove(scrap).remove(zeroIcon).trimmed();
}

// A line's text up to a wide blank, where the engine ran it into a rule or a column beside it
// ("嘉里中心429室          |"); an address's label set apart from it by one, as a column of labels
// is ("地址:   山西省…"), keeps the address.
QString beforeWideBlank(const QString& text)
{
    static const QRegularExpression wideBlank(QStringLiteral(R"(\s{3,})"));
    static const QRegularExpression trailingMarks(QStringLiteral(R"([^\p{L}\p{N})）]+$)"));
    const QString line = text.trimmed();
    const qsizetype label = std::max<qsizetype>(0, addressLabel().match(line).capturedEnd());
    return line.left(label) + line.mid(label).section(wideBlank, 0, 0).remove(trailingMarks);
}

// The text without the blanks beside Han characters: an English title keeps those between its
// words ("General Manager").
QString withoutHanBlanks(const QString& text)
{
    static const QRegularExpression hanBlank(QStringLiteral(R"([ \x{3000}]+(?=[\p{Han}\x{3000}-\x{30FF}\x{FF00}-\x{FFEF}])|(?<=[\p{Han}\x{3000}-\x{30FF}\x{FF00}-\x{FFEF}])[ \x{3000}]+)"));
    return QString(text).remove(hanBlank).trimmed();
}

// A title or department as printed: the first of the pieces a wide blank parts, marks taken out.
QString titleText(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral(R"([^\p{L}\p{N}\s])"));
    QString first = beforeWideBlank(text);
    if (hanCount(first) * 2 >= first.size())
        first.remove(marks);
    return withoutHanBlanks(first);
}

// A department by the unit its name ends in: a department (部), division (处), centre, section (科),
// office, workshop, station or institute ("人事科", "法務室", "工程技术中心", "生产车间", "研究所"), perhaps
// after Latin letters ("QA部", "SMT车间"); a section is no name of three ("李文科") but on a card whose
// name is another ("储运科" beside "王俊杰").
bool endsInDepartmentUnit(const QString& text, const QString& cardName = {})
{
    static const QRegularExpression unit(
        QString::fromUtf8(R"(^(?:\p{Han}{1,8}(?:部|处|處|中心)|[A-Z][A-Za-z&]{1,4}\p{Han}{0,6}(?:部|处|處|中心|科|室|车间|車間))$)"));
    static const QRegularExpression section(QString::fromUtf8(R"(^(?:\p{Han}{2,8}(?:科|室|车间|車間|站|办|辦|院)|\p{Han}{0,6}研究所)$)"));
    return namesADepartment(text)
        || (!namesAJobTitle(text)
            && (unit.match(text).hasMatch()
                || (section.match(text).hasMatch()
                    && (text.size() > 3 || scriptSurnameLength(text) == 0 || (!cardName.isEmpty() && cardName != text)))));
}

// "采购部技术总监", "業務部 行銷總監", "研发中心 董事长": a department's unit and the title after it;
// "华东大区 副总裁": a department's word (a sales region) and the title after it;
// "高级工程师 · 人力资源部": a title and the department after it.
std::pair<QString, QString> departmentAndTitle(const QString& text)
{
    static const QRegularExpression split(QString::fromUtf8(
        R"(^((?:\p{Han}{1,8}?|[A-Z][A-Za-z&]{1,4}\p{Han}{0,6}?)(?:部|处|處|中心|组|組|课|課|科|室|车间|車間|站|办(?!公室)|辦(?!公室))|\p{Han}{0,6}?(?:研究所|研究院)|\p{Han}{2,6}?院)\s*[|｜,，、·/]?\s*(\p{Han}{2,8})$)"));
    static const QRegularExpression separators(QString::fromUtf8(R"([\s|｜,，、·/.])"));
    const auto m = split.match(text.trimmed());
    // Of the units that end other words too ("实验室", "学科"), only a department's word is one, or
    // one before a title of three characters or more that names the role by itself ("物流課財務長";
    // "办公室主任" is one title).
    static const QRegularExpression unit(QString::fromUtf8(R"((?:\p{Han}{2,}(?:課|课|處|处|室|組|组|科|站|办|辦|院)|研究所)$)"));
    const bool wholeTitleAfterUnit = m.hasMatch() && unit.match(m.captured(1)).hasMatch() && m.captured(2).size() >= 3 && namesAJobTitle(m.captured(2));
    // A unit no other word ends in: a department, a centre, a workshop.
    static const QRegularExpression sureUnit(QString::fromUtf8(R"((?:部|中心|车间|車間)$)"));
    // "集团总部 战略投资部": a department of a department is no title.
    if (m.hasMatch() && (namesAJobTitle(m.captured(2)) || !endsInDepartmentUnit(m.captured(2)))
        && (namesADepartment(m.captured(1)) || sureUnit.match(m.captured(1)).hasMatch() || wholeTitleAfterUnit))
        return {m.captured(1), m.captured(2)};
    const QString both = QString(text).remove(separators);
    if (hanCount(both) != both.size())
        return {};
    for (qsizetype at = 2; at + 2 <= both.size(); ++at) {
        if (const QString title = both.left(at), department = both.mid(at);
            namesAJobTitle(title) && !namesAJobTitle(department) && endsInDepartmentUnit(department))
            return {department, title};
    }
    for (qsizetype at = 2; at + 2 <= both.size(); ++at) {
        if (const QString department = both.left(at), title = both.mid(at);
            namesADepartment(department) && !namesAJobTitle(department) && namesAJobTitle(title))
            return {department, title};
    }
    return {};
}

// A company line without the digit a logo before it was read as, set apart by a blank ("0   明德教育
// 科技股份有限公司"). A character so set apart may be the company's own ("寶 島食品…").
QString withoutLogoPiece(const QString& text)
{
    // A digit or two, or up to three characters closed by a bracket or a mark ("合)      北京…", "all) 宏遠…",
    // "有> 華信…") or set apart by a wide blank.
    static const QRegularExpression logo(
        QStringLiteral(R"(^\s*(?:[0-9]{1,2}\s+(?=\p{Han}{4,})|\S{1,3}[)）>》〉]\s*(?=\p{Han}{2,})|\S{1,2}\s{2,}(?=\p{Han}{2,})))"));
    // A rule or a scrap read after the legal form ("…股份有限公司 | o", "…有限公司 | Qaim").
    static const QRegularExpression after(QString::fromUtf8(R"((?<=公司|集团|集團)\s+(?:[|｜]\s*)?[^\p{Han}]{1,4}$)"));
    const QString rest = QString(text).remove(logo).remove(after);
    return rest != text && isCompanyOfScript(rest) ? rest : text;
}

// The text before its last `count` characters that are no blanks.
QString beforeLastCharacters(const QString& text, qsizetype count)
{
    qsizetype at = text.size();
    for (; at > 0 && count > 0; --at) {
        if (text[at - 1] != u' ' && text[at - 1] != QChar(0x3000))
            --count;
    }
    return text.left(at);
}

} // namespace

std::vector<RecognizedLine> withoutRepeatedLines(std::vector<RecognizedLine> lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            if (i == j)
                continue;
            const RecognizedLine& outer = lines[i];
            const RecognizedLine& inner = lines[j];
            // The readings may set their blanks apart differently ("彰化縣 員 林市…" and "彰化縣員林市…").
            const QString outerText = outer.text.trimmed(), innerText = withoutBlanks(inner.text.trimmed());
            const bool within = inner.left >= outer.left - lineHeight(inner) / 2 && inner.right <= outer.right + lineHeight(inner) / 2
                && onOneRow(outer, inner);
            if (!within || innerText.isEmpty() || !withoutBlanks(outerText).endsWith(innerText))
                continue;
            if (withoutBlanks(outerText).size() == innerText.size() && j < i)
                continue; // of two equal readings the first stays
            if (!isScrapOrLabel(beforeLastCharacters(outerText, innerText.size())))
                continue;
            lines.erase(lines.begin() + qsizetype(i));
            i = size_t(-1);
            break;
        }
    }
    return lines;
}

namespace {

// A company's line the engine ran on into the floor of the address in the column beside it
// ("瑞祥纺织有限公司 29层"): the company and the floor as two lines, each with its share of the box by
// its characters' widths, a Han character's twice a digit's or a blank's.
std::vector<RecognizedLine> withFloorsApart(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression floorAtEnd(QString::fromUtf8(R"(\s+([0-9]{1,5}\s*(?:层|層|楼|樓|室|F))$)"));
    const auto width = [](const QString& text) {
        return std::max<qsizetype>(1, std::accumulate(text.begin(), text.end(), qsizetype(0), [](qsizetype w, QChar c) {
                                          return w + (isHanCharacter(c) ? 2 : 1);
                                      }));
    };
    std::vector<RecognizedLine> out;
    for (const RecognizedLine& line : lines) {
        const auto m = floorAtEnd.match(line.text);
        const QString company = m.hasMatch() ? line.text.left(m.capturedStart()).trimmed() : QString();
        if (company.isEmpty() || !isCompanyOfScript(company)) {
            out.push_back(line);
            continue;
        }
        const qint64 across = line.right - line.left, whole = width(line.text);
        RecognizedLine floor = line;
        floor.text = m.captured(1);
        floor.left = line.right - int(across * width(floor.text) / whole);
        out.push_back({company, line.left, line.top, line.left + int(across * width(company) / whole), line.bottom, line.confidence});
        out.push_back(floor);
    }
    return out;
}

// A piece that starts a column of its own: a line of the row above or below begins where it does
// ("北路546号33楼" under "南京市鼓楼区中山", beside the company of the column to its left).
bool startsAColumn(const RecognizedLine& piece, const std::vector<RecognizedLine>& lines)
{
    const int h = lineHeight(piece);
    return std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& other) {
        return &other != &piece && !onOneRow(other, piece) && std::abs(other.left - piece.left) <= h / 2 && other.bottom >= piece.top - h
            && other.top <= piece.bottom + h;
    });
}

// An "@" of an e-mail row or of its icon, which keeps the row whole; a round icon read as "@" before
// Han text ("@@ 深圳市…") is none.
bool holdsMailMark(const QString& text)
{
    static const QRegularExpression iconBeforeHan(QStringLiteral(R"(^[^\p{L}\p{N}\s]*@[^\p{L}\p{N}\s]*\s+\p{Han}[^@]*$)"));
    return text.contains(u'@') && !iconBeforeHan.match(text).hasMatch();
}

// A company's English name as a Chinese card prints it beside the characters ("Taishan Energy Group
// Co., Ltd."): Latin words with a legal form, no digit.
bool isLatinCompanyName(const QString& text)
{
    static const QRegularExpression legal(QStringLiteral(R"(\b(?:)") + latinLegalForms() + QStringLiteral(R"()(?=\W|$))"),
                                          QRegularExpression::CaseInsensitiveOption);
    return hanCount(text) == 0 && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) && legal.match(text).hasMatch();
}

} // namespace

std::vector<RecognizedLine> withRowPiecesJoined(std::vector<RecognizedLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const RecognizedLine& a, const RecognizedLine& b) { return a.left < b.left; });
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            RecognizedLine& a = lines[i];
            const RecognizedLine& b = lines[j];
            const int h = std::max(lineHeight(a), lineHeight(b));
            // Pieces of large type the layout cut apart may touch or overlap a little ("长江精" and "密仪器…").
            if (i == j || !onOneRow(a, b) || b.left <= a.right - h / 4 || b.left - a.right > 3 * h / 2 || holdsMailMark(a.text)
                || holdsMailMark(b.text))
                continue;
            // The company's English name set beside a line of characters (the address's) is no piece of it.
            if (hanCount(a.text) >= 2 && isLatinCompanyName(b.text))
                continue;
            // A name in large type beside the first line of the address is no piece of it; a character
            // the engine read small apart before a line ("六" before "市大學路…") is.
            const bool speckBefore = withoutBlanks(a.text).size() <= 2 && lineHeight(a) < lineHeight(b);
            if (b.left - a.right >= h / 2 && 2 * std::max(lineHeight(a), lineHeight(b)) > 3 * std::min(lineHeight(a), lineHeight(b))
                && !speckBefore)
                continue;
            // A line of another column a character's width or more beside a whole line, or nearer beside
            // a whole company ("…股份有限公司 |" and "段99號…"); a label or a piece of large type goes on.
            if ((b.left - a.right >= h || isCompanyOfScript(withoutLogoPiece(a.text))) && withoutBlanks(a.text).size() >= 5
                && startsAColumn(b, lines))
                continue;
            appendRowPiece(a, b);
            lines.erase(lines.begin() + qsizetype(j));
            if (j < i)
                --i;
            j = size_t(-1);
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const RecognizedLine& a, const RecognizedLine& b) { return a.top < b.top; });
    return lines;
}

namespace {

// The labels of a Chinese card's fields, as alternatives of a regular expression: the postal code,
// the address, the numbers, the mail box and the web address.
const QString& fieldLabels()
{
    static const QString labels = QString::fromUtf8("邮编|郵編|地址|电话|電話|传真|傳真|手机|手機|邮箱|郵箱|网址|網址");
    return labels;
}

// An address wrapped over lines as one line: the mapping reverses the lines of a Chinese address of
// three or more. A line broken inside a word goes on without a blank; one after a house number
// ("…110号" over "汇丰大厦…") after a blank.
QString joinedAddressLines(const QString& above, const QString& below)
{
    static const QRegularExpression endsAWord(QString::fromUtf8(R"([号號樓楼层層室]$)"));
    const bool latin = above.back().isLetter() && above.back().unicode() < 0x250 && below.front().isLetter() && below.front().unicode() < 0x250;
    const bool blank = endsAWord.match(above).hasMatch() || latin;
    return above + (blank ? QStringLiteral(" ") : QString()) + below;
}

// What a Chinese card's name never is: a label ("地址", "網址"), a place, a company, a number.
bool cannotBeAName(const QString& text)
{
    static const QRegularExpression label(QString::fromUtf8(R"(^(?:%1|地點|住址|网站|網站|电邮|電郵|信箱)[:：]?$)").arg(fieldLabels()));
    const QString name = withoutBlanks(text);
    return label.match(name).hasMatch() || startsAnAddress(name) || isAddressOfScript(name) || isCompanyOfScript(name)
        || std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

// A section's unit ending a short line ("物流課"); a department's (部) is told by endsInDepartmentUnit.
bool endsInSectionUnit(const QString& text)
{
    static const QRegularExpression unit(QString::fromUtf8(R"(^\p{Han}{1,6}(?:課|课)$)"));
    return unit.match(text).hasMatch();
}

// A company many cards print without a legal form ("永泰五金"): where no line has one, the
// tallest line of Han characters that is no other field, no label and no name.
void fillCompanyWithoutLegalForm(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    const RecognizedLine* company = nullptr;
    for (const RecognizedLine& row : lines) {
        const QString text = withoutBlanks(withoutLeadingScrap(row.text));
        if (text.size() < 3 || text.size() > 16 || hanCount(text) != text.size() || row.confidence < kSureCompany || isScriptName(text)
            || namesAJobTitle(text) || endsInDepartmentUnit(text, withoutBlanks(fields[kNameSlot].text)) || endsInSectionUnit(text)
            || departmentAndTitle(text).first.size() > 0 || cannotBeAName(text) || text == withoutBlanks(fields[kNameSlot].text))
            continue;
        if (!company || lineHeight(row) > lineHeight(*company))
            company = &row;
    }
    if (company)
        fields[kCompanySlot] = slotOf(withoutBlanks(withoutLeadingScrap(company->text)), *company);
}

// Whether the text is Han characters alone but for the place in brackets that the name of a
// company's branch holds ("信誠會計 (香港) 有限公司").
bool isHanWithBracketedPlace(const QString& text)
{
    static const QRegularExpression place(QStringLiteral(R"([(（]\p{Han}{1,4}[)）])"));
    const QString bare = withoutBlanks(text).remove(place);
    return !bare.isEmpty() && hanCount(bare) == bare.size();
}

// A company whose legal form the engine read apart in pieces of large type ("東方海運 企業有 限公
// 司"), which no rule knows by its words, in place of none or of its English name beside it: the
// tallest line of Han characters alone that names a company once its blanks are left out.
void fillCompanyOfSpacedLegalForm(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    SlotFill& company = fields[kCompanySlot];
    if (company.filled && hanCount(company.text) > 0)
        return;
    const RecognizedLine* found = nullptr;
    for (const RecognizedLine& line : lines) {
        const QString text = withoutBlanks(withoutLeadingScrap(line.text));
        if (text.size() >= 6 && hanCount(text) == text.size() && isCompanyOfScript(text)
            && (!found || lineHeight(line) > lineHeight(*found)))
            found = &line;
    }
    if (found)
        company = slotOf(withoutBlanks(withoutLeadingScrap(found->text)), *found);
}

// A line the engine read on, past a single blank, from a company into the address of the column
// beside it ("啟德科技有限公司 701台南市東區…"), parted into the two: the company's legal form ends it and
// the address starts after, its postal code perhaps first; both empty where the line is no such pair.
std::pair<QString, QString> companyAndAddressOfLine(const QString& line)
{
    static const QRegularExpression legalEnd(QString::fromUtf8(R"((?:公司|集团|集團)\s+)"));
    const QString text = withoutLeadingScrap(line);
    const auto m = legalEnd.match(text);
    if (!m.hasMatch())
        return {};
    const QString head = text.left(m.capturedEnd()).trimmed(), rest = text.mid(m.capturedEnd());
    if (!isHanWithBracketedPlace(head) || !isCompanyOfScript(head) || !startsAnAddress(QString(rest).remove(leadingPostalCode())))
        return {};
    return {withoutBlanks(head), rest};
}

// The company line with the pieces of its row the layout cut off before it ("长江精" of
// "长江精密仪器股份有限公司"), marks of a logo before it taken out.
void fillCompany(ResultSlots& fields, const std::vector<RecognizedLine>& lines, const std::vector<RecognizedLine>& rows)
{
    SlotFill& company = fields[kCompanySlot];
    // A company read with a line of the column beside it ("金桥国际贸易有限公司  财富广场21楼", "…有限公司 | @ 265").
    static const QRegularExpression columnGap(QStringLiteral(R"(\s{2,}|\s+[|｜]\s+)"));
    for (const RecognizedLine& row : rows) {
        const QString head = withoutLeadingScrap(row.text).section(columnGap, 0, 0);
        if (company.filled)
            break;
        if (head.size() < withoutLeadingScrap(row.text).size() && isHanWithBracketedPlace(head) && isCompanyOfScript(head))
            company = slotOf(withoutBlanks(head), row);
        else if (const QString before = companyAndAddressOfLine(row.text).first; !before.isEmpty())
            company = slotOf(before, row);
    }
    if (!company.filled)
        fillCompanyWithoutLegalForm(fields, lines);
    if (!company.filled || hanCount(company.text) == 0)
        return;
    // A company read on into the labelled field of the column beside it ("…股份有限公司 邮编 : 570105").
    static const QRegularExpression labelledField(QStringLiteral(R"(\s+(?:%1)\s*[:：].*$)").arg(fieldLabels()));
    company.text.remove(labelledField);
    // The company read twice, once with the logo before it and its characters misread ("@
    // 交天保险代理…" round "安泰保险代理…"): the surer reading inside the other.
    const auto read = std::find_if(lines.begin(), lines.end(), [&company](const RecognizedLine& l) {
        return l.left == company.left && l.top == company.top && l.right == company.right && l.bottom == company.bottom;
    });
    for (const RecognizedLine& inner : lines) {
        if (read != lines.end() && &inner != &*read && onOneRow(inner, *read) && inner.left >= read->left && inner.right <= read->right
            && inner.confidence >= read->confidence + kSurerReading && isCompanyOfScript(inner.text)) {
            company = slotOf(withoutLeadingScrap(inner.text), inner);
            break;
        }
    }
    company.text = withoutLogoPiece(company.text);
    const QString text = withoutBlanks(company.text);
    for (const RecognizedLine& row : rows) {
        // The row may run on into a column beside it.
        QString whole = withoutBlanks(withoutLogoPiece(withoutLeadingScrap(row.text)));
        const qsizetype at = whole.indexOf(text);
        // A department or title set on the company's row ("国际业务部区域经理" before it) is no piece of it.
        if (at <= 0 || endsAsChineseTitle(whole.left(at)) || endsInChineseUnit(whole.left(at)))
            continue;
        whole.truncate(at + text.size());
        if (isHanWithBracketedPlace(whole) && isCompanyOfScript(whole)) {
            company = slotOf(whole, row);
            return;
        }
    }
    company.text = withoutLeadingScrap(company.text);
}

// The Han characters a row begins with where the engine read it on across the columns into the
// e-mail row beside it ("战略发展中心 @ l.cheng@…", "特別助理 hauyeung@…").
QString headBeforeMailColumn(const QString& text)
{
    static const QRegularExpression otherColumn(QStringLiteral(R"(^(\p{Han}{2,}(?:[ \x{3000}]\p{Han}{2,})?)\s+[^\p{Han}]*@[^\p{Han}]*$)"));
    return otherColumn.match(text.trimmed()).captured(1);
}

// The title, and the department before it, that the engine read on into the e-mail row beside them.
void fillRoleBesideMail(ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    if (fields[kTitleSlot].filled)
        return;
    for (const RecognizedLine& row : rows) {
        const QString head = headBeforeMailColumn(row.text);
        if (const auto [department, title] = departmentAndTitle(head); !department.isEmpty()) {
            if (!fields[kDepartmentSlot].filled)
                fields[kDepartmentSlot] = slotOf(department, row);
            fields[kTitleSlot] = slotOf(title, row);
            return;
        }
        if (!head.isEmpty() && namesAJobTitle(head)) {
            fields[kTitleSlot] = slotOf(head, row);
            return;
        }
    }
}

// A line that names a department and nothing else, or a branch of the card's company ("上海分公司").
bool isDepartmentLine(const QString& text, const QString& cardName, const QString& company)
{
    static const QRegularExpression branch(QString::fromUtf8(R"(^\p{Han}{2,6}(?:分公司|分行|支行)$)"));
    const bool branchOfCompany = branch.match(text).hasMatch() && !company.isEmpty() && !company.contains(text);
    return (endsInDepartmentUnit(text, cardName) && !namesAJobTitle(text) && !isCompanyOfScript(text) && !startsAnAddress(text))
        || branchOfCompany;
}

// The department: never the company or a line of the address; a line that names one where the
// general rules took none.
void fillDepartment(ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    SlotFill& department = fields[kDepartmentSlot];
    const auto holds = [&](size_t slot) {
        return fields[slot].filled && withoutBlanks(fields[slot].text).contains(withoutBlanks(department.text));
    };
    if (department.filled && (holds(kCompanySlot) || holds(kAddressSlot)))
        department = {};
    if (department.filled)
        return;
    for (const RecognizedLine& row : rows) {
        const QString head = headBeforeMailColumn(row.text);
        const QString text = !head.isEmpty() ? head : titleText(row.text);
        // Han characters, perhaps after Latin letters ("QA部"); no English line.
        if (hanCount(text) > 0 && !text.contains(u' ')
            && isDepartmentLine(text, withoutBlanks(fields[kNameSlot].text), withoutBlanks(fields[kCompanySlot].text))
            && text != withoutBlanks(fields[kCompanySlot].text)) {
            department = slotOf(text, row);
            return;
        }
    }
}

// The e-mail address whose "@" the engine read as a letter ("wu_lohengtong-elec.cn"): a line
// without one that runs a name into the host of the card's web address.
void fillMailOfWebHost(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression site(QStringLiteral(R"(^(?:[a-z]+://)?(?:www\.)?([a-z0-9\-]+(?:\.[a-z0-9\-]+)+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto web = site.match(fields[kWebSlot].text.trimmed());
    if (fields[kEmailSlot].filled || !fields[kWebSlot].filled || !web.hasMatch())
        return;
    const QRegularExpression runIn(QStringLiteral(R"((?<![\w.\-/])([a-z0-9][a-z0-9._\-]*)[oa](%1)\b)").arg(QRegularExpression::escape(web.captured(1))));
    for (const RecognizedLine& line : lines) {
        if (line.text.contains(u'@') || line.text.contains(QStringLiteral("www"), Qt::CaseInsensitive))
            continue;
        if (const auto m = runIn.match(line.text); m.hasMatch()) {
            fields[kEmailSlot] = slotOf(m.captured(1) + u'@' + m.captured(2), line);
            return;
        }
    }
}

// The web address whose host lost the country's ending at the line's end ("aoli-prop.com" beside
// "hsiao_k@aoli-prop.com.tw"): the host is the e-mail domain but for its last label, a country's.
void fillWebOfMailDomain(ResultSlots& fields)
{
    static const QRegularExpression parts(QStringLiteral(R"(^((?:https?://)?(?:www\.)?)([a-z0-9.\-]+)(/?)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression country(QStringLiteral(R"(^\.(?:tw|hk|mo|cn)$)"));
    const auto web = parts.match(fields[kWebSlot].text.trimmed());
    const QString mail = fields[kEmailSlot].text.trimmed();
    if (!fields[kWebSlot].filled || !fields[kEmailSlot].filled || !web.hasMatch() || !mail.contains(u'@'))
        return;
    const QString domain = mail.section(u'@', -1).toLower(), host = web.captured(2).toLower();
    if (host.contains(u'.') && domain.startsWith(host) && country.match(domain.mid(host.size())).hasMatch())
        fields[kWebSlot].text = web.captured(1) + domain + web.captured(3);
}

// A postal code alone on its line, its digits only.
const QRegularExpression& codeAlone()
{
    static const QRegularExpression code(QStringLiteral(R"(^([0-9]{3}(?:[0-9]{2,3})?)$)"));
    return code;
}

// The postal code printed before the address's first line, which the engine read apart with the
// icon before it ("@》320", "QO 40756"): a code alone, on the row of that line to its left or
// just above its start.
void fillPostalCodeBeside(ResultSlots& fields, const std::vector<RecognizedLine>& rows, const RecognizedLine& first)
{
    if (fields[kPostalCodeSlot].filled)
        return;
    const int h = lineHeight(first);
    for (const RecognizedLine& row : rows) {
        // The icon's marks may be read as CJK brackets ("《》220").
        static const QRegularExpression marks(QStringLiteral(R"(^[^\p{L}\p{N}]+)"));
        const auto m = codeAlone().match(withoutLeadingScrap(row.text).remove(marks));
        const bool before = onOneRow(row, first) && row.right <= first.left + h;
        const bool above = row.bottom <= first.top + h / 2 && first.top - row.bottom < h && std::abs(row.left - first.left) < 2 * h;
        if (&row != &first && m.hasMatch() && (before || above)) {
            fields[kPostalCodeSlot] = slotOf(m.captured(1), row);
            return;
        }
    }
}

// A postal code's label in Latin letters ("Zip", "P.C.", "PC.", "Post code"), as a pattern.
const QString& latinPostalLabel()
{
    static const QString label = QStringLiteral(R"((?:zip(?:\s*code)?|p\.?\s?c\.?|post(?:al)?\s*code))");
    return label;
}

// A row the engine read across both columns without the company of the column beside the field's
// before it ("绿源环保有限公司 | 入: 210008"); any other row as it is.
QString withoutCompanyBefore(const QString& text)
{
    // The column's rule between them may be read as a bar.
    static const QRegularExpression rule(QString::fromUtf8(R"(^\s*[|｜]?\s*)"));
    for (qsizetype blank = text.indexOf(u' '); blank > 0; blank = text.indexOf(u' ', blank + 1)) {
        if (isCompanyOfScript(text.left(blank)))
            return text.mid(blank).remove(rule);
    }
    return text;
}

// A six-digit postal code on a line of its own: after a label in Latin letters anywhere on the card
// ("Zip: 266071", "P.C. : 110001"); alone, after an icon or a colon ("人@ 300041", ": 523087"), only
// in the address's column just above or below it, or at the end of its last row.
void fillPostalCodeAlone(ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    static const QRegularExpression latinLabel(u'^' + latinPostalLabel() + QStringLiteral(R"(\s*[:：.]?\s*([0-9]{6})$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alone(QStringLiteral(R"(^(?:\S{1,2}\s+)?[^\p{L}\p{N}]*\s*([0-9]{6})$)"));
    const SlotFill& address = fields[kAddressSlot];
    for (const RecognizedLine& row : rows) {
        if (fields[kPostalCodeSlot].filled)
            return;
        const QString text = row.text.trimmed();
        if (const auto m = latinLabel.match(text); m.hasMatch()) {
            fields[kPostalCodeSlot] = slotOf(m.captured(1), row);
            continue;
        }
        const auto m = alone.match(withoutCompanyBefore(text));
        if (!m.hasMatch() || !address.filled)
            continue;
        const int h = lineHeight(row);
        const bool below = row.top >= address.bottom - h / 2 && row.top - address.bottom < 2 * h && row.left < address.right + h
            && row.right > address.left - h;
        const bool above = row.bottom <= address.top + h / 2 && address.top - row.bottom < h && std::abs(row.left - address.left) < 2 * h;
        const RecognizedLine lastRow{{}, address.left, address.bottom - h, address.right, address.bottom};
        const bool after = onOneRow(row, lastRow) && row.left >= address.right - h && row.left - address.right < 3 * h;
        if (below || above || after)
            fields[kPostalCodeSlot] = slotOf(m.captured(1), row);
    }
}

// An address line without a scrap of an icon the engine read before a blank and its province or
// city: a character or two of Han, marks perhaps after them ("起相 浙江省杭州市…", "人@ 沈阳市…"), a round
// pin read as a lone digit ("0 北京市…", "9 河北省…") or as a few letters, digits and marks ("C9) 上海市…");
// digits alone are a postal code. No place's name is one character: one Han character set apart
// before a character and its mark ("广 东省…", "广 州市…") is the name's first, and goes back to it.
QString withoutIconScrap(const QString& text)
{
    static const QRegularExpression scrap(QString::fromUtf8(
        R"(^(?:\p{Han}{1,2}[^\p{L}\p{N}\s]{0,2}|[0-9]|(?=\S*[^\p{N}\s])[^\p{Han}\s]{1,3})\s+(?=\p{Han}{1,4}(?:省|自治区|自治區)|\p{Han}{1,3}市))"));
    static const QRegularExpression firstApart(QString::fromUtf8(R"(^(\p{Han})\s+(?=\p{Han}(?:省|市)))"));
    return QString(text).replace(firstApart, QStringLiteral("\\1")).remove(scrap);
}

// The address the engine ran onto the end of the line beside it, a round icon read as marks between
// them ("瑞康医疗器械有限公司 @@ 杭州市西湖区…") or its label after them ("…有限公司“| 地址; 上海市…"), with its
// share of the line's box; the line as it is where no address follows such marks or its label.
RecognizedLine addressAfterIcon(const RecognizedLine& line)
{
    // A label's colon ("地址 : 杭州市…") is no icon.
    static const QRegularExpression icon(QString::fromUtf8(
        R"(\s+[^\p{L}\p{N}\s:：]{1,3}\s+(?=\p{Han})|[^\p{L}\p{N}\s]*\s+(?=(?:地\s?址|住\s?址)\s*[:：;；]))"));
    const auto m = icon.match(line.text);
    if (!m.hasMatch() || m.capturedStart() == 0 || !startsChineseAddress(line.text.mid(m.capturedEnd())))
        return line;
    RecognizedLine tail = line;
    tail.text = line.text.mid(m.capturedEnd());
    tail.left += int(qint64(line.right - line.left) * m.capturedEnd() / std::max<qsizetype>(1, line.text.size()));
    return tail;
}

// The address without another field the engine read after it on its row: the postal code's, a
// number's label and what follows ("…508室 邮编 310012", "…2303室 ”手机 189 6332 9072", "…26层”Zip:
// 510095"), or a phone number after the address's end with its label read as a scrap ("708室 FHL
// 15333117143").
QString withoutFollowingFields(const QString& text, QString* postalCode)
{
    static const QRegularExpression latinCode(QStringLiteral(R"((?<![A-Za-z])\s*[^\p{L}\p{N}\s]?\s*)") + latinPostalLabel()
                                                  + QStringLiteral(R"(\s*[:：.]?\s*([0-9]{6})(?![0-9])\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (const auto m = latinCode.match(text); m.hasMatch() && m.capturedStart() > 0) {
        *postalCode = m.captured(1);
        return text.left(m.capturedStart());
    }
    static const QRegularExpression phone(QString::fromUtf8(R"((?<=室|号|號|楼|樓|层|層|F)\s+[^\p{Han}\s]{0,4}\s*\+?[0-9][0-9 \-]{6,}[0-9]$)"));
    if (const auto m = phone.match(text); m.hasMatch())
        return text.left(m.capturedStart());
    static const QRegularExpression label(QString::fromUtf8(
        R"(\s*[^\p{L}\p{N}\s]?\s*(?:邮编|邮政编码|郵編|郵政編碼|郵遞區號|电话|電話|手机|手機|座机|座機|传真|傳真|(?<=\s)(?:Tel|Mob|Fax)\b)\s*[:：.]?\s*([0-9]{6}(?![0-9]))?.*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = label.match(text);
    if (!m.hasMatch() || m.capturedStart() == 0)
        return text;
    *postalCode = m.captured(1);
    return text.left(m.capturedStart());
}

// The address without what the engine made of the layout: a blank where it joined the pieces of a
// number ("B座1 05室"), a rule inside the line ("鼓楼区中| 山路"), a one read as a bracket in a
// room's number ("240]室"), and a park read as a country.
QString withoutEngineMarks(const QString& text)
{
    static const QRegularExpression splitNumber(QStringLiteral(R"((?<=[0-9])\s+(?=[0-9]+\s*\p{Han}))"));
    static const QRegularExpression rule(QStringLiteral(R"((?<=\p{Han})\s*[|｜]\s*(?=\p{Han}))"));
    static const QRegularExpression bracketOne(QString::fromUtf8(R"((?<=[0-9])[\]|lI](?=[0-9]*(?:室|号|號|楼|樓|层|層)))"));
    // A park's "园" read as "国" after the kind of park ("华星现代产业国"); "科技国际" is a name.
    static const QRegularExpression park(QString::fromUtf8(R"((?<=产业|科技|工业|软件|物流|创意|產業|工業|軟體)(?:国|國)(?![际際]))"));
    QString tidy = QString(text).remove(splitNumber).remove(rule).replace(bracketOne, QStringLiteral("1"));
    for (auto m = park.globalMatch(tidy); m.hasNext();) {
        const auto found = m.next();
        tidy[found.capturedStart()] = found.captured() == QString::fromUtf8("国") ? QChar(0x56ED) : QChar(0x5712); // 园, 園
    }
    return tidy;
}

// The address: its first line (a label, a place of the administration), and the lines below it in
// its column that go on with it; a postal code before it goes to the postal code.
void fillAddress(ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    std::optional<RecognizedLine> first;
    QString text;
    for (const RecognizedLine& line : rows) {
        const RecognizedLine row = addressAfterIcon(line);
        QString candidate = withoutLeadingScrap(beforeWideBlank(row.text));
        const bool labelled = addressLabel().match(candidate).hasMatch();
        candidate = withoutLeadingScrap(candidate.remove(addressLabel()));
        // "地址：10487" over the address: the label and the postal code on a line of their own.
        if (const auto m = codeAlone().match(candidate); labelled && m.hasMatch() && !fields[kPostalCodeSlot].filled) {
            fields[kPostalCodeSlot] = slotOf(m.captured(1), row);
            continue;
        }
        QString code;
        candidate = withoutFollowingFields(candidate, &code);
        if (!code.isEmpty() && !fields[kPostalCodeSlot].filled)
            fields[kPostalCodeSlot] = slotOf(code, row);
        candidate = withoutIconScrap(candidate);
        if (candidate.contains(u'@') || !numbersOfLine(candidate).empty() || isCompanyOfScript(candidate) || postalLabel().match(candidate).hasMatch())
            continue;
        // A label the engine read as a few letters is known by its colon before the place ("HOHE: 黑龙江省…").
        static const QRegularExpression lettersLabel(QStringLiteral(R"(^[A-Za-z]{2,5}\s*[:：]\s*(?=\p{Han}))"));
        if (!labelled && startsAnAddress(QString(candidate).remove(lettersLabel)))
            candidate.remove(lettersLabel);
        QString place = candidate;
        place.remove(leadingPostalCode());
        if ((labelled && hanCount(place) >= 2) || startsAnAddress(place)) {
            first = row;
            text = candidate;
            break;
        }
    }
    if (!first)
        return;
    fillPostalCodeBeside(fields, rows, *first);
    if (const auto m = leadingPostalCode().match(text); m.hasMatch()) {
        if (!fields[kPostalCodeSlot].filled)
            fields[kPostalCodeSlot] = slotOf(m.captured(1), *first);
        text = text.mid(m.capturedEnd()).trimmed();
    }
    SlotFill address = slotOf(text, *first);
    // The label the first line follows on its row, read apart across a wide blank ("地址:" before
    // "武汉市…"): the lines below may go back under it.
    int labelLeft = first->left;
    for (const RecognizedLine& row : rows) {
        if (onOneRow(row, *first) && row.right <= first->left && first->left - row.right <= 3 * lineHeight(*first)
            && addressLabel().match(row.text).hasMatch() && QString(row.text).remove(addressLabel()).trimmed().isEmpty())
            labelLeft = std::min(labelLeft, row.left);
    }
    const RecognizedLine* last = &*first;
    for (const RecognizedLine& row : rows) {
        // A speck or a scrap read inside the line above, or its end read again a little lower
        // ("上海市阅行区" and "同行区"), is no line below it.
        if (row.top <= last->top || row.bottom <= last->bottom
            || (onOneRow(row, *last) && withoutBlanks(row.text).size() >= 2
                && withoutBlanks(last->text).endsWith(withoutBlanks(row.text).right(2))))
            continue;
        const int gap = row.top - last->bottom;
        if (gap > lineHeight(*last))
            break;
        // In the address's column: across the same stretch of the card as the line above, or a short
        // line ("369室") starting where it does or back under the label or icon the first line follows,
        // two characters or so to its left ("地址: 济南市…" over "金茂大厦8楼").
        const int across = std::min(row.right, last->right) - std::max(row.left, last->left);
        const bool atLabelMargin = row.left < last->left
            && (last->left - row.left <= 2 * lineHeight(*last) || std::abs(row.left - labelLeft) <= lineHeight(*last) / 2);
        if (2 * across < std::min(row.right - row.left, last->right - last->left) && std::abs(row.left - last->left) > lineHeight(*last)
            && !atLabelMargin)
            continue;
        // A row read once across the columns and once in the address's column: the column's reading,
        // not a speck read inside the row ("、").
        if (std::any_of(rows.begin(), rows.end(), [&](const RecognizedLine& inner) {
                return &inner != &row && withoutBlanks(inner.text).size() >= 2 && onOneRow(inner, row) && inner.left > row.left + lineHeight(row)
                    && inner.right <= row.right + lineHeight(row) / 2
                    && std::abs(inner.left - last->left) < std::abs(row.left - last->left);
            }))
            continue;
        QString more = beforeWideBlank(withoutLeadingScrap(row.text));
        // A row the engine read across both columns ("Email a@b.cn 路230号…", "…股份有限公司 路559号…"):
        // the piece after the other column's e-mail address, number or company is the address's.
        static const QRegularExpression columnTail(QStringLiteral(R"(\s(\p{Han}[^@]*)$)"));
        if (const auto m = columnTail.match(more); m.hasMatch() && row.left < last->left - 2 * lineHeight(*last)
            && (more.contains(u'@') || !numbersOfLine(more.left(m.capturedStart())).empty()
                || isCompanyOfScript(more.left(m.capturedStart()))))
            more = m.captured(1);
        if (!goesOnWithAddress(more) || isCompanyOfScript(more) || postalLabel().match(more).hasMatch())
            break;
        // A road's section "一" read as a dash at the line's end ("中山路-" over "段72號").
        static const QRegularExpression dashOfSection(QString::fromUtf8(R"((?:路|街|道)\s*[-－—]\s*$)"));
        if (more.startsWith(u'段') && dashOfSection.match(last->text).hasMatch())
            more.prepend(QString::fromUtf8("一"));
        address.text += u'\n' + more;
        address.left = std::min(address.left, row.left);
        address.right = std::max(address.right, row.right);
        address.bottom = std::max(address.bottom, row.bottom);
        last = &row;
    }
    fields[kAddressSlot] = address;
}

// A name in thin or light type the engine did not read in Han characters: the card's romanised name
// ("Au-Yeung Ka-Lok"), a line of a name's shape that the e-mail address spells.
void fillNameOfRomanisedLine(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    if (fields[kNameSlot].filled || !fields[kEmailSlot].filled)
        return;
    const QString mail = fields[kEmailSlot].text.trimmed();
    for (const RecognizedLine& line : lines) {
        const QString text = line.text.trimmed();
        const QString letters = QString(text).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))).toLower();
        const QString mailLetters = mail.section(u'@', 0, 0).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))).toLower();
        if (!isLatinNameShaped(text) || namesAKindOfBusiness(text) || letters.size() < 4 || mailLetters.size() < 4)
            continue;
        // The mail name spells the given name or the family name whole, and little else.
        const QStringList words = text.toLower().split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts);
        const bool spelled = std::any_of(words.begin(), words.end(), [&](const QString& w) { return w.size() >= 2 && mailLetters.contains(w); })
            && std::all_of(mailLetters.begin(), mailLetters.end(), [&](QChar c) { return letters.contains(c); });
        if (spelled) {
            fields[kNameSlot] = slotOf(text, line);
            return;
        }
    }
}

// The name where the engine read its row twice, the two readings a character apart ("徐思弄" and
// "徐思琪"), and took the one the e-mail address does not spell: the reading of that row it spells.
void fillNameReadingMailSpells(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    SlotFill& name = fields[kNameSlot];
    const QString mail = fields[kEmailSlot].text.trimmed(), local = mail.section(u'@', 0, 0);
    if (!name.filled || !fields[kEmailSlot].filled || !mail.contains(u'@') || localPartSpellsName(local, withoutBlanks(name.text)))
        return;
    const RecognizedLine taken = lineOf(name);
    for (const RecognizedLine& line : lines) {
        const QString text = withoutBlanks(line.text);
        const bool samePlace = onOneRow(line, taken) && std::min(line.right, taken.right) > std::max(line.left, taken.left);
        if (samePlace && isScriptName(text) && localPartSpellsName(local, text)) {
            const int surname = scriptSurnameLength(text);
            name = slotOf(text.left(surname) + u' ' + text.mid(surname), line);
            return;
        }
    }
}

// The title as the row it stands in, where the engine read that row in pieces ("品牌" and "中心 总监助理",
// "后勤处董事" "兼" "总经理"): only a row of Han characters and marks, no name, number or address, and
// none the general rules took the department of already.
void withTitleRowWhole(ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    SlotFill& title = fields[kTitleSlot];
    const QString piece = withoutBlanks(title.text), name = withoutBlanks(fields[kNameSlot].text),
                  department = withoutBlanks(fields[kDepartmentSlot].text);
    if (!title.filled || hanCount(piece) == 0)
        return;
    static const QRegularExpression roleRow(QStringLiteral(R"(^[\p{Han}A-Za-z&\s”“"'·|｜、,，.=-]+$)"));
    for (const RecognizedLine& row : rows) {
        const QString whole = withoutBlanks(row.text);
        if (!onOneRow(row, lineOf(title)) || whole.size() <= piece.size() || !whole.contains(piece) || !roleRow.match(row.text).hasMatch()
            || (!name.isEmpty() && whole.contains(name)) || (hanCount(department) > 0 && whole.contains(department))
            || isCompanyOfScript(whole) || startsAnAddress(whole))
            continue;
        title = slotOf(row.text, row);
        return;
    }
}

// The department and the title the general rules took as one, or the title as the department.
void fillDepartmentAndTitle(ResultSlots& fields)
{
    for (size_t slot : {kTitleSlot, kTitleSlot + 1, kTitleSlot + 2, kDepartmentSlot}) {
        if (fields[slot].filled)
            fields[slot].text = titleText(fields[slot].text);
    }
    // A card that prints its title in English too ("Project Manager" beside "项目经理") keeps the Chinese one.
    if (SlotFill& title = fields[kTitleSlot]; title.filled && hanCount(title.text) == 0) {
        for (size_t slot = kTitleSlot + 1; slot < kTitleSlot + 3; ++slot) {
            if (fields[slot].filled && hanCount(fields[slot].text) > 0 && namesAJobTitle(fields[slot].text)) {
                std::swap(title, fields[slot]);
                break;
            }
        }
    }
    // A title the general rules took for the name ("業務專員") is the title.
    if (SlotFill& name = fields[kNameSlot]; name.filled && namesAJobTitle(withoutBlanks(name.text))) {
        if (!fields[kTitleSlot].filled)
            fields[kTitleSlot] = {withoutBlanks(name.text), name.left, name.top, name.right, name.bottom, true};
        name = {};
    }
    for (size_t slot : {kTitleSlot, kDepartmentSlot}) {
        if (const auto [department, title] = departmentAndTitle(fields[slot].text); !department.isEmpty()) {
            const SlotFill box = fields[slot];
            fields[kDepartmentSlot] = {department, box.left, box.top, box.right, box.bottom, true};
            fields[kTitleSlot] = {title, box.left, box.top, box.right, box.bottom, true};
            break;
        }
    }
    // A department the general rules took for the title, alone or after the unit it belongs to
    // ("智能制造事业部" and "工艺部" of one line): the department, and a further title slot the title.
    if (SlotFill& title = fields[kTitleSlot], &department = fields[kDepartmentSlot];
        title.filled && !namesAJobTitle(title.text) && endsInDepartmentUnit(withoutBlanks(title.text))) {
        if (!department.filled)
            department = title;
        else if (onOneRow(lineOf(department), lineOf(title)))
            department.text += title.text;
        title = {};
        for (size_t slot = kTitleSlot + 1; slot < kTitleSlot + 3 && !title.filled; ++slot) {
            if (fields[slot].filled && namesAJobTitle(fields[slot].text))
                std::swap(title, fields[slot]);
        }
    }
    // The further title slots hold no company, address or department read as a title.
    for (size_t slot = kTitleSlot + 1; slot < kTitleSlot + 3; ++slot) {
        const QString taken = withoutBlanks(fields[slot].text);
        if (fields[slot].filled
            && (!namesAJobTitle(fields[slot].text) || taken == withoutBlanks(fields[kCompanySlot].text)
                || taken == withoutBlanks(fields[kDepartmentSlot].text) || withoutBlanks(fields[kTitleSlot].text).contains(taken)))
            fields[slot] = {};
    }
}

} // namespace

bool startsChineseAddress(const QString& text)
{
    const QString line = withoutLeadingScrap(beforeWideBlank(text));
    return startsAnAddress(withoutIconScrap(withoutLeadingScrap(QString(line).remove(addressLabel()))).remove(leadingPostalCode()));
}

void fillChineseFields(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    const std::vector<RecognizedLine> once = withoutRepeatedLines(withFloorsApart(lines));
    // The floor the layout set beside the company, which joining a row's pieces took in again.
    const std::vector<RecognizedLine> rows = withFloorsApart(withRowPiecesJoined(once));
    // The postal code: the digits after its label, on its line or on the row beside it.
    for (const RecognizedLine& row : rows) {
        if (const auto m = postalLabel().match(row.text); m.hasMatch() && !m.captured(1).isEmpty()) {
            fields[kPostalCodeSlot] = slotOf(m.captured(1), row);
            break;
        }
    }
    fillAddress(fields, rows);
    fillCompanyOfSpacedLegalForm(fields, once);
    fillCompany(fields, once, rows);
    // The address read on one line with the company before it is the address alone.
    if (SlotFill& address = fields[kAddressSlot]; address.filled && fields[kCompanySlot].filled) {
        const QString first = address.text.section(u'\n', 0, 0);
        if (const auto [company, rest] = companyAndAddressOfLine(first); !company.isEmpty() && company == withoutBlanks(fields[kCompanySlot].text))
            address.text = rest + address.text.mid(first.size());
    }
    fillMailOfWebHost(fields, once);
    fillWebOfMailDomain(fields);
    // A piece of the company's line the engine read apart ("嘉新水泥貿易" of "…股份有限公司") is no name.
    if (const QString name = withoutBlanks(fields[kNameSlot].text);
        fields[kNameSlot].filled && (cannotBeAName(name) || (name.size() >= 3 && withoutBlanks(fields[kCompanySlot].text).contains(name))))
        fields[kNameSlot] = {};
    fillNameOfRomanisedLine(fields, once);
    fillNameReadingMailSpells(fields, once);
    withTitleRowWhole(fields, rows);
    fillDepartmentAndTitle(fields);
    fillRoleBesideMail(fields, rows);
    fillDepartment(fields, rows);
    // An address of no words (a mark's row taken for it) is none: it has no lines to join.
    if (fields[kAddressSlot].filled && fields[kAddressSlot].text.split(u'\n', Qt::SkipEmptyParts).isEmpty())
        fields[kAddressSlot] = {};
    if (SlotFill& address = fields[kAddressSlot]; address.filled) {
        const QStringList parts = address.text.split(u'\n', Qt::SkipEmptyParts);
        address.text = std::accumulate(parts.begin() + 1, parts.end(), parts.value(0), joinedAddressLines);
        QString code;
        address.text = withKnownPlaceNames(withoutEngineMarks(withoutFollowingFields(address.text, &code)));
        if (!code.isEmpty() && !fields[kPostalCodeSlot].filled)
            fields[kPostalCodeSlot] = {code, address.left, address.top, address.right, address.bottom, true};
    }
    fillPostalCodeAlone(fields, rows);
    if (SlotFill& code = fields[kPostalCodeSlot]; code.filled && fields[kAddressSlot].filled)
        code.text = withPostalRegionOfPlace(code.text, fields[kAddressSlot].text);
    fillChineseRolesByPlace(fields, rows);
    // A piece of the address the general rules took for a department or a title is none.
    const QString address = withoutBlanks(fields[kAddressSlot].text);
    for (size_t slot : {kTitleSlot, kTitleSlot + 1, kTitleSlot + 2, kDepartmentSlot}) {
        if (fields[slot].filled && fields[kAddressSlot].filled && address.contains(withoutBlanks(fields[slot].text)))
            fields[slot] = {};
    }
}
