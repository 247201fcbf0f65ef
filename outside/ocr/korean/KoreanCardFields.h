// What the lines of a Korean card say beyond the shapes it shares with Chinese and Russian cards:
// a department and a title printed on one line ("전략기획실 선임연구원") told apart by their words,
// a role line told by where it stands against the name and how large it is set, the name as
// printed, the company without a logo's scrap, and the address as the one line it is written as.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <QString>

#include <utility>
#include <vector>

// How many Hangul syllables `text` holds.
qsizetype hangulCount(const QString& text);

// Whether the word is a Korean job title: a word of the title table, or the head of a unit
// ("지점장", "공장장": a word ending in 장).
bool isKoreanTitleWord(const QString& word);

// Whether the word names a Korean unit of a company: it ends in one ("영업1팀", "해외사업부",
// "전략기획실", "연구개발본부", "플랫폼개발파트") and is no title.
bool isKoreanUnitWord(const QString& word);

// The department and the title of a role line, either empty: its last words that are titles are
// the title, the words before them the department when the last of them is a unit. Both are empty
// for a line that is no role ("서울특별시 중구", "주식회사 새봄디자인").
std::pair<QString, QString> koreanDepartmentAndTitle(const QString& text);

// `lines` with the legal form "㈜" the engine read as marks or a syllable ("@) 서해수산", "A &)
// 케이디에스", "쥐금강테크윈") put back, and a round logo read as "(@)" before a line's Hangul taken out.
std::vector<RecognizedLine> withKoreanLegalForms(std::vector<RecognizedLine> lines);

// `lines` without a second reading the engine made of a row it read whole too ("(13494) 경기도 …
// 판교" inside "(13494) 경기도 … 판교역로 215"), or the reading of a row that adds only a logo's mark
// to the row's own ("( 세종정보기술(주)" round "세종정보기술(주)"), nor specks of a quarter of the
// type's height read as characters.
std::vector<RecognizedLine> withoutDoubleReadings(std::vector<RecognizedLine> lines);

// `lines` without the mark a round icon before an address was read as ("@ (34141) 대전광역시"), by
// which the rules would take the row for an e-mail address's and leave its pieces apart, and with
// what the engine read before an address's bracketed postal code or its label on its row set apart:
// a line of the column beside it ("인사팀 본부장", the name "조성민") as a line of its own, scraps of
// an icon not at all.
std::vector<RecognizedLine> withoutIconsBeforeAddresses(std::vector<RecognizedLine> lines);

// `fields` as the script's rules left them for `lines` of a Korean card, with the title and the
// department taken from the role lines, a blank the engine put inside a name taken out, the
// company's scraps gone and the address on one line.
void fillKoreanFields(ResultSlots& fields, const std::vector<RecognizedLine>& lines);
