#include "outside/ocr/ChineseNameInk.h"

#include "outside/ocr/CardLanguage.h"

#include <algorithm>
#include <set>

namespace {

// The engine is sure of a character it reads again alike from this confidence on.
constexpr int kSureConfidence = 90;
// The ink of a character looks like another when its likeness gains this much over the one read,
// and the choice is sure when it is this far ahead of the next; an alternative weighed by the engine
// already gains a little, so the bar is above that of a character the e-mail spells.
constexpr double kClearGain = 0.10;
constexpr double kGainMargin = 0.03;

} // namespace

QString nameChosenByInk(const QString& name, const std::vector<TesseractEngine::Symbol>& reread, const InkGain& inkGain)
{
    QString out = name;
    std::vector<qsizetype> places; // of the name's characters, blanks skipped
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isSpace())
            continue;
        if (!isHanCharacter(name[i]))
            return name;
        places.push_back(i);
    }
    if (!inkGain || places.size() < 2 || places.size() != reread.size())
        return name;
    for (size_t at = 0; at < places.size(); ++at) {
        const QChar read = name[places[at]];
        const TesseractEngine::Symbol& again = reread[at];
        if (again.text == QString(read) && again.confidence >= kSureConfidence)
            continue;
        std::set<QChar> candidates;
        std::vector<QString> choices{again.text};
        choices.insert(choices.end(), again.choices.begin(), again.choices.end());
        for (const QString& choice : choices) {
            if (choice.size() == 1 && isHanCharacter(choice.front()) && choice.front() != read)
                candidates.insert(choice.front());
        }
        double best = 0, second = 0;
        QChar chosen;
        for (QChar candidate : candidates) {
            const double gain = inkGain(qsizetype(at), candidate);
            if (gain > best) {
                second = best;
                best = gain;
                chosen = candidate;
            } else {
                second = std::max(second, gain);
            }
        }
        if (best >= kClearGain && best - second >= kGainMargin)
            out[places[at]] = chosen;
    }
    return out;
}
