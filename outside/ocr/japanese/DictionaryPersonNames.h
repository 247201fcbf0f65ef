// Japanese family and given names with their readings from the person-name dictionary that the
// Debian package skkdic-extra ships (SKK-JISYO.jinmei): it holds the kanji of names given today
// (颯太, 雫) that MeCab's IPA dictionary lacks.
#pragma once

#include <QString>

#include <vector>

struct DictionaryPersonName {
    QString text;
    QString reading; // in katakana
    bool family;
    bool given;
};

// The entries of one line of the dictionary ("そうた /颯太;名/草太;名/"), in kanji and kana, each of
// the kind its note names (姓, 名; a bare 人名 is either); full names and wrestlers' names are left
// out. Nothing for a line of another shape.
std::vector<DictionaryPersonName> personNamesOfLine(const QString& line);

// All the names of the dictionary at `path`; empty without the file.
std::vector<DictionaryPersonName> loadDictionaryPersonNames(const QString& path = QStringLiteral("/usr/share/skk/SKK-JISYO.jinmei"));
