// A Japanese card's company in Latin letters put right by the e-mail's domain that spells it.
#include "outside/ocr/japanese/CompanyReadings.h"

#include <gtest/gtest.h>

TEST(CompanyReadings, EnglishCompanySpelledByItsDomain)
{
    const struct {
        const char16_t *read, *domain, *wanted;
    } cases[] = {
        // A word read a letter off, the other words spelling the rest of the domain.
        {u"Cniyoda Shoko Co., Ltd.", u"chiyodashoko", u"Chiyoda Shoko Co., Ltd."},
        {u"Taiyo Kok! Co., Ltd.", u"taiyokoki", u"Taiyo Koki Co., Ltd."},
        {u"TAIYO KOK! CO., LTD.", u"taiyokoki", u"TAIYO KOKI CO., LTD."},
        // A legal form read a letter off or in two cases.
        {u"Taiyo Koki Co., Lta.", u"taiyokoki", u"Taiyo Koki Co., Ltd."},
        {u"Chiyoda Shoko CO., Ltd.", u"chiyodashoko", u"Chiyoda Shoko Co., Ltd."},
        // The name as printed: in the domain's letters, in other words than the domain's, or more
        // than a letter off; a domain that spells other words beside the name.
        {u"DeNA Co., Ltd.", u"dena", u"DeNA Co., Ltd."},
        {u"Meiwa Trading Co., Ltd.", u"meiwashoji", u"Meiwa Trading Co., Ltd."},
        {u">Nirasag! Foods Inc.", u"shirasagifoods", u">Nirasag! Foods Inc."},
        {u"Cniyoda Shoko Co., Ltd.", u"chiyodashokogroup", u"Cniyoda Shoko Co., Ltd."},
        {u"CHIYODA SHOKO CO., LTD.", u"chiyodashoko", u"CHIYODA SHOKO CO., LTD."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDomainSpelling(QString::fromUtf16(c.read), QString::fromUtf16(c.domain)).toStdString(),
                  QString::fromUtf16(c.wanted).toStdString());
}
