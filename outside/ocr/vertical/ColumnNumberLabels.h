// The label before a number in a column, as the vertical models read it: Latin labels set upright
// one letter under another, and labels of icons or of boxes the models cannot read; and the
// number of a column read sideways.
#pragma once

#include <QString>

// A column's text with its number label made readable for the number rules: a Latin label set
// upright letter by letter and read with blanks between ("F AX", "T E L", "M o b i l e") is the
// one word; scraps the models made of icons or empty boxes before a number ("DuDu昌un=u",
// "上上上上nn", "u_u") go, so that the number stands bare and its form and place tell its kind.
// Other columns as they are.
QString withColumnNumberLabel(const QString& text);

// Whether a word is a Latin number label of Japanese cards ("TEL", "fax", "Mobile"), in any case.
bool isLatinNumberLabel(const QString& word);

// The number of a column read sideways with the Latin model, as a line across, and the Latin word
// before it ("TEL"): of several runs of digits, the one of most digits, as a label set upright
// reads as scraps with digits among them ("¥89E 070-2890-4175"). Empty where it holds no digit.
struct SidewaysNumber {
    QString label;
    QString number;
};
SidewaysNumber sidewaysNumberOf(const QString& read);

// Whether the sideways reading `sideways` of a column falls short of the whole number the vertical
// model already read upright in it (`column`, "中AAX +81 86 660 1915"): a label's letters set
// upright invite the sideways reading, which then reads the label's scraps or part of the number
// ("407"). A reading of fewer digits than the column's is no better one.
bool fallsShortOfUprightNumber(const QString& column, const QString& sideways);
