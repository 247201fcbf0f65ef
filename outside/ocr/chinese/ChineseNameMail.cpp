#include "outside/ocr/chinese/ChineseNameMail.h"

#include "outside/ocr/chinese/HanReadings.h"
#include "outside/ocr/chinese/HanTransliteration.h"
#include "outside/ocr/engine/CardLanguage.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A character whose place no other character of the name spelled by the address confirms asks this
// much more of the ink than kClearGain.
constexpr double kUnanchoredGain = 0.06;

QString hanOf(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (isHanCharacter(c))
            out += c;
    }
    return out;
}

// The syllables an address may spell a Han character with: its romanisations, and ü as v.
QStringList addressSpellingsOfHan(QChar han)
{
    return romanisationsOfHan(han) + readingsWithV(han);
}

// The Wade-Giles spelling of a toneless pinyin syllable, apostrophes and umlauts left out as cards do.
QString wadeGilesOf(const QString& pinyin)
{
    static const QHash<QString, QString> whole{{u"zhi"_s, u"chih"_s},  {u"chi"_s, u"chih"_s}, {u"shi"_s, u"shih"_s}, {u"ri"_s, u"jih"_s},
                                               {u"zi"_s, u"tzu"_s},    {u"ci"_s, u"tzu"_s},   {u"si"_s, u"ssu"_s},   {u"er"_s, u"erh"_s},
                                               {u"you"_s, u"yu"_s},    {u"ye"_s, u"yeh"_s},   {u"yan"_s, u"yen"_s},  {u"yue"_s, u"yueh"_s},
                                               {u"yong"_s, u"yung"_s}, {u"yi"_s, u"i"_s}};
    if (const auto it = whole.find(pinyin); it != whole.end())
        return *it;
    static const QRegularExpression syllable(QStringLiteral("^(zh|ch|sh|[bpmfdtnlgkhjqxrzcsyw]?)([a-z]+)$"));
    const QRegularExpressionMatch m = syllable.match(pinyin);
    if (!m.hasMatch())
        return pinyin;
    const QString initial = m.captured(1);
    QString final = m.captured(2);
    static const QHash<QString, QString> initials{{u"b"_s, u"p"_s},  {u"d"_s, u"t"_s},  {u"g"_s, u"k"_s},  {u"zh"_s, u"ch"_s},
                                                  {u"j"_s, u"ch"_s}, {u"q"_s, u"ch"_s}, {u"x"_s, u"hs"_s}, {u"r"_s, u"j"_s},
                                                  {u"z"_s, u"ts"_s}, {u"c"_s, u"ts"_s}};
    const bool dental = QStringList{u"d"_s, u"t"_s, u"n"_s, u"l"_s, u"z"_s, u"c"_s, u"s"_s}.contains(initial);
    const bool velar = QStringList{u"g"_s, u"k"_s, u"h"_s}.contains(initial);
    if (final.endsWith(u"ong"_s))
        final.replace(final.size() - 3, 3, u"ung"_s);
    else if (final == u"ian"_s)
        final = u"ien"_s;
    else if (final == u"ie"_s || final == u"ue"_s)
        final += u'h';
    else if (final == u"uo"_s && dental)
        final = u"o"_s;
    else if (final == u"e"_s && velar)
        final = u"o"_s;
    else if (final == u"ui"_s && velar)
        final = u"uei"_s;
    return initials.value(initial, initial) + final;
}

// The one system a local part spells all of a name in: nobody mixes "zhong" with "ko".
enum class Spelling { Pinyin, WadeGiles };

// Each way of reading the name as a family name of one or two characters and a given name, with
// its parts spelled: the parts a local part may be built of.
std::vector<QStringList> namePartSets(const QString& name, Spelling spelling)
{
    const QString han = hanOf(name);
    std::vector<QStringList> sets;
    if (han.size() < 2 || han.size() > 4)
        return sets;
    std::vector<QStringList> spellings;
    for (QChar c : han) {
        const QStringList readings = pinyinReadingsOf(c);
        if (readings.isEmpty())
            return sets;
        if (spelling == Spelling::Pinyin) {
            spellings.push_back(readings + readingsWithV(c));
            continue;
        }
        QStringList ways;
        for (const QString& reading : readings) {
            if (const QString wadeGiles = wadeGilesOf(reading); !ways.contains(wadeGiles))
                ways << wadeGiles;
        }
        spellings.push_back(ways);
    }
    // Every spelling of characters [from, to): their syllables joined, and the syllables' initials.
    const auto spell = [&](qsizetype from, qsizetype to) {
        std::vector<std::pair<QString, QString>> out{{QString(), QString()}};
        for (qsizetype i = from; i < to; ++i) {
            std::vector<std::pair<QString, QString>> longer;
            for (const auto& [word, initials] : out) {
                for (const QString& s : spellings[size_t(i)])
                    longer.push_back({word + s, initials + s.front()});
            }
            out = std::move(longer);
        }
        return out;
    };
    for (qsizetype familyLength = 1; familyLength <= 2 && han.size() - familyLength >= 1; ++familyLength) {
        for (const auto& familySpelled : spell(0, familyLength)) {
            const QString& family = familySpelled.first;
            for (const auto& [given, givenInitials] : spell(familyLength, han.size())) {
                QStringList parts{family, given, family.left(1), given.left(1)};
                if (givenInitials.size() > 1)
                    parts << givenInitials;
                sets.push_back(parts);
            }
        }
    }
    return sets;
}

