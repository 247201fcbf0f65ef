// Cards set in vertical writing: Japanese or Chinese text in columns read from top to bottom,
// the columns from right to left, often with horizontal rows (e-mail, web, a romanised name) at
// the foot. The columns are read with a vertical model and handed to the card's field rules as
// the lines they stand for, in reading order; the card image is not turned for it.
#pragma once

#include "outside/ocr/addresses/AddressLines.h"
#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/fields/CardFields.h"
#include "outside/ocr/japanese/NameReading.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Pix;

// Whether the orientation engine's script is one that is set in columns (Han, kana).
bool isColumnScript(const std::string& script);

// Whether a card's lines, as the engine found them, run down the card more than across it: the
// length of the lines standing on end against that of the lines lying across.
bool setInColumns(const std::vector<RecognizedLine>& lines);

// Whether most lines of a reading across hold no more than three characters: the scraps of a card
// in columns whose characters, side by side, the page layout ran into made-up rows, which the
// engine may read surely all the same.
bool readsAsScraps(const std::vector<RecognizedLine>& lines);

// The vertical model for a recognition language (0 Japanese, 2 and 3 Chinese, 11 automatic, which
// starts with Japanese), empty for a language never set in columns.
std::string verticalModel(int language);

// Kanji numerals and digits set in a column where a number stands (after a postal mark or a number
// label, or a column of a number alone) become ASCII digits with hyphens: "〒一〇四'〇〇六一" is
// "〒104-0061", "電話 〇三|三五六七|八九〇一" is "電話 03-3567-8901". An address keeps its numerals.
QString withColumnNumbers(const QString& text);

// The address the vertical model read after a postal code set sideways at the head of its column,
// whose digits it made kana or Latin letters of ("ooPoOOp 北海道札幌市中央区北五条西四丁目六番二一号"):
// from its first two kanji on; empty where no place's words follow.
QString addressAfterSidewaysCode(const QString& text);

// A place's mark in a Japanese address: a prefecture's, a city's, a ward's, a town's, a village's
// or a district's kanji.
const QRegularExpression& placeMark();

// The postal code heading what the Latin model read of a column turned upright ("530-0001"), its
// dash read as a point and its postal mark as a 1 or 7 ("1530.0001") put right, and digits the
// address's kanji after it read as left out ("530-0001 1"); empty for any other number.
QString sidewaysPostalCode(const QString& digits);

// The vertical models now and then read one kana twice, once with the wrong voicing mark
// ("ピビル" for "ビル") or once small ("ツョヨシ" for "ツヨシ"), and a long vowel mark twice: the kana once.
QString withoutDoubledKana(const QString& text);

// A company's column without what its logo reads as: marks before or after the company's words
// ("蜂 株式会社 北辰物流" is "株式会社 北辰物流"). Other columns as they are.
QString withoutLogoScraps(const QString& text);

// The lines of a card set in columns, in the image's frame: the columns and the rows across.
struct ColumnReading {
    std::vector<RecognizedLine> columns;
    std::vector<RecognizedLine> rows;
    // Of each column, what the other way of reading it read, when it was read both ways: its
    // characters set as a row, or the column as the vertical model read it; empty when not.
    std::vector<QString> otherReadings;
    int confidence = 0; // the mean of the lines'
    std::string model; // the vertical model that read the columns
};

// The lines across of a card in columns, `across` as read with the models `data`, read again on the
// card turned straight when its columns lean, their boxes put back in the card's frame: a long row
// at the foot of a leaning card is read in pieces ("…@sakura", "-design.jp"). The columns are left
// to be read as they lie. `across` when the columns stand upright or no time is left.
std::vector<RecognizedLine> rowsReadStraight(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data,
                                             const std::vector<RecognizedLine>& across, int milliseconds);

// A column's box (inclusive bounds) read alone with the vertical `model`, with a margin of paper
// only (a quarter of its width, two pixels at least), so that nothing beside it misleads the
// reading; the line keeps the box.
RecognizedLine readColumnAlone(TesseractEngine& engine, Pix* pix, int dpi, const std::string& model, const RecognizedLine& box);

// The engine reads a column among others worse than alone: what it read of the column beside or
// of an icon runs into it ("人" at the head of a name). Each column of words it doubts is read alone
// by `readAlone`, and that reading taken where it is surer and holds no more characters (not a
// name's furigana beside it, read in). Numbers keep theirs: they have rereadings of their own.
void readDoubtedColumnsAlone(std::vector<RecognizedLine>* columns, const std::function<RecognizedLine(const RecognizedLine&)>& readAlone);

