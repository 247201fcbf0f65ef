#include "outside/ocr/CompanyReadings.h"

#include "outside/ocr/JapaneseLegalForms.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The engine is sure of a row it reads cleanly at this confidence or more, and doubts it below
// this one.
constexpr int kSureConfidence = 90;
constexpr int kDoubtedConfidence = 80;

bool isJapaneseLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3041 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || u == 0x3005;
}

} // namespace

bool isDamagedLatinCompany(const QString& text, const RecognizedLine& line)
{
    if (line.confidence < kDoubtedConfidence)
        return true;
    // Names spell themselves in letters, digits and the marks that join words: "&", "'", "-", "/".
    static const QRegularExpression strayMark(QStringLiteral(R"([^\p{L}\p{N}\s.,&'’\-/()+](?=\p{L})|(?<=\p{L})[^\p{L}\p{N}\s.,&'’\-/()+])"));
    if (strayMark.match(text).hasMatch())
        return true;
    // The words of a company's name are capitalised but for short joining ones ("of", "and").
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const bool capitalised = std::any_of(words.begin(), words.end(), [](const QString& w) { return w.front().isUpper(); });
    static const QRegularExpression smallWord(QStringLiteral(R"(^\p{Ll}{4,}$)"));
    return capitalised
        && std::any_of(words.begin(), words.end(), [](const QString& w) { return smallWord.match(w).hasMatch(); });
}

bool readsAsWholeJapaneseCompany(const QString& text, const RecognizedLine& line)
{
    if (line.confidence < kSureConfidence)
        return false;
    const auto form = japaneseLegalForm().match(text);
    if (!form.hasMatch())
        return false;
    // The trade name is one word: a blank inside it or a word apart before it is a scrap of ink.
    const QString name = QString(text).remove(form.capturedStart(), form.capturedLength()).trimmed();
    return name.size() >= 2 && std::all_of(name.begin(), name.end(), isJapaneseLetter);
}
