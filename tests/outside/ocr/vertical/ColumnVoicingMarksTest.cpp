// The voicing marks of a column's kana, told by the ring or the two strokes in their ink.
#include "outside/ocr/vertical/ColumnVoicingMarks.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <gtest/gtest.h>

TEST(ColumnVoicingMarks, KanaTakeTheMarkTheirInkShows)
{
    const struct {
        const char* printed;
        const char* read;
        const char* wanted;
        const char* family = "IPAexGothic";
    } cases[] = {
        {"ぱれっと工房", "ばれっと工房", "ぱれっと工房"},
        {"やまびこ介護", "やまぴこ介護", "やまびこ介護"},
        {"やまびこ介護", "やまぴこ介護", "やまびこ介護", "IPAexMincho"},
        {"たんぽぽ薬局", "たんぼぽ薬局", "たんぽぽ薬局", "IPAexMincho"},
        // A legal form set as one sign, read as its kanji between brackets, at either end.
        {"㈱ペーパーワークス", "(株)ベーパーワークス", "(株)ペーパーワークス"},
        {"ぶどう園㈲", "ぷどう園(有)", "ぶどう園(有)"},
        // A blank the engine read inside the name.
        {"ぱれっと工房合資会社", "ばれ っと工房合資会社", "ぱれ っと工房合資会社"},
        // Marks read right stay, and a reading that lost a character is not matched to the ink.
        {"バス観光ぽぷら", "バス観光ぽぷら", "バス観光ぽぷら"},
        {"ぱれっと工房", "ばれと工房", "ばれと工房"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        const QImage image = columnOfCharacters(QString::fromUtf8(c.printed), QString::fromUtf8(c.family), 40, 1, 3);
        const RecognizedLine box = inkBox(image, {}, 80);
        const PixPtr pix = pixOf(image);
        EXPECT_EQ(withVoicingMarksOfInk(pix.get(), QString::fromUtf8(c.read), box.left, box.top, box.right, box.bottom),
                  QString::fromUtf8(c.wanted));
    }
}
