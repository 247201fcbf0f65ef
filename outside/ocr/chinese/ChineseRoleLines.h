// A Chinese card's title and department by where and how they are printed: on the line or two set
// next to the name (above, below or after it on its row) in smaller type, a department ending in
// an organisational unit (部, 科, 处, 室, 中心, 组, 课, 所 …) and a title in a rank or trade (经理,
// 总监, 主任, 工程师, 专员, 顾问, 代表, 首席…官 …), whether or not any list holds the words.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <utility>
#include <vector>

// Whether a Chinese role word ends as a title does: "采购专员", "工艺师", "總經理特助", "营业所长".
bool endsAsChineseTitle(const QString& word);

// Whether a Chinese role word ends in an organisational unit: "客服課", "营业所", "总经理办公室".
bool endsInChineseUnit(const QString& word);

// The department and the title of one role line by the shapes of its words: "採購部總經理特助",
// "营业所 设计师", "总经理办公室 副总裁"; a line of one role gives that one alone ("工艺师", "客服課"),
// a line of no known shape the title. Blanks are left out of both.
std::pair<QString, QString> chineseDepartmentAndTitle(const QString& line);

// The role words a row starts with: Han words parted by a blank or a mark, up to what another
// column's field read on its row starts with (an icon, a number, an address: "品保部產品經理 《@》台北市…").
QString chineseRoleHead(const QString& text);

// Whether `row`, `name` the card's name, stands where a role line does: a line above or below it
// within half again its height, across its stretch of the card, in smaller type.
bool standsAsRoleLine(const RecognizedLine& row, const SlotFill& name);

// The title and department of the role lines next to the card's name among `rows`, put in place of
// those the general rules took from the same rows or found nowhere.
void fillChineseRolesByPlace(ResultSlots& fields, const std::vector<RecognizedLine>& rows);
