/*
 * Answers word, place and character queries against a Chinese word list that is parsed on the
 * first query, either from bytes the caller passes or from the word splitter's dictionary file.
 * Parsing fills three sets: words of two or more Han characters, those of them tagged as places,
 * and every character of any all-Han entry. Each query simplifies its input one character at a
 * time before looking it up.
 */
#include "outside/ocr/chinese/ChineseWords.h"

#include "outside/ocr/engine/CardLanguage.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <memory>
#include <unicode/translit.h>

namespace {

constexpr char kDictionary[] = "/usr/lib/python3/dist-packages/jieba/dict.txt";

// The traditional character's simplified form; another character as it is.
QChar simplifiedOf(QChar c)
{
    // The transliterator takes long to make and is not safe to share: one for each thread, made when
    // a card first needs it.
    static thread_local std::unique_ptr<icu::Transliterator> toSimplified = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    // Each thread caches both converted and unchanged results, so every character goes through ICU
    // at most once per thread.
    static thread_local QHash<QChar, QChar> done;
    if (!toSimplified || !isHanCharacter(c))
        return c;
    if (const auto found = done.constFind(c); found != done.constEnd())
        return *found;
    icu::UnicodeString text(static_cast<UChar>(c.unicode()));
    toSimplified->transliterate(text);
    // A result that is not exactly one Han character keeps the input.
    const QChar out = text.length() == 1 && isHanCharacter(QChar(text.charAt(0))) ? QChar(text.charAt(0)) : c;
    done.insert(c, out);
    return out;
}

QString simplifiedWord(QStringView word)
{
    QString plain;
    for (QChar c : word)
        plain += simplifiedOf(c);
    return plain;
}

} // namespace

ChineseWords::ChineseWords() = default;

ChineseWords::ChineseWords(const QByteArray& list) : m_list(list)
{
}

QChar ChineseWords::simplified(QChar c)
{
    return simplifiedOf(c);
}

void ChineseWords::load()
{
    // This is set before reading, so a missing file is not retried on each query; the sets then
    // stay empty and every query answers false.
    m_loaded = true;
    if (m_list.isEmpty()) {
        QFile file(QString::fromLatin1(kDictionary));
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_list = file.readAll();
    }
    // Per line, the word runs to the first blank and the tag follows the last blank: in "翡翠 295 n"
    // the word is 翡翠 and the tag is n. In "翡翠 295" the first and last blanks coincide, so tag >
    // blank fails and the word is no place.
    for (qsizetype at = 0; at < m_list.size();) {
        qsizetype end = m_list.indexOf('\n', at);
        if (end < 0)
            end = m_list.size();
        const qsizetype blank = m_list.indexOf(' ', at);
        const QString word = QString::fromUtf8(m_list.constData() + at, (blank < 0 || blank > end ? end : blank) - at);
        // The part of speech after the frequency; "ns" tags a place.
        const qsizetype tag = blank < 0 || blank > end ? -1 : m_list.lastIndexOf(' ', end - 1);
        const bool place = tag > blank && QByteArrayView(m_list.constData() + tag + 1, end - tag - 1).trimmed() == "ns";
        at = end + 1;
        // An entry with any non-Han character contributes nothing, not even its characters.
        if (!std::all_of(word.begin(), word.end(), isHanCharacter))
            continue;
        for (QChar c : word)
            m_characters.insert(c);
        // Single characters feed only writes().
        if (word.size() >= 2)
            m_words.insert(word);
        if (word.size() >= 2 && place)
            m_places.insert(word);
    }
    // The raw bytes are freed once parsed.
    m_list.clear();
}

bool ChineseWords::holds(QStringView word)
{
    if (!m_loaded)
        load();
    return m_words.contains(simplifiedWord(word));
}

bool ChineseWords::holdsPlace(QStringView word)
{
    if (!m_loaded)
        load();
    return m_places.contains(simplifiedWord(word));
}

bool ChineseWords::writes(QChar c)
{
    if (!m_loaded)
        load();
    return m_characters.contains(simplified(c));
}
