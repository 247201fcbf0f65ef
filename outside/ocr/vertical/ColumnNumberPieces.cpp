/*
 * Tells whether text holds a whole number of Japan's plan, and joins column boxes that each hold
 * only a piece of one. holdsJapaneseNumber cuts digit runs from the text, puts each in the plan's
 * form and tests its groups. joinNumberPieces applies it, through the caller's `shaped`, to each
 * box and to the pair read again as one, keeping that reading only when it passes.
 */
#include "outside/ocr/vertical/ColumnNumberPieces.h"

#include "outside/ocr/japanese/JapaneseNumberForm.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

bool holdsJapaneseNumber(const QString& text)
{
    // A dash or blank stays in a run only before a digit, so "03-3567-8901" is one run and a
    // trailing dash ends it.
    static const QRegularExpression run(QStringLiteral(R"(\+?[0-9](?:[0-9]|[\- ](?=[0-9]))*)"));
    static const QRegularExpression separators(QStringLiteral("[- ]+"));
    for (auto it = run.globalMatch(text); it.hasNext();) {
        if (isJapaneseNumberForm(inJapaneseNumberForm(it.next().captured()).split(separators, Qt::SkipEmptyParts)))
            return true;
    }
    return false;
}

void joinNumberPieces(std::vector<RecognizedLine>* columns, const std::function<RecognizedLine(const RecognizedLine&)>& readAlone,
                      const std::function<QString(const RecognizedLine&)>& shaped)
{
    static const QRegularExpression digit(QStringLiteral("[0-9０-９]"));
    const auto piece = [&](const RecognizedLine& c) { return c.text.contains(digit) && !holdsJapaneseNumber(shaped(c)); };
    for (size_t i = 0; i < columns->size(); ++i) {
        for (size_t j = 0; j < columns->size(); ++j) {
            const RecognizedLine& a = (*columns)[i];
            const RecognizedLine& b = (*columns)[j];
            const int wider = std::max(a.right - a.left, b.right - b.left);
            const int narrower = std::min(a.right - a.left, b.right - b.left);
            // A leaning column's pieces stand aside of one another by the lean; a label widens its box.
            const int shared = std::min(a.right, b.right) - std::max(a.left, b.left);
            // A negative gap means b starts inside a; for widths 40 and 30, shared must reach 10.
            if (i == j || b.top <= a.top || b.bottom <= a.bottom || b.top - a.bottom > 8 * wider || 3 * shared < narrower || !piece(a)
                || !piece(b))
                continue;
            RecognizedLine read = readAlone({{}, std::min(a.left, b.left), a.top, std::max(a.right, b.right), b.bottom, 0});
            if (!holdsJapaneseNumber(shaped(read)))
                continue;
            (*columns)[i] = read;
            columns->erase(columns->begin() + qsizetype(j));
            // Wraps to the largest size_t so ++i restarts at 0 after the erase; each join removes
            // one column, so the loops end.
            i = size_t(-1);
            break;
        }
    }
}
