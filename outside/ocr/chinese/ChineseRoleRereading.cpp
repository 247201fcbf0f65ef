#include "outside/ocr/chinese/ChineseRoleRereading.h"

#include "outside/ocr/chinese/ChineseRoleLines.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/lines/LineRereading.h"

#include <QRect>

#include <algorithm>

namespace {

// The height a role row is read again at, as other rows of small Han type.
constexpr float kReadHeight = 48.0f;
// How many characters' widths past a line's end its row is read on.
constexpr int kCharactersOn = 2;
// A reading this many characters longer than the line read first holds another column's words.
constexpr qsizetype kMostAdded = 6;

// Whether the reading of a row again is the role the line read first was a piece of.
bool holdsMoreOfRole(const QString& first, const QString& again)
{
    const QString before = withoutBlanks(first), after = withoutBlanks(again);
    if (after.size() <= before.size() || after.size() > before.size() + kMostAdded || !after.contains(before))
        return false;
    const auto [department, title] = chineseDepartmentAndTitle(again);
    return endsAsChineseTitle(title) || (!department.isEmpty() && title.isEmpty());
}

} // namespace

bool rereadChineseRoleRows(TesseractEngine& engine, Pix* pix, const std::string& data, const SlotFill& name, std::vector<RecognizedLine>* lines)
{
    const int h = std::max(1, name.bottom - name.top + 1);
    bool changed = false;
    // Each line is read again once, and a line its reading made is not read again.
    std::vector<QRect> tried;
    for (size_t i = 0; i < lines->size(); ++i) {
        const RecognizedLine line = (*lines)[i];
        const QString head = chineseRoleHead(line.text);
        const QRect place(QPoint(line.left, line.top), QPoint(line.right, line.bottom));
        if (head.isEmpty() || withoutBlanks(head) != withoutBlanks(line.text) || !standsAsRoleLine(line, name)
            || std::find(tried.begin(), tried.end(), place) != tried.end())
            continue;
        tried.push_back(place);
        // Out to the name's ends and the other pieces of its row, and a character or two on past
        // the last piece's end, where the title's last one may stand.
        const int rowHeight = line.bottom - line.top + 1;
        const auto sameRow = [&](const RecognizedLine& other) {
            const int overlap = std::min(other.bottom, line.bottom) - std::max(other.top, line.top);
            return 2 * overlap > std::min(other.bottom - other.top, rowHeight);
        };
        RecognizedLine box = line;
        for (const RecognizedLine& other : *lines) {
            if (sameRow(other) && standsAsRoleLine(other, name) && withoutBlanks(chineseRoleHead(other.text)) == withoutBlanks(other.text)
                && !withoutBlanks(other.text).isEmpty()) {
                box.left = std::min(box.left, other.left);
                box.right = std::max(box.right, other.right);
            }
        }
        box.left = std::min(box.left, name.left);
        box.right = std::max(box.right + kCharactersOn * rowHeight, name.right);
        const QString again = chineseRoleHead(cleanRecognizedText(readBoxAt(engine, pix, data, box, kReadHeight).text));
        if (!holdsMoreOfRole(head, again))
            continue;
        // The pieces of the row the reading holds go with the line read first.
        const auto pieceOfRow = [&](const RecognizedLine& other) {
            return sameRow(other) && other.left >= box.left - h / 4 && other.right <= box.right + h / 4
                && !withoutBlanks(other.text).isEmpty() && withoutBlanks(again).contains(withoutBlanks(other.text));
        };
        box.text = again;
        tried.emplace_back(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
        for (size_t j = lines->size(); j-- > 0;) {
            if (j != i && pieceOfRow((*lines)[j]))
                lines->erase(lines->begin() + qsizetype(j));
        }
        *std::find_if(lines->begin(), lines->end(), [&line](const RecognizedLine& l) {
            return l.left == line.left && l.top == line.top && l.right == line.right && l.text == line.text;
        }) = box;
        changed = true;
        i = size_t(-1);
    }
    return changed;
}
