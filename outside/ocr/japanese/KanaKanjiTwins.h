// Katakana and kanji that look alike in print (エ 工, カ 力, ロ 口, ニ 二, ハ 八, タ 夕, ー 一): the
// engine reads one for the other, and the script of the characters beside it tells which was printed.
#pragma once

#include <QString>

// `text` with each such character in the script of its neighbours: a katakana between kanji, or
// beside a kanji at an end of the text, is the kanji ('精エ' is 精工); a kanji between katakana is
// the katakana ('テク口ス' is テクロス, 'ロ一タス' ロータス). A 丁 between kanji or after kana before
// a kanji, or a Latin T beside kanji only, is 工 whose thin lower bar the scan lost ('三和丁務店',
// 'ひのき丁務店', '建T').
QString withTwinsInTheirNeighboursScript(const QString& text);
