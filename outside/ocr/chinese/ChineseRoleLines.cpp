#include "outside/ocr/chinese/ChineseRoleLines.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/JapaneseLineText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Lines a role line stands no further from than this many of the name's heights (or of the line
// before it, for a second role line).
constexpr int kNearHalves = 3;
// A role line of two words at most beside a second one, sixteen characters at most.
constexpr qsizetype kLongestRole = 16;

int height(int top, int bottom)
{
    return std::max(1, bottom - top + 1);
}

bool sameRow(const RecognizedLine& a, const SlotFill& b)
{
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    return 2 * overlap > std::min(height(a.top, a.bottom), height(b.top, b.bottom));
}

// What a department's name ends in: a unit; 部门 and 科技 go on as other words, 处理 as a verb.
const QRegularExpression& unitEnding()
{
    static const QRegularExpression unit(QString::fromUtf8(
        R"((?:部|科|处|處|室|中心|组|組|院|课|課|所|局|厅|廳|站|车间|車間|队|隊|委员会|委員會|董事会|董事會|工会|工會|)"
        R"(分公司|分行|支行|大区|大區|事业群|事業群)$)"));
    return unit;
}

// What a title ends in: a rank ("经理", "总监", "主任", "科长"), a trade ("工程师", "专员"), an
// officer ("首席技术官"), an adviser, a representative or an assistant ("顾问", "代表", "特助").
const QRegularExpression& titleEnding()
{
    static const QRegularExpression title(QString::fromUtf8(
        R"((?:经理|經理|副理|协理|協理|襄理|助理|总监|總監|主任|主管|师|師|员|員|长|長|顾问|顧問|代表|总裁|總裁|董事|理事|监事|監事|)"
        R"(干事|幹事|官|主席|特助|秘书|秘書|书记|書記|会计|會計|出纳|出納|主编|主編|总编|總編|编辑|編輯|教授|博士|院士|护士|護士|)"
        R"(专家|專家|学家|學家|合伙人|合夥人|创始人|創始人|创办人|創辦人|负责人|負責人|经纪人|經紀人|副总|副總|督导|督導|记者|記者|)"
        R"(实习生|實習生|医生|醫生|领班|領班|助教)$)"));
    return title;
}

// Han characters, as a pattern: the pattern's own class holds the CJK brackets ("《") besides.
const QString& hanPattern()
{
    static const QString han = QStringLiteral(R"([\x{3400}-\x{9FFF}\x{F900}-\x{FAFF}])");
    return han;
}

// Han characters, perhaps led by a few capitals ("QA部").
bool isRoleWord(const QString& word)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[A-Z]{0,4}%1+$)").arg(hanPattern()));
    return shape.match(word).hasMatch();
}

// The blanks and marks that part the words of a role line ("营业所 | 设计师", "品保部・產品經理").
const QRegularExpression& roleWordParting()
{
    static const QRegularExpression parting(QStringLiteral(R"([ \x{3000}|｜·・/,，、]+)"));
    return parting;
}

// A department before a title in one word: the shortest head that ends in a unit, has a character
// before it and leaves two characters or more that end as a title ("技术部部长", "培训中心主办会计";
// "部门经理" and "中心主任" are titles whole; 技 goes on a section's 科 alone, "客户服务部技术总监"
// parts before it).
std::pair<QString, QString> splitAtUnit(const QString& word)
{
    static const QRegularExpression goesOn(QString::fromUtf8(R"(^(?:门|門|学|學|理))"));
    for (qsizetype at = 2; at + 2 <= word.size(); ++at) {
        const QString head = word.left(at), rest = word.mid(at);
        const auto unit = unitEnding().match(head);
        const bool oneWord = goesOn.match(rest).hasMatch() || (head.endsWith(u'科') && rest.startsWith(u'技'));
        if (unit.hasMatch() && unit.capturedStart() > 0 && endsAsChineseTitle(rest) && !oneWord)
            return {head, rest};
    }
    return {};
}

// The labels of a Chinese card's other fields, which no role line starts with.
bool startsWithFieldLabel(const QString& text)
{
    static const QRegularExpression label(QString::fromUtf8(
        R"(^(?:邮编|郵編|地址|地點|住址|电话|電話|传真|傳真|手机|手機|邮箱|郵箱|网址|網址|电邮|電郵|信箱|直线|直線))"));
    return label.match(text).hasMatch();
}

} // namespace

