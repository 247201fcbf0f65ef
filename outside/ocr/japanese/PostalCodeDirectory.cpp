/*
 * Turns EUC-JIS-2004 dictionary bytes into text, and looks up a memory-mapped postal code
 * dictionary both ways. placesOf binary-searches the mapped bytes for a code's line. codeOfPlace
 * converts the whole file once into a hash from place names to codes, then matches the longest
 * leading place of a line. Both go through open, which tries to map the file only once.
 */
#include "outside/ocr/japanese/PostalCodeDirectory.h"

#include <QRegularExpression>

#include <algorithm>
#include <iconv.h>
#include <string_view>

namespace {

// Opening a converter costs more than the line it converts: each thread keeps one, set back to
// its first state before every text.
struct DictionaryConverter {
    // iconv_open gives iconv_t(-1) when the conversion is unavailable; both the destructor and
    // fromDictionaryText check for it.
    iconv_t cd = ::iconv_open("UTF-8", "EUC-JISX0213");
    ~DictionaryConverter()
    {
        if (cd != iconv_t(-1))
            ::iconv_close(cd);
    }
};

} // namespace

QString fromDictionaryText(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // Each thread opens its own converter on its first call, since an iconv descriptor holds
    // conversion state.
    thread_local const DictionaryConverter converter;
    const iconv_t cd = converter.cd;
    if (cd == iconv_t(-1))
        return {};
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a non-const input pointer, so the bytes are copied.
    std::string in(bytes);
    std::string out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t left = in.size();
    size_t room = out.size();
    // iconv returns -1 when it meets an invalid sequence or runs out of room. The result is then
    // empty, never a part of the text.
    const bool ok = ::iconv(cd, &src, &left, &dst, &room) != size_t(-1);
    // What is left of `room` gives the number of bytes written.
    return ok ? QString::fromUtf8(out.data(), qsizetype(out.size() - room)) : QString();
}

PostalCodeDirectory::PostalCodeDirectory(const QString& path) : m_file(path)
{
}

bool PostalCodeDirectory::open()
{
    // A failure to open or map is not retried; m_data then stays null and every lookup is empty.
    if (!m_tried) {
        m_tried = true;
        if (m_file.open(QIODevice::ReadOnly)) {
            m_size = m_file.size();
            m_data = m_file.map(0, m_size);
        }
    }
    return m_data;
}

QStringList PostalCodeDirectory::placesOf(const QString& code)
{
    if (code.size() != 7 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) || !open())
        return {};
    const std::string_view text(reinterpret_cast<const char*>(m_data), size_t(m_size));
    // The trailing blank makes a match exact: the key is the code's seven digits and the blank
    // that ends it.
    const std::string key = code.toStdString() + ' ';
    // Entries are lines "3691305 /埼玉県秩父郡長瀞町長瀞/" in the order of their codes, after comment
    // lines that start with ';'.
    const auto lineStart = [&](size_t at) {
        const size_t nl = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
        return nl == std::string_view::npos ? size_t(0) : nl + 1;
    };
    size_t low = 0;
    size_t high = text.size();
    while (low < high) {
        // The byte midpoint is stepped back to the start of its line, so whole lines are compared.
        // The entry, if present, always lies in [low, high).
        const size_t start = lineStart(low + (high - low) / 2);
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.rfind(key, 0) == 0) {
            QStringList places;
            for (const QString& place : fromDictionaryText(line.substr(key.size())).split(u'/', Qt::SkipEmptyParts))
                places.append(place);
            return places;
        }
        // Comment lines lie before the entries, so they, like empty lines, move the search
        // forward.
        if (line.empty() || line.front() == ';' || line.substr(0, key.size()) < key)
            low = end + 1;
        else
            high = start;
    }
    return {};
}

QString PostalCodeDirectory::codeOfPlace(const QString& line)
{
    // The index is built on the first call only. If open fails then, later calls search an empty
    // hash and return empty.
    if (!m_indexed) {
        m_indexed = true;
        if (!open())
            return {};
        // Each place under its code, with and without its prefecture; the codes of whole
        // municipalities ("9500000") name no district and are left out.
        static const QRegularExpression prefecture(QStringLiteral("^(?:北海道|東京都|..府|..県|...県)"));
        const QString text = fromDictionaryText(std::string_view(reinterpret_cast<const char*>(m_data), size_t(m_size)));
        for (QStringView entry : QStringView(text).split(u'\n')) {
            // Digits 4–7 of "0000" mark a whole municipality's code, which is left out.
            if (entry.size() < 10 || entry.front() == u';' || entry.mid(3, 4) == u"0000")
                continue;
            const QString code = entry.left(7).toString();
            for (QStringView place : entry.mid(8).split(u'/', Qt::SkipEmptyParts)) {
                const QString whole = place.toString();
                const auto m = prefecture.match(whole);
                // "埼玉県秩父郡長瀞町長瀞" is keyed as itself and as "秩父郡長瀞町長瀞". Without a prefecture the
                // second key is empty and is skipped by the length test.
                for (const QString& key : {whole, m.hasMatch() ? whole.mid(m.capturedLength()) : QString()}) {
                    if (key.size() < 3)
                        continue;
                    const auto it = m_codeOfPlace.constFind(key);
                    // A key seen under a different code gets an empty code, and stays empty
                    // because no later code equals it.
                    m_codeOfPlace.insert(key, it == m_codeOfPlace.constEnd() || *it == code ? code : QString());
                }
            }
        }
    }
    // Prefixes are tried from 30 characters down to 3, so the longest place wins. An empty code
    // found there is returned as the answer "several codes".
    for (qsizetype length = std::min<qsizetype>(line.size(), 30); length >= 3; --length) {
        const auto it = m_codeOfPlace.constFind(line.left(length));
        if (it != m_codeOfPlace.constEnd())
            return *it;
    }
    return {};
}
