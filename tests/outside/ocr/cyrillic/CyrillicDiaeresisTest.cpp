#include "outside/ocr/cyrillic/CyrillicDiaeresis.h"

#include <gtest/gtest.h>

// Letters' extents as the engine gives them for Russian names, the boxes of ё taking in its dots.
TEST(CyrillicDiaeresis, YoToldByTheDotsOverIt)
{
    const struct {
        const char16_t* read;
        std::vector<LetterExtent> letters;
        const char16_t* spelled;
    } cases[] = {
        {u"Федорова", {{246, 294}, {247, 293}, {260, 302}, {259, 292}, {259, 305}, {258, 292}, {259, 291}, {258, 291}}, u"Фёдорова"},
        {u"Святослав Федорович",
         {{211, 234},
          {217, 234},
          {217, 234},
          {218, 234},
          {217, 234},
          {217, 234},
          {217, 234},
          {217, 234},
          {217, 234},
          {211, 234},
          {210, 234},
          {217, 240},
          {217, 234},
          {217, 242},
          {217, 234},
          {217, 234},
          {217, 234},
          {217, 234}},
         u"Святослав Фёдорович"},
        // An е among small letters, on a line slanting a little, stays.
        {u"Белов", {{211, 234}, {217, 234}, {217, 234}, {217, 234}, {217, 234}}, u"Белов"},
        {u"Андреев", {{250, 294}, {262, 294}, {261, 304}, {261, 307}, {261, 294}, {260, 294}, {259, 293}}, u"Андреев"},
        // Letters read that are not the name's one for one tell nothing.
        {u"Федоров", {{211, 234}, {210, 234}, {217, 240}, {217, 234}, {217, 242}, {217, 234}}, u"Федоров"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cyrillicNameWithDiaeresesOfInk(QString::fromUtf16(c.read), c.letters), QString::fromUtf16(c.spelled))
            << QString::fromUtf16(c.read).toStdString();
    }
}
