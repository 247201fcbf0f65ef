// The shapes of the words of a Japanese card's person block: titles end in a rank word, departments
// in an organisational unit, and a name is kanji (sometimes with kana) that the engine may read with
// a look-alike katakana.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A title by its end: a rank word ("部長", "主幹", "監査役", "課長心得", "支社長"); a title no list
// holds still ends in one.
bool isJapaneseTitleWord(const QString& word);

// A title whose katakana rank word the engine read with a kana without its voiced mark
// ("チームリーター", "マネーシャー") or in its small form ("チーフェンジニア"): with the one kana that
// makes it a rank word. Other titles as they are.
QString withRankWordKana(const QString& title);

// A title or department with the marks the engine made of specks beside its column at either end
// ("代表取締役社長 ・", "、主任技師", "営業部。"): without them. Marks between words, and a Latin
// title's full stop ("Dipl.-Ing."), stay.
QString withoutMarksAtEnds(const QString& role);

// "締役" is only ever the end of "取締役": a title with it read after another character or none
// ("代表才締役", "私締役営業本部長", "締役") has the 取 back.
QString withBoardMemberKanji(const QString& title);

// Of a title column's first reading and a reading of it again, the title: the first where it names
// one, else the title the second names ("執行役具" read again "執行役員"); the first when neither does.
QString titleOfReadings(const QString& first, const QString& again);

// A department by its end: an organisational unit ("営業部", "九州支社", "物流センター"). "服部" or
// "阿部" alone is a surname, so a word of two characters only counts when a title follows it.
bool isJapaneseDepartmentWord(const QString& word, bool titleFollows);

// "営業部 部長", "大阪支店 法人営業課 支社長", "経営企画室室長": the department words the line starts
// with and the title after them; the department is empty when the line starts with none. Katakana
// words before a unit, where a title follows, are one department ("シス テム 開発部 部長").
struct DepartmentAndTitle {
    QString department;
    QString title;
};
DepartmentAndTitle splitJapaneseDepartmentAndTitle(const QString& line);

// Whether a line names a role: departments, a title, or both ("営業部 部長", "東京支社").
bool namesAJapaneseRole(const QString& line);

// "ト部 千尋", "石井 浩ニ": a katakana letter alone among kanji is the kanji it looks like (卜, 二).
QString withLookalikeKanji(const QString& name);

// Furigana over a name is its reading: hiragana, or katakana in two words, or one katakana word that
// starts or ends like `dictionaryReading` (the name's reading, when the dictionary has one).
// "アナリスト" over "鬼塚琴音" is a job title.
bool readsAsFurigana(const QString& kana, const QString& dictionaryReading);

// Furigana set beside each part of a name in a column is often read for one part only ("かずや"
// beside 森田和也): where it spells one part of the dictionary's reading ("モリタ カズヤ"), the other
// part is added, in the furigana's kind of kana ("もりた かずや"); small kana read in full size take
// the dictionary's ("しようた" is "しょうた"). Any other furigana as it is.
QString wholeNameReading(const QString& furigana, const QString& dictionaryReading);

// Whether a katakana reading is written `latin` in Latin letters, long vowels and the n before b, m
// and p written either way: "サトウ" is "Sato" and "Satou", "ホンマ" is "Homma".
bool readsAsRomanised(const QString& katakana, const QString& latin);
// Whether it is written as one of `latin`, the reading spelled once for all of them.
bool readsAsOneRomanised(const QString& katakana, const QStringList& latin);

// The Hepburn spelling of a reading in katakana, in lower case ("シンヤ" is "shinya").
QString romanisedReading(const QString& katakana);

// Whether a name starts with one of the family names most common in Japan ("佐藤", "三浦"), before
// a given name of a character at least.
bool startsWithCommonSurname(const QString& name);

// How much of a name's reading ("セキグチ シンヤ") the card spells in Latin letters, `latin` being
// the words of its romanised name and of its e-mail address's local part ("s", "sekiguchi"): two
// for each part a word spells whole, one for a part whose initial stands alone or at either end of
// a word that spells another part ("s.sekiguchi", "rgoto", "fujita_r").
int latinSpelledParts(const QString& reading, const QStringList& latin);

// Of two readings of one name ("渡辺 和世" and "渡辺 和也", "木下 沙給" and "本き下 沙 織") and the
// names made of their characters where they differ, the one the name dictionary supports best:
// its reading is the printed `furigana` (blanks and the kana's kind aside), then `isKnownName`
// knows it, then it starts with a common family name; without furigana, the parts of its reading
// `latin` spells (`latinSpelledParts`) count besides. Of known names supported no worse than
// `name`, the one whose kanji taken from `other` the ink looks clearly more like (`inkGain`: how
// much more the character of `name` at a place, counted without blanks, looks like another).
// Without blanks; empty when none is better supported than `name`.
QString betterSupportedName(const QString& name, const QString& other, const QString& furigana,
                            const std::function<bool(const QString&)>& isKnownName, const std::function<QString(const QString&)>& readingOf,
                            const QStringList& latin = {}, const std::function<double(qsizetype, QChar)>& inkGain = {});

// The text with its hiragana as katakana ("かずや" is "カズヤ"), other characters as they are.
QString katakanaOf(const QString& kana);

// The text with its katakana as hiragana where hiragana has the letter ("カズヤ" is "かずや"; ヷ to
// ヺ stay), other characters as they are.
QString hiraganaOf(const QString& kana);

// A small kana (ィ, ュ, ョ) as the large one of its letter; other letters, the small tsu among
// them, as they are.
QChar largeKana(QChar c);

// A printed reading of a name the vertical model misread is the name's reading in the dictionary,
// in the printed kana's kind, when the printed one is that with kana read twice ("シミオズ マユミ",
// "サカグチ マ ユーミ"), with one kana lost ("たかみほ"), its family name's alone, or a blank in
// the wrong place; where both readings of the name's column agree (`nameConfirmed`), also each
// part near the dictionary's ("でがし きょうこ", "まゆるみ"); where the card's Latin letters spell the
// dictionary's reading whole (`readingSpelled`), one with a third of its kana lost or misread at most
// ("にむらたか", "ハセガワ ジョウラ"). Other readings as printed.
QString mendedNameReading(const QString& printed, const QString& dictionaryReading, bool nameConfirmed = false,
                          bool readingSpelled = false);

// A name the vertical model read with an old form of a kanji ("齋藤") where the other reading of
// its column, of as many characters, holds the form used today ("斎藤"): the form used today.
// Other names as they are.
QString withCommonKanjiForms(const QString& name, const QString& other);

// A title or department the engine read with a kanji off ("常業部", "画支店長"): with a kanji
// another reading has for that place instead (`choices`, a list for each character of the text
// without blanks), when the words then read far more as words (`cost`, the lower the better:
// "営業部", "副支店長") and still name a role. The text as it is when no one such kanji does.
QString roleWithWeighedCharacter(const QString& text, const std::vector<std::vector<QString>>& choices,
                                 const std::function<long(const QString&)>& cost);

// Of the character readings of a column (a list for each character, as `roleWithWeighedCharacter`
// takes them) that holds `before` characters, then a role's `length`, then `after` (a department
// and a title set in one column), those of the role: where the count agrees, as read, or without
// what the reading made of specks or the blank between words (":", "・"). Empty where neither does.
std::vector<std::vector<QString>> characterChoicesOfPart(const std::vector<std::vector<QString>>& column, qsizetype before,
                                                         qsizetype length, qsizetype after);
