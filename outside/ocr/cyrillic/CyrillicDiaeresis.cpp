#include "outside/ocr/cyrillic/CyrillicDiaeresis.h"

#include <algorithm>

namespace {

// The dots of ё raise its box by about a third of the small letters' height; a speck of noise or
// the slant of a line by far less than the quarter asked.
constexpr double kLeastRise = 0.25;

// Small letters whose top is the small letters' top: none with a stroke, dots or a breve above.
bool topsAtSmallLetters(QChar c)
{
    static const QString small = QStringLiteral(u"авгджзиклмнопрстухцчшщъыьэюя");
    return small.contains(c);
}

} // namespace

QString cyrillicNameWithDiaeresesOfInk(const QString& name, const std::vector<LetterExtent>& letters)
{
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i).isLetter())
            at.push_back(i);
    }
    if (at.size() != letters.size())
        return name;
    QString spelled = name;
    for (size_t n = 0; n < letters.size(); ++n) {
        if (name.at(at[n]) != QChar(0x435))
            continue;
        // The top of the small letters nearest on either side within the word, as a line may slant.
        std::vector<int> tops;
        for (size_t k = n; k-- > 0 && tops.size() < 2 && at[k] == at[k + 1] - 1;) {
            if (topsAtSmallLetters(name.at(at[k])))
                tops.push_back(letters[k].top);
        }
        const size_t before = tops.size();
        for (size_t k = n + 1; k < letters.size() && tops.size() < before + 2 && at[k] == at[k - 1] + 1; ++k) {
            if (topsAtSmallLetters(name.at(at[k])))
                tops.push_back(letters[k].top);
        }
        if (tops.empty())
            continue;
        std::sort(tops.begin(), tops.end());
        const int top = tops[tops.size() / 2];
        const int height = letters[n].bottom - top;
        if (height > 0 && top - letters[n].top > kLeastRise * height)
            spelled[at[n]] = QChar(0x451);
    }
    return spelled;
}
