// A Chinese company's trade name as the company spells it in pinyin: its web or e-mail domain
// ("yikang-bio.cn") or its English name ("Yikang Biotech") beside the characters (益康生物). The
// engine misreads a character of a name set large into another of a like shape that spells
// otherwise (益 as 荔, 鑫 as 侈, 聚 as 到); the spelling tells the syllable, the ink the character.
#pragma once

#include "outside/ocr/chinese/ChineseNameMail.h"

#include <QString>
#include <QStringList>

#include <functional>

// The words a company's name may be spelled by: the first word of the host of `webOrMail` (a web
// address or an e-mail address; "www." and the part after a hyphen left out) and the first word, or
// first two, of its English name `latinName`, in lower case.
QStringList tradeNameSpellings(const QString& webOrMail, const QString& latinName);

// Whether the trade name `company` opens with (its first two to four Han characters) spells one of
// `spellings` as read.
bool tradeNameSpelledAsRead(const QString& company, const QStringList& spellings);

// The characters the engine weighs for the character at `at` (counted in Han characters) read
// again alone.
using CharacterAlternatives = std::function<QStringList(qsizetype at)>;

// `company` with a character of its trade name (the first two to four Han characters) taken
// from the engine's alternatives for it (`alternatives`) where just one of them is spelled as one
// of `spellings` says in its place; where the engine weighs none so (a character of many strokes
// such as 鼎 is read as 易 or 时 however large, a rare one outside its alphabet as another), the
// one spelled so whose shape the printed ink (`inkGain`) looks clearly most like, of the
// characters trade names take in the card's script (`traditional` or simplified; on the mainland
// also the rarer ones the language writes words with, where `written` says so). Two characters
// misread so are both put right where the spelling contradicts no fewer places and the ink shows
// each more clearly. As read where its characters spell one of `spellings` already, where the
// spelling fits no one way, or where the engine and the ink do not tell each character.
QString companyChosenBySpelling(const QString& company, const QStringList& spellings, const CharacterAlternatives& alternatives,
                                const InkGain& inkGain = {}, bool traditional = false, const std::function<bool(QChar)>& written = {});
