#include "outside/ocr/japanese/KanaKanjiTwins.h"

#include <array>
#include <utility>

namespace {

// Katakana and the kanji of the same shape.
constexpr std::array<std::pair<char16_t, char16_t>, 7> kTwins{
    {{u'エ', u'工'}, {u'カ', u'力'}, {u'ロ', u'口'}, {u'ニ', u'二'}, {u'ハ', u'八'}, {u'タ', u'夕'}, {u'ー', u'一'}}};

bool isKanji(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

bool isKatakana(QChar c)
{
    return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FC;
}

bool isHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x3096;
}

} // namespace

QString withTwinsInTheirNeighboursScript(const QString& text)
{
    // Kanji between katakana first, so that a katakana word read with one ('ロ一タス') is katakana
    // beside its other twins.
    QString out = text;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        for (const auto& [kana, kanji] : kTwins) {
            if (text.at(i) == kanji && isKatakana(text.at(i - 1)) && isKatakana(text.at(i + 1)))
                out[i] = kana;
        }
    }
    const QString read = out;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QChar before = i > 0 ? read.at(i - 1) : QChar(), after = i + 1 < read.size() ? read.at(i + 1) : QChar();
        const bool kanjiBefore = isKanji(before), kanjiAfter = isKanji(after);
        // Nothing beside it but kanji, one kanji at least.
        const bool amongKanji = (kanjiBefore || kanjiAfter) && (kanjiBefore || !before.isLetter()) && (kanjiAfter || !after.isLetter());
        for (const auto& [kana, kanji] : kTwins) {
            if (read.at(i) == kana && amongKanji)
                out[i] = kanji;
        }
        // 工 in light type whose thin lower bar the scan lost reads as 丁 or a Latin T, also after a
        // trade name's kana ("ひのき丁務店"); 丁 of a block (丁目) or at a word's head is as printed.
        const bool wordBefore = kanjiBefore || isKatakana(before) || isHiragana(before);
        if ((read.at(i) == u'丁' && wordBefore && kanjiAfter && after != u'目') || (read.at(i) == u'T' && amongKanji))
            out[i] = u'工';
    }
    return out;
}