QString chineseRoleHead(const QString& text)
{
    static const QRegularExpression head(
        QStringLiteral(R"(^[^\p{L}\p{N}]{0,3}\s*([A-Z]{0,4}%1+(?:[ \x{3000}]{1,2}(?:[|｜·・/,，、][ \x{3000}]*)?[A-Z]{0,4}%1+)*))").arg(hanPattern()));
    const QStringList words = head.match(text.trimmed()).captured(1).split(roleWordParting(), Qt::SkipEmptyParts);
    QStringList role;
    for (const QString& word : words) {
        if (role.size() == 2 || isAddressOfScript(word) || isCompanyOfScript(word) || startsWithFieldLabel(word))
            break;
        role << word;
    }
    return role.join(u' ');
}

bool standsAsRoleLine(const RecognizedLine& row, const SlotFill& name)
{
    const int h = height(name.top, name.bottom);
    // A row the engine read on into the column beside it may stand as tall as the larger type there.
    const bool smaller = height(row.top, row.bottom) < h;
    const bool across = row.right >= name.left - h && row.left <= name.right + h;
    const bool below = row.top >= name.bottom - h / 3 && row.top - name.bottom <= kNearHalves * h / 2;
    const bool above = row.bottom <= name.top + h / 3 && name.top - row.bottom <= kNearHalves * h / 2;
    return smaller && across && (below || above);
}

namespace {

struct RoleLine {
    const RecognizedLine* row;
    QString text;
};

// Whether a row's role words can be a role: no name, company, address, label or number.
bool canBeRole(const QString& text, const ResultSlots& fields)
{
    const QString bare = withoutBlanks(text);
    const bool shaped = endsAsChineseTitle(bare) || endsInChineseUnit(bare) || !chineseDepartmentAndTitle(text).first.isEmpty();
    return bare.size() >= 2 && bare.size() <= kLongestRole && !startsWithFieldLabel(bare) && !isCompanyOfScript(bare)
        && !isAddressOfScript(bare) && bare != withoutBlanks(fields[kNameSlot].text)
        && !withoutBlanks(fields[kCompanySlot].text).contains(bare) && (shaped || !isScriptName(bare));
}

// The role lines next to the name: on its row after it, or a line or two above or below it in
// smaller type, across the name's stretch of the card.
std::vector<RoleLine> roleLinesNextTo(const SlotFill& name, const ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    const int h = height(name.top, name.bottom);
    std::vector<RoleLine> above, below, beside;
    for (const RecognizedLine& row : rows) {
        const QString whole = withoutBlanks(row.text), nameText = withoutBlanks(name.text);
        if (sameRow(row, name) && row.left >= name.left - h / 2 && whole.startsWith(nameText)) {
            const QString after = chineseRoleHead(whole.mid(nameText.size()));
            if (!after.isEmpty() && canBeRole(after, fields)
                && (endsAsChineseTitle(withoutBlanks(after)) || !chineseDepartmentAndTitle(after).first.isEmpty()))
                beside.push_back({&row, after});
            continue;
        }
        const QString text = chineseRoleHead(row.text);
        if (text.isEmpty() || !standsAsRoleLine(row, name) || !canBeRole(text, fields))
            continue;
        (row.top >= name.bottom - h / 3 ? below : above).push_back({&row, text});
    }
    // Of two readings of one row ("總經理" inside "副總經理"), the one holding the other.
    for (std::vector<RoleLine>* side : {&above, &below}) {
        side->erase(std::remove_if(side->begin(), side->end(),
                                   [side](const RoleLine& inner) {
                                       return std::any_of(side->begin(), side->end(), [&inner](const RoleLine& outer) {
                                           return &outer != &inner && outer.text.size() > inner.text.size() && outer.text.contains(inner.text)
                                               && outer.row->left <= inner.row->left && outer.row->right >= inner.row->right
                                               && std::min(outer.row->bottom, inner.row->bottom) > std::max(outer.row->top, inner.row->top);
                                       });
                                   }),
                    side->end());
    }
    // A second line goes on from the first: set at most about its own height from it.
    std::vector<RoleLine> out = beside;
    std::sort(above.begin(), above.end(), [](const RoleLine& a, const RoleLine& b) { return a.row->bottom > b.row->bottom; });
    for (const std::vector<RoleLine>* side : {&below, &above}) {
        for (size_t i = 0; i < side->size() && i < 2; ++i) {
            const RecognizedLine& l = *(*side)[i].row;
            if (i == 1) {
                const RecognizedLine& first = *(*side)[0].row;
                const int gap = side == &below ? l.top - first.bottom : first.top - l.bottom;
                if (gap > height(first.top, first.bottom) + height(first.top, first.bottom) / 4)
                    break;
            }
            out.push_back((*side)[i]);
        }
    }
    return out;
}

SlotFill slotOf(const QString& text, const RecognizedLine& row)
{
    return {text, row.left, row.top, row.right, row.bottom, true};
}

} // namespace

