// The words of Chinese as a maintained dictionary spells them in simplified characters, to tell a
// character the engine read in a word of the language from one it misread into no word at all.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QSet>
#include <QString>
#include <QStringView>

class ChineseWords {
public:
    // The dictionary the system's Chinese word splitter ships, read when first asked.
    ChineseWords();
    // The words of `list`, one a line with its frequency after a blank ("翡翠 295"), as that file holds.
    explicit ChineseWords(const QByteArray& list);

    // Whether `word` (simplified or traditional characters) is a word of two or more characters.
    bool holds(QStringView word);

    // Whether the dictionary tags `word` (simplified or traditional characters) as the name of a place.
    bool holdsPlace(QStringView word);

    // Whether the dictionary writes `c` (in either script), alone or in a word: a character it
    // never writes is one of the rare ones of old texts and variants, not of names or trade names.
    bool writes(QChar c);

    // One Han character as simplified writing spells it; itself where it is spelled alike in both
    // scripts or the conversion is not to be had.
    static QChar simplified(QChar c);

private:
    void load();

    QByteArray m_list;
    bool m_loaded = false;
    QSet<QString> m_words;
    QSet<QString> m_places;
    QSet<QChar> m_characters;
};
