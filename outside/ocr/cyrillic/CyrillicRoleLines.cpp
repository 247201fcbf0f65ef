#include "outside/ocr/cyrillic/CyrillicRoleLines.h"

#include "outside/ocr/names/JobTitleWords.h"

#include <QRegularExpression>

namespace {

constexpr size_t kTitleSlots[] = {kTitleSlot, kTitleSlot + 1, kTitleSlot + 2};
// The slots of the lines read as titles after the first.
constexpr size_t kFurtherTitleSlots[] = {kTitleSlot + 1, kTitleSlot + 2};

enum class Role { None, Title, Department };

// A Russian role is what its first word of a title or a department names; the words after that one
// are in the genitive and qualify it: "Департамент информационных технологий" is a department
// though "технологий" begins like a title ("технолог"), "Начальник отдела закупок" a title.
Role roleOf(const QString& text)
{
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const bool title = namesAJobTitle(word), department = namesADepartment(word);
        if (title != department)
            return title ? Role::Title : Role::Department;
    }
    return Role::None;
}

bool isDepartmentOnly(const QString& text)
{
    return roleOf(text) == Role::Department;
}

bool isTitleOnly(const QString& text)
{
    return roleOf(text) == Role::Title;
}

// Where the department stands of two parts of a line, a title and a department in either order:
// 1 after the title, 0 before it; -1 where the parts are not a title and a department.
int departmentAt(const QString& first, const QString& second)
{
    return isTitleOnly(first) && isDepartmentOnly(second) ? 1 : isDepartmentOnly(first) && isTitleOnly(second) ? 0 : -1;
}

// The parts of a line holding a title and a department: at a separator, or where a capital opens
// the second when the dot between them was not read ("Менеджер по закупкам Служба безопасности").
QStringList partsOfRoleLine(const QString& text, const QRegularExpression& separator)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 1)
        return parts;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString before = words.mid(0, i).join(u' '), after = words.mid(i).join(u' ');
        if (words[i].front().isUpper() && departmentAt(before, after) >= 0)
            return {before, after};
    }
    return parts;
}

// A title whose first capital the engine lost ("аместитель директора"): the one capital that
// makes its first word a title's.
QString withTitleCapitalLost(const QString& title)
{
    const QString first = title.section(u' ', 0, 0);
    if (first.isEmpty() || !first.front().isLower() || first.front().script() != QChar::Script_Cyrillic || namesAJobTitle(first))
        return title;
    QString capital;
    for (QChar c : QString::fromUtf8("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ")) {
        if (namesAJobTitle(c + first))
            capital += c;
    }
    return capital.size() == 1 ? capital + title : title;
}

} // namespace

void fillRussianRoles(ResultSlots& fields)
{
    static const QRegularExpression openingSpeck(QStringLiteral(R"(^[(\[{]\s*(?=[^)\]}]*$))"));
    // A speck after the last word read as a quote or a stroke ("Ведущий специалист '").
    static const QRegularExpression closingSpeck(QStringLiteral(R"(\s+['‘’`|]$)"));
    for (size_t slot : kTitleSlots) {
        if (fields[slot].filled)
            fields[slot].text.remove(openingSpeck).remove(closingSpeck);
    }
    SlotFill& department = fields[kDepartmentSlot];
    SlotFill& title = fields[kTitleSlot];
    for (size_t slot : kFurtherTitleSlots) {
        SlotFill& more = fields[slot];
        // The end of a title read again apart ("ий специалист" beside "| Ведущий специалист") is the
        // whole one; a department taken for the title gives way to the title read after it.
        if (more.filled && title.filled && more.text.size() > title.text.size() && more.text.endsWith(title.text)
            && more.left < title.right && more.right > title.left && more.top < title.bottom && more.bottom > title.top) {
            title.text = more.text;
            more = {};
        } else if (more.filled && !department.filled && isDepartmentOnly(title.text) && isTitleOnly(more.text)) {
            department = title;
            title = more;
            more = {};
        }
    }
    title.text = withTitleCapitalLost(title.text);
    // "Ведущий инженер – Департамент …", "Департамент …, Старший менеджер": both on one line.
    static const QRegularExpression separator(QString::fromUtf8(R"(\s+[–—|-]\s+|,\s+)"));
    if (const QStringList parts = partsOfRoleLine(title.text, separator); title.filled && !department.filled && parts.size() == 2) {
        if (const int at = departmentAt(parts[0], parts[1]); at >= 0) {
            department = title;
            department.text = parts[at];
            title.text = parts[1 - at];
        }
    }
    for (size_t slot : kFurtherTitleSlots) {
        SlotFill& more = fields[slot];
        if (!more.filled)
            continue;
        // The qualifying words of a department wrapped under it ("Департамент" over
        // "информационных технологий") start in small letters.
        const bool goesOn = department.filled && more.text.front().isLower() && more.top > department.top
            && more.top - department.bottom < department.bottom - department.top + 1;
        if (goesOn) {
            department.text += u' ' + more.text;
            department.bottom = more.bottom;
            department.right = std::max(department.right, more.right);
            more = {};
        } else if (!department.filled && isDepartmentOnly(more.text)) {
            department = more;
            more = {};
        }
    }
}
