#include "outside/ocr/CyrillicRoleLines.h"

#include "outside/ocr/JobTitleWords.h"

#include <QRegularExpression>

namespace {

constexpr size_t kTitleSlots[] = {kTitleSlot, kTitleSlot + 1, kTitleSlot + 2};

// A Russian role's head word comes first, the words after it in the genitive qualify it: "Департамент
// информационных технологий" is a department though "технологий" begins like a title ("технолог").
bool isDepartmentOnly(const QString& text)
{
    const QString head = text.trimmed().section(u' ', 0, 0);
    return namesADepartment(head) && !namesAJobTitle(head);
}

} // namespace

void fillRussianRoles(ResultSlots& fields)
{
    static const QRegularExpression openingSpeck(QStringLiteral(R"(^[(\[{]\s*(?=[^)\]}]*$))"));
    for (size_t slot : kTitleSlots) {
        if (fields[slot].filled)
            fields[slot].text.remove(openingSpeck);
    }
    SlotFill& department = fields[kDepartmentSlot];
    SlotFill& title = fields[kTitleSlot];
    static const QRegularExpression dash(QString::fromUtf8(R"(\s+[–—-]\s+)"));
    if (const QStringList parts = title.text.split(dash);
        title.filled && !department.filled && parts.size() == 2 && namesAJobTitle(parts[0]) && isDepartmentOnly(parts[1])) {
        department = title;
        department.text = parts[1];
        title.text = parts[0];
    }
    for (size_t slot : {kTitleSlot + 1, kTitleSlot + 2}) {
        if (fields[slot].filled && !department.filled && isDepartmentOnly(fields[slot].text)) {
            department = fields[slot];
            fields[slot] = {};
        }
    }
}