// A band of ink in `pix` (8-bit) that the edge of the box it was found in cut (a title's column set
// close at the head of a name's box), widened to where its ink ends across, over gaps of paper as
// narrow as those inside a column; not into a column beside it, whether the engine boxed that
// column among `columns` (the band stays as it was) or not (it ends where the ink falls between).
RecognizedLine widenedToInk(Pix* pix, const RecognizedLine& band, const RecognizedLine& box, const std::vector<RecognizedLine>& columns);

// Of the bands of ink in a column's box (each widened to its ink), the one that is the column's
// own where the others lie on columns beside it (a title's box drawn over the name's column took
// in the name's ink), or the only one where it is a quarter wider than the box or more (the box
// cut a name's column lengthwise); none where the box holds more than one band of its own, or its
// one band whole.
std::optional<RecognizedLine> ownBandOfColumn(const RecognizedLine& column, const std::vector<RecognizedLine>& bands,
                                              const std::vector<RecognizedLine>& columns);

// Of columns the engine read on one another, the surer: a column more than half of whose area lies
// on columns read more surely goes, also where that is two of them (a name's reading read as its
// family and given names' kana apart, and as one box round both, less surely). Surest first.
void keepSurerOfColumnsOnOneAnother(std::vector<RecognizedLine>* columns);

// The columns the engine finds with the vertical model of `language` in `pix` (8-bit), with those
// it missed found in the ink and read one by one, and the rows across of `across`, a reading of the
// card as lines across, that lie clear of the columns. The automatic language reads in Japanese,
// and a card without a kana in Chinese as well, the surer reading taken. No columns when the
// engine cannot be made or `timeLeft` (milliseconds) runs out first.
ColumnReading readColumns(TesseractEngine& engine, Pix* pix, int dpi, int language, const std::vector<RecognizedLine>& across,
                          const std::function<int()>& timeLeft);

// The column after a postal code's, its place's kanji misread so badly that no rule knows it for an
// address ("出水省長島間川不1-23-24" after "〒899-1212"), spelled as the code's directory spells the
// place, as `withPostalCodePlace` puts it right.
ColumnReading withPlacesAfterPostalCodes(ColumnReading reading, const PlacesOfPostalCode& placesOf);

// The fields of a card read in columns: the columns go to the card's rules as the lines they stand
// for, right to left, the rows across after them; the boxes of the fields are those on the card.
ResultSlots classifyColumnCard(const ColumnReading& reading, int width, const FamilyNameLength& familyNameLength = {},
                               const NameReadingOf& readingOf = {});

// A name whose column the vertical model and the Japanese model read apart (`fields` in the boxes
// of `reading`) becomes the reading the name dictionary supports best, or one made of both; a
// printed reading the vertical model misread is mended by the dictionary's, and a title at the
// head of its column is the title. `latin` and `inkGain` as `betterSupportedName` takes them.
void takeBetterSupportedName(const ColumnReading& reading, NameReading& names, ResultSlots* fields, const QStringList& latin = {},
                             const std::function<double(qsizetype, QChar)>& inkGain = {});

// The characters of the name's column in the box (inclusive bounds) of `pix`, cut apart where
// paper runs across it (but inside a kanji of thin type, unless not `piecesJoined`) and set side by
// side as a row, in an image of their own; null for one character. With `cutTouching`, characters
// set so close that no paper runs between them are cut apart too, each as tall as the column is wide.
PixPtr columnAsRow(Pix* pix, int left, int top, int right, int bottom, bool piecesJoined = true, bool cutTouching = false);

// The rows (top, bottom) of the characters of a column in `pix` (8-bit), top to bottom: runs of ink
// down it with paper between; with `piecesJoined`, short pieces that fit in one character's
// square together are one (a kanji that paper parts, 介).
std::vector<std::pair<int, int>> characterRowsOfColumn(Pix* pix, const RecognizedLine& column, bool piecesJoined);

// What the Japanese model reads for each character of that column set as a row, a list of one
// for each (the form `roleWithWeighedCharacter` takes); empty for one character or when it cannot
// be read. The model's further choices for a well-printed character are no better words' kanji.
// With `piecesJoined`, pieces that fit in one character's square together are one (吉, a name's).
std::vector<std::vector<QString>> characterReadingsOfColumn(TesseractEngine& engine, Pix* pix, int left, int top, int right, int bottom,
                                                           bool piecesJoined = false);