// Whether `letters` is made of `parts`, the family name and the given name each once, whole or by
// its initials ("kchen", never "kchenc"), one of them whole (the first two of `parts` are the whole
// names, then the family's initial, then the given name's).
bool builtOf(const QString& letters, const QStringList& parts, std::array<bool, 2>& used, bool whole)
{
    if (letters.isEmpty())
        return whole;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const size_t name = i == 0 || i == 2 ? 0 : 1;
        if (!used[name] && !parts[i].isEmpty() && letters.startsWith(parts[i])) {
            used[name] = true;
            const bool built = builtOf(letters.mid(parts[i].size()), parts, used, whole || i < 2);
            used[name] = false;
            if (built)
                return true;
        }
    }
    return false;
}

} // namespace

QChar clearlyMostLike(const std::set<QChar>& candidates, const std::function<double(QChar)>& gainOf, double clearGain, double margin)
{
    double best = 0, second = 0;
    QChar chosen;
    for (QChar candidate : candidates) {
        const double gain = gainOf(candidate);
        if (gain > best) {
            second = best;
            best = gain;
            chosen = candidate;
        } else {
            second = std::max(second, gain);
        }
    }
    return best >= clearGain && best - second >= margin ? chosen : QChar();
}

QStringList romanisationsOfHan(QChar han)
{
    const QStringList readings = pinyinReadingsOf(han);
    QStringList ways = readings;
    for (const QString& pinyin : readings) {
        if (const QString wadeGiles = wadeGilesOf(pinyin); !ways.contains(wadeGiles))
            ways << wadeGiles;
    }
    return ways;
}

namespace {

bool spells(const QString& localPart, const QString& name, Spelling spelling)
{
    const QString lower = localPart.toLower();
    static const QRegularExpression address(QStringLiteral("^[a-z._-]+$"));
    static const QRegularExpression separators(QStringLiteral("[._-]"));
    if (!address.match(lower).hasMatch())
        return false;
    const QString letters = QString(lower).remove(separators);
    for (const QStringList& parts : namePartSets(name, spelling)) {
        std::array<bool, 2> used{false, false};
        if (builtOf(letters, parts, used, false))
            return true;
    }
    return false;
}

// Whether `letters` begins with how one of the name's characters is spelled.
bool startsWithSyllableOf(const QString& letters, const QString& name)
{
    for (QChar c : hanOf(name)) {
        for (const QString& way : romanisationsOfHan(c)) {
            if (letters.startsWith(way))
                return true;
        }
    }
    return false;
}

// Whether a whole spelling of one of the name's characters other than the one at `except` (counted
// in Han characters) stands in `letters`, two letters long at least.
bool spellsAnotherCharacter(const QString& letters, const QString& name, qsizetype except)
{
    const QString han = hanOf(name);
    for (qsizetype i = 0; i < han.size(); ++i) {
        for (const QString& way : romanisationsOfHan(han[i])) {
            if (i != except && way.size() >= 2 && letters.contains(way))
                return true;
        }
    }
    return false;
}

} // namespace

QString mailReadAsWebAddress(const QString& web, const QString& name)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[a-z0-9._-]+\.[a-z]{2,}$)"));
    const QString text = web.trimmed().toLower();
    if (!shape.match(text).hasMatch())
        return {};
    // The first place where the letters before a read "@" (as o, a, e, q or a capital G) spell the name.
    for (qsizetype at = 1; at + 1 < text.size(); ++at) {
        const QString host = text.mid(at + 1);
        if (QStringLiteral("oaeqg").contains(text[at]) && host.contains(u'.') && !host.startsWith(u'.') && !host.startsWith(u'-')
            && localPartSpellsName(text.left(at), name))
            return text.left(at) + u'@' + host;
    }
    return {};
}

QString charactersSpelled(const QString& syllable)
{
    // Made when a card first needs it, over the unified ideographs most names are written in.
    static const QHash<QString, QString> bySpelling = [] {
        QHash<QString, QString> index;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) {
            for (const QString& way : addressSpellingsOfHan(QChar(c)))
                index[way] += QChar(c);
        }
        return index;
    }();
    return bySpelling.value(syllable);
}

