#include "outside/ocr/NameColumnFoot.h"

#include "outside/ocr/InkBox.h"
#include "outside/ocr/JapaneseLineText.h"
#include "outside/ocr/NameRowCharacters.h"

#include <algorithm>
#include <leptonica/allheaders.h>

namespace {

// Whether the row `y` of an 8-bit image holds two dots of ink or more between `left` and `right`.
bool rowHasInk(Pix* pix, int y, int left, int right)
{
    int dots = 0;
    for (int x = std::max(0, left); x <= std::min(int(pixGetWidth(pix)) - 1, right) && dots < 2; ++x)
        dots += isInk(pix, x, y);
    return dots >= 2;
}

// How far the ink between `top` and `bottom` reaches from `from` one way (`step`), over gaps of
// paper no wider than `gap`, looking no further than `limit`.
int inkReachesTo(Pix* pix, int from, int step, int limit, int gap, int top, int bottom)
{
    int last = from;
    for (int x = from, paper = 0; x != limit + step && x >= 0 && x < int(pixGetWidth(pix)) && paper <= gap; x += step) {
        if (columnHasInk(pix, x, top, bottom))
            last = x, paper = 0;
        else
            ++paper;
    }
    return last;
}

bool overlaps(const RecognizedLine& a, const RecognizedLine& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

int nameColumnFoot(Pix* pix, const RecognizedLine& name, const std::vector<RecognizedLine>& others)
{
    const int height = int(pixGetHeight(pix));
    const int w = name.right - name.left + 1;
    // The middle of the column: the strokes of a character beside it reach no further in.
    const int coreLeft = name.left + w / 6, coreRight = name.right - w / 6;
    int top = -1;
    for (int y = name.bottom + 1; y < height && y <= name.bottom + 3 * w && top < 0; ++y) {
        if (rowHasInk(pix, y, coreLeft, coreRight))
            top = y;
    }
    if (top < 0)
        return name.bottom;
    // Paper inside a character is less than half its height; between the given name's characters
    // stands as much as between the family name's in the box, set with the same spacing.
    int spacing = 0;
    for (int y = name.top, paper = -1; y <= name.bottom; ++y) {
        if (!rowHasInk(pix, y, coreLeft, coreRight))
            paper += paper >= 0;
        else if (paper < w)
            spacing = std::max(spacing, paper), paper = 0;
        else
            paper = 0;
    }
    const int gap = std::max(w / 2, spacing + w / 10);
    int bottom = top;
    for (int y = top + 1, paper = 0; y < height && paper <= gap; ++y) {
        if (rowHasInk(pix, y, coreLeft, coreRight))
            bottom = y, paper = 0;
        else
            ++paper;
    }
    // More than three characters on is another column set below the name, and a speck is no kanji.
    if (bottom - top + 1 > 3 * w || 4 * (bottom - top + 1) < w)
        return name.bottom;
    int first = coreLeft;
    while (first <= coreRight && !columnHasInk(pix, first, top, bottom))
        ++first;
    int last = coreRight;
    while (last >= first && !columnHasInk(pix, last, top, bottom))
        --last;
    // The ink across, its strokes a tenth of the column apart at most, is the column's width: a row
    // or a wider column is no part of the name.
    const int left = inkReachesTo(pix, first, -1, name.left - w / 2, w / 10, top, bottom);
    const int right = inkReachesTo(pix, last, 1, name.right + w / 2, w / 10, top, bottom);
    if (left < name.left - w / 4 || right > name.right + w / 4 || 2 * (right - left + 1) < w)
        return name.bottom;
    const RecognizedLine foot{{}, left, top, right, bottom, 0};
    if (std::any_of(others.begin(), others.end(), [&](const RecognizedLine& o) { return overlaps(foot, o); }))
        return name.bottom;
    return bottom;
}

std::optional<size_t> givenNameColumnBelow(const RecognizedLine& name, const std::vector<RecognizedLine>& columns)
{
    const int w = name.right - name.left + 1;
    for (size_t i = 0; i < columns.size(); ++i) {
        const RecognizedLine& c = columns[i];
        const int width = c.right - c.left + 1;
        const int shared = std::min(c.right, name.right) - std::max(c.left, name.left) + 1;
        const qsizetype characters = withoutBlanks(c.text).size();
        if (c.top <= name.bottom || c.top - name.bottom > 3 * w || 3 * shared < 2 * std::min(w, width) || 2 * width < w
            || 4 * width > 5 * w || characters < 1 || characters > 3 || !isKanaAndKanji(withoutBlanks(c.text)))
            continue;
        const RecognizedLine gap{{}, std::max(c.left, name.left), name.bottom + 1, std::min(c.right, name.right), c.top - 1, 0};
        if (std::none_of(columns.begin(), columns.end(), [&](const RecognizedLine& o) { return &o != &c && overlaps(gap, o); }))
            return i;
    }
    return std::nullopt;
}

void readNameColumnFoot(TesseractEngine& engine, Pix* pix, ResultSlots* fields, ColumnReading* columns)
{
    SlotFill* name = &(*fields)[kNameSlot];
    const RecognizedLine box{name->text, name->left, name->top, name->right, name->bottom, 0};
    const auto within = [&](const RecognizedLine& l) {
        return l.left >= box.left - 2 && l.top >= box.top - 2 && l.right <= box.right + 2 && l.bottom <= box.bottom + 2;
    };
    if (const std::optional<size_t> at = givenNameColumnBelow(box, columns->columns)) {
        const RecognizedLine given = columns->columns[*at];
        const QString joint = name->text.contains(u' ') ? QString() : QStringLiteral(" ");
        for (SlotFill& other : *fields) {
            if (&other != name && other.filled && other.left >= given.left - 2 && other.top >= given.top - 2
                && other.right <= given.right + 2 && other.bottom <= given.bottom + 2)
                other = {};
        }
        name->text += joint + withoutBlanks(given.text);
        for (size_t i = 0; i < columns->columns.size(); ++i) {
            RecognizedLine& c = columns->columns[i];
            if (!within(c))
                continue;
            c.text = name->text, c.bottom = given.bottom;
            if (i < columns->otherReadings.size() && !columns->otherReadings[i].isEmpty())
                columns->otherReadings[i] += joint + withoutBlanks(given.text);
        }
        columns->columns.erase(columns->columns.begin() + qsizetype(*at));
        if (*at < columns->otherReadings.size())
            columns->otherReadings.erase(columns->otherReadings.begin() + qsizetype(*at));
        name->left = std::min(name->left, given.left), name->right = std::max(name->right, given.right), name->bottom = given.bottom;
        return;
    }
    std::vector<RecognizedLine> others;
    std::copy_if(columns->columns.begin(), columns->columns.end(), std::back_inserter(others), [&](const RecognizedLine& c) { return !within(c); });
    others.insert(others.end(), columns->rows.begin(), columns->rows.end());
    const int foot = nameColumnFoot(pix, box, others);
    if (foot == box.bottom)
        return;
    const QString read = withoutBlanks(name->text);
    const auto below = characterRowsOfColumn(pix, {{}, box.left, box.bottom + 1, box.right, foot, 0}, true);
    const auto characters = characterReadingsOfColumn(engine, pix, box.left, box.top, box.right, foot, true);
    if (below.empty() || characters.size() != size_t(read.size()) + below.size())
        return;
    QString added;
    for (size_t i = size_t(read.size()); i < characters.size(); ++i)
        added += characters[i].front();
    if (!isKanaAndKanji(added) || added.size() != qsizetype(below.size()))
        return;
    // The blank between family and given name is paper of half a character or more.
    const auto above = characterRowsOfColumn(pix, box, true);
    const int gap = below.front().first - (above.empty() ? box.bottom : above.back().second) - 1;
    const QString joint = 2 * gap >= box.right - box.left + 1 && !name->text.contains(u' ') ? QStringLiteral(" ") : QString();
    name->text += joint + added;
    for (size_t i = 0; i < columns->columns.size(); ++i) {
        RecognizedLine& c = columns->columns[i];
        if (!within(c))
            continue;
        c.text = name->text, c.bottom = foot;
        if (i < columns->otherReadings.size() && !columns->otherReadings[i].isEmpty())
            columns->otherReadings[i] += joint + added;
    }
    name->bottom = foot;
}
