// The places an address in Chinese begins with, as the administration spells them: the provinces of
// the mainland, the cities and counties of Taiwan, and the regions and districts of Hong Kong; and the
// districts of the mainland's largest cities.
#pragma once

#include <QString>

// `address` with its first place spelled as the administration does where the engine read one of its
// characters as another or lost a province's first ("革隆市" for "基隆市", "守蘭縣" for "宜蘭縣", "新用沙四"
// for "新界沙田", "东省深圳市" for "广东省深圳市"): only where a single known place is so near, or the city
// after a province tells which, and never a place it knows already; so too a district after a large city
// ("南京市建邮区" for "南京市建邺区"), or such a city by its district ("苏川市姑苏区" for "苏州市姑苏区").
QString withKnownPlaceNames(const QString& address);

// A Taiwanese postal code (three, five or six digits) whose first digit the engine misread ("306"
// before "高雄市…"), with the digit of the region of the city or county `address` begins with; any
// other code as it is.
QString withPostalRegionOfPlace(const QString& code, const QString& address);
