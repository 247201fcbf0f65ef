// Letters of the Latin and Cyrillic alphabets that look alike: the engine reads one for the other,
// and a line's own alphabet tells which was printed.
#pragma once

#include <QChar>

// The Latin letter drawn as the Cyrillic `c` (А A, В B, р p, у y …); `c` itself where none is.
QChar latinTwinOf(QChar c);

// The Cyrillic letter the Latin `c` stands for where the engine read a Cyrillic one in Latin: the
// letters drawn alike (A А, H Н, p р …), and the small к м п и it reads as k m n u; `c` itself where
// none is.
QChar cyrillicTwinOf(QChar c);
