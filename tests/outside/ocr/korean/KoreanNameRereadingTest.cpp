// Which reading again of a doubted Korean name's line takes its place (readings from drawn cards).
#include "outside/ocr/korean/KoreanNameRereading.h"

#include <gtest/gtest.h>

namespace {

RecognizedLine read(const char16_t* text, int confidence)
{
    // Every reading shares one box, left 69, top 340, right 231, bottom 443, so the line and its
    // readings again differ only in text and confidence.
    return {QString::fromUtf16(text), 69, 340, 231, 443, confidence};
}

} // namespace

TEST(KoreanNameRereading, SurestNameReadingClearlySurerTakesTheLine)
{
    // An empty `taken` means the function returns a line with empty text: no reading takes the
    // doubted line's place. For example, at 80, readings of 82 are not enough.
    const struct {
        const char* what;
        RecognizedLine line;
        std::vector<RecognizedLine> again;
        const char16_t* taken;
    } cases[] = {
        {"a syllable misread", read(u"소준호", 69), {read(u"조준호", 93), read(u"조준호", 94), read(u"~ 열", 62), read(u"AED", 84)}, u"조준호"},
        {"the family name misread", read(u"오서연", 64), {read(u"윤서연", 82), read(u"율서연", 77), read(u"==", 28), read(u"윤서연", 92)}, u"윤서연"},
        {"no surname read", read(u"러시은", 73), {read(u"박지은", 97), read(u"Sale", 1), read(u"러시은", 73), read(u"SAE", 51)}, u"박지은"},
        {"a blank read inside the given name", read(u"아수 빈", 79), {read(u"한수빈", 93), read(u"한수빈", 93)}, u"한수빈"},
        {"a family name of two syllables", read(u"남궁 예술", 70), {read(u"남궁예슬", 90)}, u"남궁예슬"},
        // Nothing read clearly surer, nor as a name: the line stays.
        {"scraps only", read(u"한빈준", 73), {read(u"ule", 25), read(u"", 0)}, u""},
        {"no reading clearly surer", read(u"신하은", 80), {read(u"신하은", 82), read(u"신하은\"", 82)}, u""},
        {"a company's name is no person's", read(u"한빛소프트", 70), {read(u"한빛소프트", 95)}, u""},
        {"no common family name", read(u"늘빛", 60), {read(u"늘빛", 95)}, u""},
        {"a sure reading with marks", read(u"조준호", 60), {read(u"조준호 |", 95)}, u""},
    };
    for (const auto& c : cases) {
        // A failed expectation is labelled with its case's `what`, because all cases run in one
        // test.
        SCOPED_TRACE(c.what);
        // The texts are compared as UTF-8 std::string, so gtest prints a mismatch as readable
        // Hangul rather than as a QString it cannot show.
        EXPECT_EQ(koreanNameOfReadings(c.line, c.again).text.toStdString(), QString::fromUtf16(c.taken).toStdString());
    }
}
