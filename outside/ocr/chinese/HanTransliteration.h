// Han characters written otherwise by ICU's transliterators: in Latin letters (pinyin), or in the
// other script of Chinese.
#pragma once

#include <QString>

// `text` as ICU's transliterator `id` ("Han-Latin; NFD", "Traditional-Simplified") writes it; the
// text itself where ICU lacks that transliterator. The transliterators take long to make and are
// not safe to share: one of each for each thread, made when a card first needs it.
QString transliterated(const QString& text, const char* id);

// `han` in the other script of Chinese (simplified for traditional with `toSimplified`, traditional
// for simplified without); the character itself where the scripts write it alike.
QChar inOtherChineseScript(QChar han, bool toSimplified);
