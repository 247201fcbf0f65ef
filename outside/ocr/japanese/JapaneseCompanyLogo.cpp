#include "outside/ocr/japanese/JapaneseCompanyLogo.h"

#include "outside/ocr/japanese/JapaneseLegalForms.h"

#include <QStringList>

#include <algorithm>

namespace {

// The most words the engine reads a logo's shape as before the company's name.
constexpr qsizetype kMostLogoWords = 3;

bool isFullWidth(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// The line's type size: its width shared among its characters, a Latin letter or digit half as
// wide as a kanji or kana.
double typeSize(const QString& text, const RecognizedLine& line)
{
    double ems = 0;
    for (const QChar c : text) {
        if (!c.isSpace())
            ems += isFullWidth(c) ? 1.0 : 0.5;
    }
    return ems > 0 ? (line.right - line.left) / ems : 0;
}

// The legal form and at least two characters of a trade name beside it.
bool namesCompanyWhole(const QString& text)
{
    const auto form = japaneseLegalForm().match(text);
    if (!form.hasMatch())
        return false;
    const QString name = QString(text).remove(form.capturedStart(), form.capturedLength());
    return std::count_if(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }) >= 2;
}

} // namespace

QString withoutLogoBeforeJapaneseCompany(const QString& text, const RecognizedLine& line)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // A logo stands half as tall again as the company's characters beside it; a legal form that
    // opens the company's name has none of it before it.
    const bool besideLogo = (line.bottom - line.top) > 1.5 * typeSize(text, line);
    const auto opensWithForm = [](const QString& rest) { return japaneseLegalForm().match(rest).capturedStart() == 0; };
    const auto marks = [](const QString& w) { return std::none_of(w.begin(), w.end(), [](QChar c) { return c.isLetterOrNumber(); }); };
    const auto shortWord = [](const QString& w) {
        return w.size() == 1 || (w.size() == 2 && std::any_of(w.begin(), w.end(), isFullWidth));
    };
    qsizetype scraps = 0;
    while (scraps < kMostLogoWords && scraps + 1 < words.size() && (marks(words.at(scraps)) || shortWord(words.at(scraps))))
        ++scraps;
    for (; scraps > 0; --scraps) {
        const QString rest = words.mid(scraps).join(u' ');
        const bool allMarks = std::all_of(words.begin(), words.begin() + scraps, marks);
        if (namesCompanyWhole(rest) && (allMarks || besideLogo || opensWithForm(rest)))
            return rest;
    }
    return text;
}
