#include "outside/ocr/vertical/NameColumnEnds.h"

#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/japanese/JapanesePersonWords.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/InkBox.h"

#include <algorithm>
#include <cstdlib>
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

// The far end of the ink in line with the name's column beyond its box one way (`step`: 1 down, -1
// up), as `nameColumnFoot` finds it below; the box's edge where none stands there.
int nameColumnEnd(Pix* pix, const RecognizedLine& name, const std::vector<RecognizedLine>& others, int step)
{
    const int height = int(pixGetHeight(pix));
    const int w = name.right - name.left + 1;
    const int edge = step > 0 ? name.bottom : name.top;
    // The middle of the column: the strokes of a character beside it reach no further in.
    const int coreLeft = name.left + w / 6, coreRight = name.right - w / 6;
    int nearEnd = -1;
    for (int y = edge + step; y >= 0 && y < height && std::abs(y - edge) <= 3 * w && nearEnd < 0; y += step) {
        if (rowHasInk(pix, y, coreLeft, coreRight))
            nearEnd = y;
    }
    if (nearEnd < 0)
        return edge;
    // Paper inside a character is less than half its height; between the name's characters beyond
    // the box stands as much as between those in it, set with the same spacing.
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
    int farEnd = nearEnd;
    for (int y = nearEnd + step, paper = 0; y >= 0 && y < height && paper <= gap; y += step) {
        if (rowHasInk(pix, y, coreLeft, coreRight))
            farEnd = y, paper = 0;
        else
            ++paper;
    }
    const int top = std::min(nearEnd, farEnd), bottom = std::max(nearEnd, farEnd);
    // More than three characters on is another column set in line with the name, and a speck is no kanji.
    if (bottom - top + 1 > 3 * w + 2 * spacing || 4 * (bottom - top + 1) < w)
        return edge;
    int first = coreLeft;
    while (first <= coreRight && !columnHasInk(pix, first, top, bottom))
        ++first;
    int last = coreRight;
    while (last >= first && !columnHasInk(pix, last, top, bottom))
        --last;
    // The ink across, its strokes a tenth of the column apart at most, is the column's width: a row
    // or a wider column is no part of the name. A column beside, set close, has ink of its own.
    int leftmost = name.left - w / 2, rightmost = name.right + w / 2;
    for (const RecognizedLine& o : others) {
        if (o.top > bottom || o.bottom < top)
            continue;
        if (o.left > coreRight)
            rightmost = std::min(rightmost, o.left - 1);
        else if (o.right < coreLeft)
            leftmost = std::max(leftmost, o.right + 1);
    }
    const int left = inkReachesTo(pix, first, -1, leftmost, w / 10, top, bottom);
    const int right = inkReachesTo(pix, last, 1, rightmost, w / 10, top, bottom);
    if (left < name.left - w / 4 || right > name.right + w / 4 || 2 * (right - left + 1) < w)
        return edge;
    const RecognizedLine beyond{{}, left, top, right, bottom, 0};
    if (std::any_of(others.begin(), others.end(), [&](const RecognizedLine& o) { return overlaps(beyond, o); }))
        return edge;
    return farEnd;
}

// Whether `line` lies within the name's box `box`.
bool within(const RecognizedLine& box, const RecognizedLine& line)
{
    return line.left >= box.left - 2 && line.top >= box.top - 2 && line.right <= box.right + 2 && line.bottom <= box.bottom + 2;
}

// The card's columns but the name's, and its rows: what ink beside the name's column may be.
std::vector<RecognizedLine> othersThanName(const RecognizedLine& box, const ColumnReading& columns)
{
    std::vector<RecognizedLine> others;
    std::copy_if(columns.columns.begin(), columns.columns.end(), std::back_inserter(others),
                 [&](const RecognizedLine& c) { return !within(box, c); });
    others.insert(others.end(), columns.rows.begin(), columns.rows.end());
    return others;
}

} // namespace

int nameColumnFoot(Pix* pix, const RecognizedLine& name, const std::vector<RecognizedLine>& others)
{
    return nameColumnEnd(pix, name, others, 1);
}

int nameColumnHead(Pix* pix, const RecognizedLine& name, const std::vector<RecognizedLine>& others)
{
    return nameColumnEnd(pix, name, others, -1);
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
            if (!within(box, c))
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
    const int foot = nameColumnFoot(pix, box, othersThanName(box, *columns));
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
        if (!within(box, c))
            continue;
        c.text = name->text, c.bottom = foot;
        if (i < columns->otherReadings.size() && !columns->otherReadings[i].isEmpty())
            columns->otherReadings[i] += joint + added;
    }
    name->bottom = foot;
}

void readNameColumnHead(TesseractEngine& engine, Pix* pix, ResultSlots* fields, ColumnReading* columns)
{
    SlotFill* name = &(*fields)[kNameSlot];
    const RecognizedLine box{name->text, name->left, name->top, name->right, name->bottom, 0};
    const int head = nameColumnHead(pix, box, othersThanName(box, *columns));
    if (head == box.top)
        return;
    const QString read = withoutBlanks(name->text);
    const auto above = characterRowsOfColumn(pix, {{}, box.left, head, box.right, box.top - 1, 0}, true);
    const auto characters = characterReadingsOfColumn(engine, pix, box.left, head, box.right, box.bottom, true);
    if (above.empty() || characters.size() != above.size() + size_t(read.size()))
        return;
    QString added;
    for (size_t i = 0; i < above.size(); ++i)
        added += characters[i].front();
    // A role's word set above the name is no part of it.
    if (!isKanaAndKanji(added) || added.size() != qsizetype(above.size()) || namesAJapaneseRole(added))
        return;
    // The family name ends at paper of half a character or more, wider than any between the
    // characters in the box: the blank the engine read among those was no name's end.
    const auto inBox = characterRowsOfColumn(pix, box, true);
    int spacing = 0;
    for (size_t i = 1; i < inBox.size(); ++i)
        spacing = std::max(spacing, inBox[i].first - inBox[i - 1].second - 1);
    const int w = box.right - box.left + 1;
    const int gap = (inBox.empty() ? box.top : inBox.front().first) - above.back().second - 1;
    const bool apart = 2 * gap >= w && gap > spacing + w / 10;
    const auto headed = [&](const QString& text) { return apart ? added + u' ' + withoutBlanks(text) : added + text; };
    for (size_t i = 0; i < columns->columns.size(); ++i) {
        RecognizedLine& c = columns->columns[i];
        if (!within(box, c))
            continue;
        c.text = headed(name->text), c.top = head;
        if (i < columns->otherReadings.size() && !columns->otherReadings[i].isEmpty())
            columns->otherReadings[i] = headed(columns->otherReadings[i]);
    }
    name->text = headed(name->text);
    name->top = head;
}
