#include "outside/ocr/chinese/HanReadings.h"

#include "outside/ocr/chinese/HanTransliteration.h"
#include "outside/ocr/engine/CardLanguage.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <bzlib.h>

namespace {

constexpr char kReadings[] = "/usr/share/unicode/Unihan_Readings.txt.bz2";

// The text a bzip2 file holds; empty where the file is not whole.
QByteArray decompressed(const QByteArray& packed)
{
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return {};
    QByteArray out;
    char chunk[1 << 16];
    stream.next_in = const_cast<char*>(packed.constData());
    stream.avail_in = unsigned(packed.size());
    int status = BZ_OK;
    while (status == BZ_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = BZ2_bzDecompress(&stream);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // A file cut short ends the input before the stream.
        if (status == BZ_OK && stream.avail_in == 0 && stream.avail_out == sizeof chunk)
            break;
    }
    BZ2_bzDecompressEnd(&stream);
    return status == BZ_STREAM_END ? out : QByteArray();
}

// A reading without its tone, ü kept: "lǘ" is "lü".
QString toneless(const QString& reading)
{
    QString out;
    for (QChar c : reading.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() == 0x0308 && out.endsWith(u'u'))
            out.back() = QChar(0x00FC);
        else if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out;
}

// A character's readings as each source gives them.
struct Readings {
    QStringList mandarin, modern, great;
};

// The readings of each character of the Basic Multilingual Plane, read from the file when first
// needed: the common one (kMandarin), the modern dictionary's (kXHC1983) and the great one's (kHanyuPinyin).
const QHash<char16_t, QStringList>& unihanReadings()
{
    static const QHash<char16_t, QStringList> table = [] {
        QFile file(QString::fromLatin1(kReadings));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<char16_t, QStringList>();
        QHash<char16_t, Readings> read;
        static const QRegularExpression entry(QStringLiteral("(?:[0-9.,*]+:)?([^\\s,]+)"));
        for (const QByteArray& line : decompressed(file.readAll()).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 3 || !fields[0].startsWith("U+") || fields[0].size() != 6)
                continue;
            const QByteArray& field = fields[1];
            bool ok = false;
            const auto code = char16_t(fields[0].mid(2).toUInt(&ok, 16));
            if (!ok || (field != "kMandarin" && field != "kXHC1983" && field != "kHanyuPinyin"))
                continue;
            Readings& of = read[code];
            QStringList& into = field == "kMandarin" ? of.mandarin : field == "kXHC1983" ? of.modern : of.great;
            for (auto it = entry.globalMatch(QString::fromUtf8(fields[2])); it.hasNext();)
                into << toneless(it.next().captured(1));
        }
        QHash<char16_t, QStringList> out;
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            // The great dictionary keeps readings long out of use: it speaks only where the modern one is silent.
            QStringList all = it->mandarin + (it->modern.isEmpty() ? it->great : it->modern);
            all.removeDuplicates();
            if (!all.isEmpty())
                out.insert(it.key(), all);
        }
        return out;
    }();
    return table;
}

} // namespace

QStringList pinyinReadingsOf(QChar han)
{
    if (!isHanCharacter(han))
        return {};
    QStringList out;
    static const QRegularExpression syllable(QStringLiteral("^[a-z]+$"));
    if (const QString icu = transliterated(QString(han), "Han-Latin; Latin-ASCII").toLower().trimmed(); syllable.match(icu).hasMatch())
        out << icu;
    for (QString reading : unihanReadings().value(han.unicode())) {
        reading.replace(QChar(0x00FC), u'u');
        if (syllable.match(reading).hasMatch() && !out.contains(reading))
            out << reading;
    }
    return out;
}

QStringList readingsWithV(QChar han)
{
    if (!isHanCharacter(han))
        return {};
    QStringList out;
    // ICU's reading decomposed, ü a u and a diaeresis (U+0308), then the dictionaries'.
    QStringList readings{toneless(transliterated(QString(han), "Han-Latin; NFD").toLower().trimmed())};
    readings += unihanReadings().value(han.unicode());
    static const QRegularExpression syllable(QStringLiteral("^[ln]ve?$"));
    for (QString reading : readings) {
        reading.replace(QChar(0x00FC), u'v');
        if (syllable.match(reading).hasMatch() && !out.contains(reading))
            out << reading;
    }
    return out;
}
