#include "outside/ocr/chinese/ChineseNameInk.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/fields/ScriptCardFields.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// The engine is sure of a character it reads again alike from this confidence on.
constexpr int kSureConfidence = 90;
// The ink of a character looks like another when its likeness gains this much over the one read,
// and the choice is sure when it is this far ahead of the next; an alternative weighed by the engine
// already gains a little, so the bar is above that of a character the e-mail spells.
constexpr double kClearNameGain = 0.10;
constexpr double kNameGainMargin = 0.03;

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
    // A common surname as read is kept: the engine reads such a known character surely, and a
    // doubted reading of it more often cuts the row than misreads it.
    for (size_t at = size_t(scriptSurnameLength(QString(name).remove(u' '))); at < places.size(); ++at) {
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
        if (const QChar chosen = clearlyMostLike(candidates, [&](QChar c) { return inkGain(qsizetype(at), c); }, kClearNameGain, kNameGainMargin); !chosen.isNull())
            out[places[at]] = chosen;
    }
    return out;
}

QString nameWithSurnameOfInk(const QString& name, const InkGain& inkGain)
{
    const QString han = QString(name).remove(u' ');
    if (!inkGain || han.size() < 2 || han.size() > 4 || !std::all_of(han.begin(), han.end(), isHanCharacter)
        || scriptSurnameLength(han) > 0)
        return name;
    const QString& surnames = chineseSurnames();
    const std::set<QChar> candidates(surnames.begin(), surnames.end());
    const QChar chosen = clearlyMostLike(candidates, [&](QChar c) { return inkGain(0, c); }, kClearNameGain, kNameGainMargin);
    if (chosen.isNull())
        return name;
    QString out = name;
    out[out.indexOf(han.front())] = chosen;
    return out;
}
