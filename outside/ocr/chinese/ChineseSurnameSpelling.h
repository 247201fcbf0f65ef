// A Chinese card's name checked against the family name the card spells in Latin letters: the
// romanised name printed beside it ("LU Wai", "Tang Jui-Lin") or the e-mail address ("jtang@").
// Taiwan spells surnames in Wade-Giles (許 Hsu), Hong Kong as Cantonese sounds them (鄧 Tang,
// 陳 Chan), the mainland in pinyin.
#pragma once

#include "outside/ocr/chinese/ChineseNameMail.h"

#include <QString>
#include <QStringList>

// The romanised name printed beside a Chinese one as an e-mail address spelling it ("LU Chieh"
// as "lu.chieh@"), so that it checks the name as the address does; empty for other text.
QString romanisedNameAsMail(const QString& romanised);

// Whether `word` (letters in any case, a hyphen allowed: "FAN-CHIANG") spells the surname `han`
// of one or two characters in pinyin, Wade-Giles or Hong Kong's romanisation.
bool spellsSurname(const QString& word, const QString& han);

// The words that may spell the family name: those of the romanised name (`romanised`) and the
// parts of the e-mail's local part (`mail`), a part also without an initial run into it ("jtang").
QStringList familyNameWords(const QString& romanised, const QString& mail);

// `name` (two to four Han characters, blanks allowed) whose family name none of `words` spells,
// put right: a character before a surname that one of them spells is a scrap and goes ("和鄧瑞麟"
// beside "Tang Jui-Lin"); else its first character becomes the surname one of them spells whose
// shape the printed ink (`inkGain`) looks clearly more like than the one read and than any other
// ("唐偉" beside "LU Wai"). The name as read where a word spells its surname or none tells.
QString nameWithSpelledSurname(const QString& name, const QStringList& words, const InkGain& inkGain);