namespace {

// The local part without the digits after the name, the holder's own ("jingyan53", "chunmei.qian64").
QString withoutDigitsAfter(const QString& localPart)
{
    static const QRegularExpression digitsAfter(QStringLiteral("(?<=[A-Za-z])[0-9]{1,4}$"));
    return QString(localPart).remove(digitsAfter);
}

} // namespace

bool localPartSpellsName(const QString& localPart, const QString& name)
{
    const QString letters = withoutDigitsAfter(localPart);
    return spells(letters, name, Spelling::Pinyin) || spells(letters, name, Spelling::WadeGiles);
}

QString mailMendedByName(const QString& mail, const QString& name, bool traditional)
{
    const qsizetype at = mail.indexOf(u'@');
    if (at <= 0)
        return mail;
    // Digits after the name are the holder's own: the name is mended before them.
    const qsizetype digits = at - withoutDigitsAfter(mail.left(at)).size();
    const QString local = mail.left(at - digits), domain = mail.mid(at - digits);
    if (localPartSpellsName(local, name))
        return mail;
    QStringList tries;
    // A label the row printed before the address.
    static const QRegularExpression label(QStringLiteral("^(?:e-?mail|mail|e(?=[.:：_-]))[.:：_\\s-]*(.+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = label.match(local); m.hasMatch())
        tries << m.captured(1);
    // The "@" read as a capital letter beside it too ("wxuG@", "wei.chenQ@"), or the mail label's letter
    // run into the address ("Ewxu@"); another capital in front is the address's own, read large.
    static const QRegularExpression capitalEnd(QStringLiteral("^(E?)([a-z0-9._-]+?)(\\p{Lu}?)$"));
    if (const QRegularExpressionMatch m = capitalEnd.match(local); m.hasMatch() && m.capturedLength(1) + m.capturedLength(3) > 0)
        tries << m.captured(2);
    // A part read twice.
    static const QRegularExpression piece(QStringLiteral("[^._-]+[._-]?"));
    QStringList pieces;
    for (auto it = piece.globalMatch(local); it.hasNext();)
        pieces << it.next().captured(0);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces[i] == pieces[i + 1]) {
            QStringList once = pieces;
            once.removeAt(i);
            tries << once.join(QString());
        }
    }
    // First letters lost, in front of the rest of a part: not before a whole syllable of the name,
    // where the name rather than the address holds a character too many ("馮和薇", "wei.feng@").
    if (local.size() >= 3 && !startsWithSyllableOf(local.toLower(), name)) {
        for (const Spelling spelling : {Spelling::Pinyin, Spelling::WadeGiles}) {
            for (const QStringList& parts : namePartSets(name, spelling)) {
                for (const QString& part : parts) {
                    for (qsizetype k = 1; k <= 2 && k < part.size(); ++k)
                        tries << part.left(k) + local;
                }
            }
        }
    }
    // One letter read as another of a like shape.
    static const std::vector<std::pair<QString, QString>> alike{
        {u"g"_s, u"q"_s},  {u"q"_s, u"g"_s},  {u"1"_s, u"l"_s}, {u"l"_s, u"i"_s}, {u"i"_s, u"l"_s},  {u"j"_s, u"i"_s},
        {u"i"_s, u"j"_s},  {u"0"_s, u"o"_s},  {u"c"_s, u"e"_s}, {u"e"_s, u"c"_s}, {u"n"_s, u"h"_s},  {u"h"_s, u"n"_s},
        {u"u"_s, u"n"_s},  {u"n"_s, u"u"_s},  {u"v"_s, u"y"_s}, {u"y"_s, u"v"_s}, {u"rn"_s, u"m"_s}, {u"m"_s, u"rn"_s},
        {u"vv"_s, u"w"_s}, {u"cl"_s, u"d"_s}, {u"t"_s, u"f"_s}, {u"f"_s, u"t"_s}, {u"d"_s, u"j"_s}};
    const QString lower = local.toLower();
    for (const auto& [read, printed] : alike) {
        for (qsizetype from = lower.indexOf(read); from >= 0; from = lower.indexOf(read, from + 1))
            tries << QString(lower).replace(from, read.size(), printed);
    }
    std::set<QString> mended, ofRegion;
    for (const QString& t : tries) {
        if (localPartSpellsName(t, name))
            mended.insert(t);
        // Mainland cards spell in pinyin, Taiwanese ones mostly in Wade-Giles ("zhang" or "chang").
        if (spells(t, name, traditional ? Spelling::WadeGiles : Spelling::Pinyin))
            ofRegion.insert(t);
    }
    return mended.size() == 1 ? *mended.begin() + domain : ofRegion.size() == 1 ? *ofRegion.begin() + domain : mail;
}

