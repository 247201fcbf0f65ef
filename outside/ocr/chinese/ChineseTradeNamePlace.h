// The place a Chinese company's registered name opens with before its trade name (深圳市, 上海,
// 浙江 of 浙江…有限公司): the trade name a domain spells starts after it.
#pragma once

#include <QString>

class ChineseWords;

// The number of characters of the province, city or county `company` opens with: one the
// dictionary `words` holds with its mark (省, 市, 县 or their traditional forms), printed with it
// ("深圳市") or without it as many are ("上海"); 0 where it opens with none.
qsizetype placeBeforeTradeName(const QString& company, ChineseWords& words);
