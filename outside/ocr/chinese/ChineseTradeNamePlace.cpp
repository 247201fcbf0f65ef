#include "outside/ocr/chinese/ChineseTradeNamePlace.h"

#include "outside/ocr/chinese/ChineseWords.h"
#include "outside/ocr/engine/CardLanguage.h"

#include <algorithm>

namespace {

// Provinces' and cities' names run two to three characters before their mark (黑龙江省).
constexpr qsizetype kShortestPlace = 2;
constexpr qsizetype kLongestPlace = 3;

// The marks that close a province's, a city's or a county's name.
const QString& placeMarks()
{
    static const QString marks = QString::fromUtf8("省市县縣");
    return marks;
}

} // namespace

qsizetype placeBeforeTradeName(const QString& company, ChineseWords& words)
{
    for (qsizetype length = kLongestPlace; length >= kShortestPlace; --length) {
        const QString name = company.left(length);
        if (name.size() < length || !std::all_of(name.begin(), name.end(), isHanCharacter))
            continue;
        for (const QChar mark : placeMarks()) {
            if (!words.holds(name + mark))
                continue;
            const qsizetype place = company.size() > length && company[length] == mark ? length + 1 : length;
            // A place and nothing after it names no company of its own.
            return company.size() > place ? place : 0;
        }
    }
    return 0;
}
