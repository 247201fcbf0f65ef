/*
 * Keeps a set of words of two or more Han characters and answers whether a given word is among
 * them. The set is built on the first query, from the bytes given to the constructor or else from
 * a dictionary file. A word is looked up after each of its characters is turned from traditional
 * to simplified with an ICU transliterator. Each thread keeps its own transliterators and
 * remembers each character it has converted.
 */
#include "outside/ocr/ChineseWords.h"

#include "outside/ocr/CardLanguage.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unicode/translit.h>

namespace {

constexpr char kDictionary[] = "/usr/lib/python3/dist-packages/jieba/dict.txt";

// The transliterators take long to make and are not safe to share: one for each thread and way.
QChar converted(QChar c, const char* way)
{
    struct Made {
        std::unique_ptr<icu::Transliterator> transliterator;
        QHash<QChar, QChar> done;
    };
    static thread_local std::map<std::string, Made> made;
    // The entry is created empty on first use; if creating the transliterator fails, it stays null
    // and the next call tries again.
    Made& m = made[way];
    if (!m.transliterator) {
        UErrorCode status = U_ZERO_ERROR;
        m.transliterator.reset(icu::Transliterator::createInstance(way, UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m.transliterator.reset();
    }
    if (!m.transliterator || !isHanCharacter(c))
        return c;
    if (const auto found = m.done.constFind(c); found != m.done.constEnd())
        return *found;
    icu::UnicodeString text(static_cast<UChar>(c.unicode()));
    m.transliterator->transliterate(text);
    // A result that is not a single Han character falls back to `c`, and that answer is cached
    // too.
    const QChar out = text.length() == 1 && isHanCharacter(QChar(text.charAt(0))) ? QChar(text.charAt(0)) : c;
    m.done.insert(c, out);
    return out;
}

} // namespace

ChineseWords::ChineseWords() = default;

ChineseWords::ChineseWords(const QByteArray& list) : m_list(list)
{
}

QChar ChineseWords::simplified(QChar c)
{
    return converted(c, "Hant-Hans");
}

void ChineseWords::load()
{
    // This is set before reading, so a dictionary that cannot be opened is not tried again, and
    // every later `holds` answers false.
    m_loaded = true;
    if (m_list.isEmpty()) {
        QFile file(QString::fromLatin1(kDictionary));
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_list = file.readAll();
    }
    for (qsizetype at = 0; at < m_list.size();) {
        qsizetype end = m_list.indexOf('\n', at);
        if (end < 0)
            end = m_list.size();
        const qsizetype blank = m_list.indexOf(' ', at);
        // The word is the line up to its first blank, or the whole line if it has none: "翡翠 3 n"
        // gives "翡翠".
        const QString word = QString::fromUtf8(m_list.constData() + at, (blank < 0 || blank > end ? end : blank) - at);
        at = end + 1;
        if (word.size() < 2 || !std::all_of(word.begin(), word.end(), isHanCharacter))
            continue;
        m_words.insert(word);
    }
    m_list.clear();
}

bool ChineseWords::holds(QStringView word)
{
    if (!m_loaded)
        load();
    QString plain;
    for (QChar c : word)
        plain += simplified(c);
    return m_words.contains(plain);
}