namespace {

// Whether `han` is written only in the other script of Chinese than the card's (蕓 on a card in
// simplified characters, 芸 on one in traditional ones).
bool isOfOtherScript(QChar han, bool traditional)
{
    return inOtherChineseScript(han, !traditional) != han;
}

// `chosen`, the name `read` with one character the engine weighed in its place, or with another
// character the address spells alike ("宇" for "于", both "yu") whose shape the printed ink looks
// clearly more like: the engine's alternatives for a character misread ("字") hold some of its
// homophones and not others.
QString withLikestSpelledAlike(const QString& chosen, const QString& read, const QString& local, const InkGain& inkGain,
                               const std::function<bool(QChar)>& written)
{
    qsizetype at = 0, index = 0;
    while (at < read.size() && chosen[at] == read[at])
        index += isHanCharacter(read[at++]);
    if (at == read.size())
        return chosen;
    const double taken = inkGain(index, chosen[at]);
    double best = 0, second = taken;
    QString bestName;
    std::set<QChar> tried{chosen[at], read[at]};
    for (const QString& way : romanisationsOfHan(chosen[at])) {
        for (QChar other : charactersSpelled(way)) {
            if (!tried.insert(other).second || (written && !written(other)))
                continue;
            QString instead = chosen;
            instead[at] = other;
            if (!localPartSpellsName(local, instead))
                continue;
            const double gain = inkGain(index, other);
            if (gain > best) {
                second = std::max(second, best);
                best = gain;
                bestName = instead;
            } else {
                second = std::max(second, gain);
            }
        }
    }
    return best >= kClearGain && best - second >= kGainMargin ? bestName : chosen;
}

} // namespace

QString nameChosenByMail(const QString& name, const std::vector<QStringList>& choices, const QString& mail, const InkGain& inkGain,
                         bool traditional, const std::function<bool(QChar)>& written)
{
    const qsizetype at = mail.indexOf(u'@');
    if (at <= 0)
        return name;
    const QString local = mail.left(at), letters = local.toLower();
    if (localPartSpellsName(local, name))
        return name;
    // Alternatives read for another count of characters (a character of two parts read as two)
    // belong to another reading: only the ink tells then.
    const bool alternatives = size_t(hanOf(name).size()) == choices.size();
    std::set<QString> chosen;
    qsizetype index = 0;
    for (qsizetype i = 0; i < name.size() && alternatives; ++i) {
        if (!isHanCharacter(name[i]))
            continue;
        for (const QString& other : choices[size_t(index)]) {
            if (other.size() != 1 || !isHanCharacter(other.front()) || other.front() == name[i])
                continue;
            QString instead = name;
            instead[i] = other.front();
            // The address spells the alternative whole, not by its initial alone, and another
            // character of the name as read: a lone "lu@" tells no family name from a given one.
            const QStringList ways = addressSpellingsOfHan(other.front());
            if (localPartSpellsName(local, instead) && spellsAnotherCharacter(letters, name, index)
                && std::any_of(ways.begin(), ways.end(), [&](const QString& w) { return letters.contains(w); }))
                chosen.insert(instead);
        }
        ++index;
    }
    if (chosen.size() == 1)
        return inkGain ? withLikestSpelledAlike(*chosen.begin(), name, local, inkGain, written) : *chosen.begin();
    if (!inkGain)
        return name;
    // None of them: the characters the address spells whole in the character's place, the one
    // whose ink the printed one looks clearly more like than all others.
    double best = 0, second = 0;
    QString bestName;
    index = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isHanCharacter(name[i]))
            continue;
        const bool anchored = spellsAnotherCharacter(letters, name, index);
        // An address that spells the rest of the name and not the character read there says that
        // character was misread: the ink need only look more like the spelled one than any other.
        const QStringList ways = addressSpellingsOfHan(name[i]);
        const bool contradicted = anchored && std::none_of(ways.begin(), ways.end(), [&](const QString& w) { return letters.contains(w); });
        std::set<QChar> tried;
        for (qsizetype from = 0; from < letters.size(); ++from) {
            for (qsizetype length = 2; length <= 6 && from + length <= letters.size(); ++length) {
                for (QChar other : charactersSpelled(letters.mid(from, length))) {
                    if (other == name[i] || !tried.insert(other).second || isOfOtherScript(other, traditional)
                        || (written && !written(other)))
                        continue;
                    QString instead = name;
                    instead[i] = other;
                    if (!localPartSpellsName(local, instead))
                        continue;
                    const double gain = inkGain(index, other) + (contradicted ? kClearGain : anchored ? 0 : -kUnanchoredGain);
                    if (gain > best) {
                        second = best;
                        best = gain;
                        bestName = instead;
                    } else {
                        second = std::max(second, gain);
                    }
                }
            }
        }
        ++index;
    }
    return best >= kClearGain && best - second >= kGainMargin ? bestName : name;
}
