// Every Mandarin reading of a Han character, as dictionaries list them: many characters of names
// and trade names are read otherwise there than in common words (单 Shan, 曾 Zeng, 晟 sheng).
#pragma once

#include <QChar>
#include <QStringList>

// The toneless pinyin readings of `han` in lower-case ASCII (ü as u): ICU's first, then the others
// Unihan gives it (the modern standard dictionary's, else the great dictionary's); empty for a
// character with none.
QStringList pinyinReadingsOf(QChar han);

// The readings of `han` with ü after l or n, as addresses spell them with a v ("lv" of 吕, "nve" of 虐).
QStringList readingsWithV(QChar han);