bool endsAsChineseTitle(const QString& word)
{
    const QString bare = withoutBlanks(word);
    return bare.size() >= 2 && titleEnding().match(bare).hasMatch();
}

bool endsInChineseUnit(const QString& word)
{
    const QString bare = withoutBlanks(word);
    const auto unit = unitEnding().match(bare);
    return unit.hasMatch() && unit.capturedStart() > 0 && !endsAsChineseTitle(bare);
}

std::pair<QString, QString> chineseDepartmentAndTitle(const QString& line)
{
    const QStringList words = line.trimmed().split(roleWordParting(), Qt::SkipEmptyParts);
    if (words.isEmpty() || !std::all_of(words.begin(), words.end(), isRoleWord))
        return {};
    // Two words: the one that ends in a unit is the department, the other the title, in either order.
    if (words.size() == 2) {
        for (const qsizetype unit : {0, 1}) {
            if (endsInChineseUnit(words.at(unit)) && !endsInChineseUnit(words.at(1 - unit)))
                return {words.at(unit), words.at(1 - unit)};
        }
    }
    const QString bare = words.join(QString());
    if (endsInChineseUnit(bare))
        return {bare, {}};
    if (const auto [department, title] = splitAtUnit(bare); !department.isEmpty())
        return {department, title};
    return {{}, bare};
}

void fillChineseRolesByPlace(ResultSlots& fields, const std::vector<RecognizedLine>& rows)
{
    const SlotFill& name = fields[kNameSlot];
    if (!name.filled || !isScriptName(name.text))
        return;
    const std::vector<RoleLine> lines = roleLinesNextTo(name, fields, rows);
    const RoleLine* titleLine = nullptr;
    const RoleLine* departmentLine = nullptr;
    QString title, department;
    for (const RoleLine& line : lines) {
        const auto [unit, rank] = chineseDepartmentAndTitle(line.text);
        if (department.isEmpty() && !unit.isEmpty()) {
            department = unit;
            departmentLine = &line;
        }
        // A title no word names is taken only from the line nearest the name.
        if (title.isEmpty() && !rank.isEmpty() && (endsAsChineseTitle(rank) || &line == &lines.front())) {
            title = rank;
            titleLine = &line;
        }
    }
    const auto fromRoleRow = [&](const SlotFill& slot) {
        return std::any_of(lines.begin(), lines.end(), [&slot](const RoleLine& l) { return sameRow(*l.row, slot); });
    };
    SlotFill& titleSlot = fields[kTitleSlot];
    SlotFill& departmentSlot = fields[kDepartmentSlot];
    if (titleLine && (!titleSlot.filled || fromRoleRow(titleSlot) || !endsAsChineseTitle(titleSlot.text)))
        titleSlot = slotOf(title, *titleLine->row);
    else if (!titleLine && titleSlot.filled && fromRoleRow(titleSlot) && withoutBlanks(titleSlot.text) == department)
        titleSlot = {};
    if (departmentLine && (!departmentSlot.filled || fromRoleRow(departmentSlot) || !endsInChineseUnit(departmentSlot.text)))
        departmentSlot = slotOf(department, *departmentLine->row);
    else if (!departmentLine && titleLine && departmentSlot.filled && fromRoleRow(departmentSlot)
             && title.contains(withoutBlanks(departmentSlot.text)))
        departmentSlot = {};
}
