// A Chinese card's name and e-mail address checked against each other: the address's local part
// usually spells the name ("zhang.wei@", "wzhang@", "hsieh_s@"), so where one of the two was misread
// the other tells what was printed.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

// The ways a Han character is spelled in Latin letters on cards: each of its Mandarin readings in
// pinyin without tones, then in the Wade-Giles form Taiwan uses ("zhi" and "chih").
QStringList romanisationsOfHan(QChar han);

// Whether the letters of an e-mail's local part are the name's parts spelled out and joined: the
// family and given names whole or by their initials ("wei.zhang", "wzhang", "zhang_w", "sima"), the digits
// after them the holder's own ("jingyan53").
bool localPartSpellsName(const QString& localPart, const QString& name);

// `mail` with its local part mended where the name spells what it lost: a mail label run into it
// ("Email.wei.zhang", "Ewxu"), the "@" read as a capital beside it too ("wxuG"), a part read twice
// ("w.w.zhang"), a lost first letter ("hang.wei") or one letter read as a like one ("zhigiang",
// "dianhua"); digits after the name stay as they are ("chunmei.gian64"). An address the name spells
// already, or that no single such mend makes the name's, stays as read.
// Of mends alike but for the spelling, the one of the script's region is taken: pinyin for
// simplified characters, Wade-Giles for `traditional` ones.
QString mailMendedByName(const QString& mail, const QString& name, bool traditional);

// The e-mail address a web address slot holds where the engine read the "@" of the card's e-mail
// row as a letter ("jianguoodingsheng-log.cn" for 黄建国): the letters before it spell the name and
// a host follows, and the row names no scheme or "www" as a web address does; empty otherwise.
QString mailReadAsWebAddress(const QString& web, const QString& name);

// The Han characters spelled `syllable` in pinyin or Wade-Giles.
QString charactersSpelled(const QString& syllable);

// How much more the ink of the name's character at `at` (counted in Han characters) looks like
// `instead` than like the character read there.
using InkGain = std::function<double(qsizetype at, QChar instead)>;

// The ink of a character looks like another when its likeness gains kClearGain over the one read,
// and a choice among such characters is sure when it is kGainMargin ahead of the next.
inline constexpr double kClearGain = 0.04;
inline constexpr double kGainMargin = 0.02;

// The character of `candidates` whose ink gain (`gainOf`) is at least `clearGain` and `margin`
// ahead of every other's; none (a null character) otherwise.
QChar clearlyMostLike(const std::set<QChar>& candidates, const std::function<double(QChar)>& gainOf, double clearGain = kClearGain,
                      double margin = kGainMargin);

// `name` with one character taken from the engine's alternatives for it (`choices`, one list per
// Han character of the name, in order) where the e-mail's local part spells the name so and did
// not spell it as read; failing one, with the character of the card's script (`traditional` or
// simplified) the address spells in that place whose shape the printed ink (`inkGain`) looks
// clearly most like, where the address spells the rest of the name and not the character read
// there more like it than any other. The name as read where the address spells it already or no
// one character makes it spell the name. With `written`, a character it denies (one the language
// writes no word with) is never taken for the ink.
QString nameChosenByMail(const QString& name, const std::vector<QStringList>& choices, const QString& mail, const InkGain& inkGain = {},
                         bool traditional = false, const std::function<bool(QChar)>& written = {});
