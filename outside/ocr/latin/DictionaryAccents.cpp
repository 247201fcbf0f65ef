#include "outside/ocr/latin/DictionaryAccents.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/latin/AccentedNames.h"
#include "outside/ocr/names/JobTitleWords.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <map>

namespace {

// The accented words of a language by their bare letters; an empty spelling where the bare letters
// are a word too, or stand for more than one accented word.
using AccentedByBareForm = QHash<QByteArray, QString>;

QString wordListOf(int language)
{
    switch (language) {
    case kLanguageFrench: return QStringLiteral("/usr/share/dict/french");
    case kLanguageSpanish: return QStringLiteral("/usr/share/dict/spanish");
    case kLanguageItalian: return QStringLiteral("/usr/share/dict/italian");
    case kLanguagePortuguese: return QStringLiteral("/usr/share/dict/portuguese");
    default: return {};
    }
}

bool isPlain(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
}

bool isPlain(const QString& word)
{
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The word's letters without their accents: a table of the Latin letters, made once, spares the
// list's many words a decomposition each.
QByteArray bareLetters(const QString& word)
{
    static const QString bareOf = [] {
        QString table(0x250 - 0xC0, QChar());
        for (char16_t c = 0xC0; c < 0x250; ++c)
            table[c - 0xC0] = foldedForWords(QString(QChar(c))).front();
        return table;
    }();
    QString out = word;
    for (QChar& c : out) {
        if (c.unicode() >= 0xC0 && c.unicode() < 0x250)
            c = bareOf[c.unicode() - 0xC0];
    }
    return out.toUtf8();
}

// Each line of the list, as its bytes.
template <typename Take> void forEachLine(const QByteArray& all, Take take)
{
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf('\n', at);
        if (end < 0)
            end = all.size();
        if (end > at)
            take(QByteArrayView(all.constData() + at, end - at));
        at = end + 1;
    }
}

AccentedByBareForm loadWordList(const QString& path)
{
    AccentedByBareForm accented;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return accented;
    const QByteArray all = file.readAll();
    // The accented words first, then the plain words that make their bare letters a word as well;
    // the plain words, most of the list, are only looked up.
    forEachLine(all, [&accented](QByteArrayView bytes) {
        if (isPlain(bytes))
            return;
        const QString word = QString::fromUtf8(bytes).toLower();
        const QByteArray bare = bareLetters(word);
        const auto it = accented.find(bare);
        if (it == accented.end())
            accented.insert(bare, word);
        else if (*it != word)
            it->clear();
    });
    forEachLine(all, [&accented](QByteArrayView bytes) {
        if (!isPlain(bytes))
            return;
        // Names of towns and people stand in the lists with their capital ("Coimbra" beside "coimbrã").
        if (const auto it = accented.find(QByteArray(bytes.data(), bytes.size()).toLower()); it != accented.end())
            it->clear();
    });
    // A French verb's literary past ("rochât" of rocher, beside "rochâmes") is printed on no card, but
    // its bare letters are a family name's ("Rochat"): it gives no marks.
    for (auto it = accented.begin(); it != accented.end(); ++it) {
        if (it->endsWith(u"ât") && accented.contains(it.key().chopped(1) + "mes"))
            it->clear();
    }
    return accented;
}

const AccentedByBareForm& accentedWordsOf(int language)
{
    // Loaded once for each language a card needs, and only then: the lists are large.
    static std::map<int, AccentedByBareForm> lists;
    auto it = lists.find(language);
    if (it == lists.end())
        it = lists.emplace(language, loadWordList(wordListOf(language))).first;
    return it->second;
}

} // namespace

QString withAccentsOfDictionaryWords(const QString& text, int language)
{
    const AccentedByBareForm& accented = accentedWordsOf(language);
    if (accented.isEmpty())
        return text;
    return withWordsRespelled(text, [&accented](const QString& read) {
        if (read.size() < 3)
            return QString();
        if (isPlain(read))
            return accented.value(read.toLower().toLatin1());
        // "Electricité": the accent over the capital lost, those over the small letters read.
        const QString word = read.front().isUpper() ? accented.value(bareLetters(read.toLower())) : QString();
        return !word.isEmpty() && word.mid(1) == read.mid(1).toLower() ? word : QString();
    });
}
