// The forms Japan's numbering plan gives a telephone number, by which a number read with a 1 and
// a dash taken for one another (as in a column set upright) is put right.
#pragma once

#include <QString>

// Whether groups of digits ("03", "5553", "3506"; "+81" first when dialled from abroad) are a
// Japanese number as printed: a landline of 10 digits whose area code (0 and 1–4 digits) and
// local part (never beginning with 0 or 1) make 6 and whose subscriber part is 4; a mobile or IP number (070, 080, 090, 050)
// of 3, 4 and 4; a free-dial or shared-cost number (0120, 0570, 0800) of its length.
bool isJapaneseNumberForm(const QStringList& groups);

// `number` ("03-55-3-3506", "+8-532 23 4049", "0221927-2660", "481 54 385 7990") as printed
// where the reading fits no Japanese form and exactly one change fits one: a dash made a 1 (a
// reading one digit short, with a group of one) or a 1 made a dash (a group longer than the plan
// allows), or where none does, a long dash read as two 1s ("086-624111948"), after a country code
// read "+8", "181", "481" or "81" is made Japan's +81. As read
// otherwise, and for a number with other marks than digits, dashes and blanks. A trunk 0 read as a
// 9, 99 or 1, and a bracket or a digit or two read before it, are undone where one way alone fits
// the plan ("992-541-3342", "84 090-7015-4243").
QString inJapaneseNumberForm(const QString& number);
