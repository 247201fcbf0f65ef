// A company's kanji the vertical model misread in its column ("常和電設" for 常磐電設): the reading of
// its characters set as a row has another for that place, and the ink tells which of the two it is.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// `company` (the column's reading) with each kanji of its name (not of its legal form) that
// `rowReading` (a string for each character of the column set as a row) reads as another kanji
// made that one where `likeness(at, character)`, of the ink of the at-th character of `company`
// without blanks, is clearly higher for it. The row reading is laid along the name from the end
// away from the legal form: the row often splits or drops a kanji of the form (会 as "へ=").
QString companyWithKanjiOfItsInk(const QString& company, const QStringList& rowReading,
                                 const std::function<double(qsizetype, QChar)>& likeness);
