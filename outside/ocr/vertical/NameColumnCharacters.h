// A name set in a column in thin type, which the vertical model read as other characters or as more
// of them (望 as "で主", 尋 as 圭): its characters, cut apart by their ink and read one at a time,
// make the name the card spells elsewhere.
#pragma once

#include <QString>
#include <QStringList>

class NameReading;

// `read`, the name as the column was read, or the name its `characters` make (one reading for each
// of the ink's characters), with a blank after its family name: that name where the dictionary
// knows it and the card spells its reading better than the read one's, as printed furigana
// (`furigana`) or in the Latin words of the romanised name and the e-mail address (`latin`), one of
// its parts whole at least.
QString nameOfItsCharacters(const QString& read, const QStringList& characters, const QString& furigana, const QStringList& latin,
                            NameReading& names);
