#include "outside/ocr/chinese/ChineseSurnameSpelling.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/fields/ScriptCardFields.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Where no word spells another character of the name, the words may be no name's, and the ink
// must show more than kClearGain.
constexpr double kUnanchoredGain = 0.10;

// How Hong Kong spells the common surnames (the Cantonese sound, as identity cards print it), and
// the spellings Taiwan uses beside Wade-Giles ("Lee").
const QHash<QChar, QStringList>& hongKongSpellings()
{
    static const QHash<QChar, QStringList> table = [] {
        QHash<QChar, QStringList> out;
        const QString entries = QString::fromUtf8(
            "陳:chan 張:cheung 章:cheung 蔣:cheung 黃:wong 王:wong 汪:wong 李:lee 利:lee 劉:lau 吳:ng 伍:ng 何:ho 梁:leung 郭:kwok "
            "曾:tsang 周:chow,chau 鄒:chau 葉:yip 蕭:siu 鄧:tang 馮:fung 麥:mak 林:lam 黎:lai 賴:lai 謝:tse 徐:tsui 楊:yeung 朱:chu "
            "關:kwan 羅:law,lo 盧:lo,lou 呂:lui 雷:lui 鄭:cheng 蔡:choi,tsoi 江:kong 許:hui 潘:poon 袁:yuen 阮:yuen 譚:tam 唐:tong "
            "湯:tong 方:fong 文:man 萬:man 駱:lok 區:au 歐:au 冼:sin 單:sin 高:ko 蘇:so 馬:ma 余:yu 邱:yau 丘:yau 游:yau 鍾:chung "
            "金:kam 甘:kam 溫:wan 尹:wan 古:koo 顧:koo 彭:pang 石:shek 施:sze 胡:wu 杜:to 戴:tai 莫:mok 姚:yiu 孔:hung 洪:hung "
            "熊:hung 孫:suen 沈:shum 岑:shum 嚴:yim 鮑:pau 程:ching 龐:pong 侯:hau 廖:liu 簡:kan 姜:keung 白:pak 曹:tso 殷:yan "
            "魏:ngai 詹:chim 霍:fok 龍:lung 韋:wai 衛:wai 鄺:kwong 邵:shiu 宋:sung 薛:sit 田:tin 范:fan 顏:ngan 卓:cheuk 翁:yung "
            "容:yung 傅:fu 柯:or 凌:ling 任:yam 董:tung 陸:luk 俞:yu 郁:yuk 植:chik 源:yuen 屈:wat 司:sze 徒:to "
            "陽:yeung 官:kwun 上:sheung");
        for (const QString& entry : entries.split(u' ', Qt::SkipEmptyParts))
            out[entry.front()] += entry.mid(2).split(u',');
        return out;
    }();
    return table;
}

QStringList spellingsOf(QChar han)
{
    return romanisationsOfHan(han) + hongKongSpellings().value(han);
}

QString lettersOf(const QString& word)
{
    return word.toLower().remove(u'-');
}

// Whether the word, or a syllable of it a hyphen sets apart ("Jui-Lin"), spells a character of `han`.
bool spellsAnyOf(const QString& word, const QString& han)
{
    const QStringList syllables = word.toLower().split(u'-', Qt::SkipEmptyParts) << lettersOf(word);
    return std::any_of(han.begin(), han.end(), [&](QChar c) {
        const QStringList ways = spellingsOf(c);
        return std::any_of(syllables.begin(), syllables.end(), [&](const QString& s) { return ways.contains(s); });
    });
}

// The name's family name as one of `words` spells it: its first character, or its first two.
bool familySpelled(const QString& han, const QStringList& words)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& w) {
        return spellsSurname(w, han.left(1)) || (han.size() >= 3 && spellsSurname(w, han.left(2)));
    });
}

} // namespace

bool spellsSurname(const QString& word, const QString& han)
{
    const QString letters = lettersOf(word);
    if (han.size() == 1)
        return spellingsOf(han.front()).contains(letters);
    if (han.size() != 2)
        return false;
    for (const QString& first : spellingsOf(han.front())) {
        if (letters.startsWith(first) && spellingsOf(han.back()).contains(letters.mid(first.size())))
            return true;
    }
    return false;
}

QString romanisedNameAsMail(const QString& romanised)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z]+(?:-[A-Za-z]+)*(?: [A-Za-z]+(?:-[A-Za-z]+)*){1,2}$"));
    const QString text = romanised.trimmed();
    return name.match(text).hasMatch() ? text.toLower().replace(u' ', u'.') + u'@' : QString();
}

QStringList familyNameWords(const QString& romanised, const QString& mail)
{
    static const QRegularExpression latinWord(QStringLiteral("^[A-Za-z]+(?:-[A-Za-z]+)?$"));
    QStringList words;
    for (const QString& word : romanised.split(u' ', Qt::SkipEmptyParts)) {
        if (latinWord.match(word).hasMatch())
            words << word;
    }
    static const QRegularExpression separators(QStringLiteral("[._-]"));
    static const QRegularExpression letters(QStringLiteral("^[a-z]{2,}$"));
    for (const QString& part : mail.section(u'@', 0, 0).toLower().split(separators, Qt::SkipEmptyParts)) {
        if (!letters.match(part).hasMatch())
            continue;
        words << part;
        // An initial before or after the family name ("jtang", "tangj").
        if (part.size() >= 3)
            words << part.mid(1) << part.chopped(1);
    }
    return words;
}

QString nameWithSpelledSurname(const QString& name, const QStringList& words, const InkGain& inkGain)
{
    const QString han = QString(name).remove(u' ');
    if (han.size() < 2 || han.size() > 4 || !std::all_of(han.begin(), han.end(), isHanCharacter) || words.isEmpty()
        || familySpelled(han, words))
        return name;
    // A scrap read before the name: the name after it starts with a surname a word spells and is a
    // name of its own length.
    if (const QString rest = han.mid(1); han.size() >= 3 && familySpelled(rest, words) && isScriptName(rest)
        && std::none_of(words.begin(), words.end(), [&](const QString& w) { return spellsAnyOf(w, han.left(1)); })) {
        const int surname = scriptSurnameLength(rest);
        return rest.left(surname) + u' ' + rest.mid(surname);
    }
    if (!inkGain)
        return name;
    // The words that spell a given name's character are no family name's.
    const QString given = han.mid(1);
    QStringList family;
    for (const QString& w : words) {
        if (!spellsAnyOf(w, given))
            family << w;
    }
    const bool anchored = family.size() < words.size();
    // Surnames ink cannot tell apart (盧 蘆) go to the commoner one: the list runs from the commonest.
    double best = 0, ofCommoner = 0;
    QChar chosen;
    for (QChar surname : chineseSurnames()) {
        if (surname == han.front()
            || std::none_of(family.begin(), family.end(), [&](const QString& w) { return spellsSurname(w, QString(surname)); }))
            continue;
        const double gain = inkGain(0, surname);
        if (gain > best) {
            ofCommoner = best;
            best = gain;
            chosen = surname;
        }
    }
    if (chosen.isNull() || best < (anchored ? kClearGain : kUnanchoredGain) || best - ofCommoner < kGainMargin)
        return name;
    QString out = name;
    out[out.indexOf(han.front())] = chosen;
    return out;
}
