#include "outside/ocr/vertical/ColumnCompanyKanji.h"

#include "outside/ocr/japanese/JapaneseLegalForms.h"
#include "outside/ocr/japanese/JapaneseLineText.h"

namespace {

// How much more like the row's kanji the ink must be: look-alikes (青 責) stand a tenth apart or
// less, and the row reading it too is the second witness.
constexpr double kClearlyMoreLike = 0.05;

bool isKanji(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

} // namespace

QString companyWithKanjiOfItsInk(const QString& company, const QStringList& rowReading,
                                 const std::function<double(qsizetype, QChar)>& likeness)
{
    const QString bare = withoutBlanks(company);
    const QRegularExpressionMatch form = japaneseLegalForm().match(bare);
    if (!likeness || rowReading.isEmpty() || !form.hasMatch())
        return company;
    const bool formFirst = form.capturedStart() == 0;
    if (rowReading.size() != bare.size() && !formFirst && form.capturedEnd() != bare.size())
        return company;
    const qsizetype from = formFirst ? form.capturedEnd() : 0;
    const qsizetype to = formFirst ? bare.size() : form.capturedStart();
    const qsizetype offset = formFirst ? rowReading.size() - bare.size() : 0;
    QString out = bare;
    for (qsizetype i = from; i < to; ++i) {
        const qsizetype at = i + offset;
        if (at < 0 || at >= rowReading.size() || rowReading.at(at).size() != 1)
            continue;
        const QChar read = bare.at(i), other = rowReading.at(at).front();
        if (other == read || !isKanji(read) || !isKanji(other))
            continue;
        const double asRead = likeness(i, read), asOther = likeness(i, other);
        if (asOther > asRead + kClearlyMoreLike)
            out[i] = other;
    }
    if (out == bare)
        return company;
    // The blanks stay where they were.
    QString kept = company;
    for (qsizetype i = 0, at = 0; i < kept.size(); ++i) {
        if (kept.at(i) != u' ' && kept.at(i) != QChar(0x3000))
            kept[i] = out.at(at++);
    }
    return kept;
}
