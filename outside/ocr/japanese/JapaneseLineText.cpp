/*
 * Puts right what the engine misreads in Japanese lines: dashes and gaps between block numbers,
 * letters shaped like digits in postal codes, and katakana shaped like kanji among kanji; it also
 * strips blanks or stops from names. Each function takes a string and returns a new one, sharing
 * no state beyond its regular expressions, which are built once on first call. isKanji and isKana
 * serve kanjiLookAlikes alone.
 */
#include "outside/ocr/japanese/JapaneseLineText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isKanji(QChar c)
{
    const ushort u = c.unicode();
    // CJK unified ideographs, extension A, compatibility ideographs, and 々, which repeats the
    // kanji before it.
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF) || u == 0x3005;
}

bool isKana(QChar c)
{
    const ushort u = c.unicode();
    // Hiragana, katakana (the long vowel mark and middle dot among them) and halfwidth katakana.
    return (u >= 0x3041 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F);
}

} // namespace

QString blockNumberDashes(const QString& text)
{
    // Digits joined by what the engine reads for a dash, a dot, or a blank that no floor or room
    // number ("1-2-3 5F") follows.
    static const QRegularExpression run(QStringLiteral(
        R"([0-9０-９]+(?:(?:[ .,・]*[-一ー—–‐－ｰ_][ .,・]*|[.,・]| +(?![0-9０-９]+ *[A-Za-zＡ-Ｚａ-ｚ階号室]))[0-9０-９]+)*)"));
    static const QRegularExpression dash(QStringLiteral(R"([ .,・]*[-一ー—–‐－ｰ_][ .,・]*|[.,・])"));
    static const QRegularExpression blank(QStringLiteral(" +"));
    static const QRegularExpression wideDigit(QStringLiteral("[０-９]"));
    QString out;
    qsizetype at = 0;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString numbers = m.captured();
        // Text between runs is copied as read; `at` keeps the end of the last run.
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        // Only a run with a digit before a dash-like sign is rewritten, so "3.5" or "12 34" alone
        // stay as read; "3.4-5" turns every dot and dash into "-", giving "3-4-5".
        if (numbers.contains(QRegularExpression(QStringLiteral("[0-9０-９][ .,・]*[-一ー—–‐－ｰ_]")))) {
            numbers.replace(dash, numbers.contains(wideDigit) ? QStringLiteral("－") : QStringLiteral("-"));
            // Blanks left after the dashes are gaps: "3ー 1 3" becomes "3-1 3", then "3-13".
            numbers.remove(blank);
        }
        out += numbers;
    }
    return out + text.mid(at);
}

QString postalCodeDigits(const QString& text)
{
    static const QRegularExpression code(
        QStringLiteral(R"((?<![0-9A-Za-z])([0-9ODIlZSB]{3})-([0-9ODIlZSB]{4})(?=\s*[\x{3040}-\x{9FFF}]))"));
    static const QString shapes = QStringLiteral("ODIlZSB");
    // Each letter maps to the digit at the same index of this string.
    static const QString digits = QStringLiteral("0011258");
    QString out = text;
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured();
        // Of the seven characters, at least five must already be digits before any letter is taken
        // as one.
        if (std::count_if(found.begin(), found.end(), [](QChar c) { return c.isDigit(); }) < 5)
            continue;
        // Replacing one character with one keeps the match's offsets valid in `out`.
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i) {
            if (const qsizetype shape = shapes.indexOf(out.at(i)); shape >= 0)
                out[i] = digits.at(shape);
        }
    }
    return out;
}

QChar kanjiShapedLike(QChar c)
{
    static const QString katakana = QStringLiteral("ニロエカタトハー");
    static const QString kanji = QStringLiteral("二口工力夕卜八一");
    const qsizetype shape = katakana.indexOf(c);
    return shape >= 0 ? kanji.at(shape) : QChar();
}

QString withoutBlanks(const QString& text)
{
    // Only the narrow space and the ideographic space U+3000 go; other whitespace stays.
    return QString(text).remove(u' ').remove(QChar(0x3000));
}

QString withoutStops(const QString& name)
{
    static const QRegularExpression stops(QStringLiteral("[。、．，]"));
    // Trimming drops the blanks a removed stop leaves at either end.
    return QString(name).remove(stops).trimmed();
}

QString kanjiLookAlikes(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar shaped = kanjiShapedLike(out.at(i));
        if (shaped.isNull())
            continue;
        // A line end counts as a blank, so in "石井浩ニ" the final ニ follows a kanji and becomes 二.
        const QChar before = i > 0 ? out.at(i - 1) : QChar(u' ');
        const QChar after = i + 1 < out.size() ? out.at(i + 1) : QChar(u' ');
        // A long vowel mark ends kana words too, so only one between two kanji is taken.
        const bool taken = out.at(i) == QChar(0x30FC)
            ? isKanji(before) && isKanji(after)
            : isKanji(before) && (isKanji(after) || (!isKana(after) && !after.isLetterOrNumber()));
        if (taken)
            out[i] = shaped;
    }
    return out;
}
