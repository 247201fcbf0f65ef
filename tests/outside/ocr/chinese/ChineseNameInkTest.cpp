#include "outside/ocr/chinese/ChineseNameInk.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

TesseractEngine::Symbol symbol(const QString& text, int confidence, std::vector<QString> choices = {})
{
    TesseractEngine::Symbol s;
    s.text = text;
    s.confidence = confidence;
    s.choices = std::move(choices);
    return s;
}

TEST(ChineseNameInkTest, TakesTheCharacterTheInkShowsWhereTheRowReadAgainDoubtsIt)
{
    struct Case {
        const char16_t* name;
        std::vector<TesseractEngine::Symbol> reread; // one per character without blanks
        std::map<QChar, double> gains; // of the ink of any character, for the characters named
        const char16_t* chosen;
    };
    const Case cases[] = {
        // Read again as another character the ink is clearly like.
        {u"甄 焉", {symbol(u"甄"_s, 96), symbol(u"玥"_s, 85, {u"玥"_s, u"下"_s})}, {{u'玥', 0.39}, {u'下', -0.2}}, u"甄 玥"},
        {u"繆蟻", {symbol(u"繆"_s, 97), symbol(u"曦"_s, 94, {u"曦"_s, u"曙"_s})}, {{u'曦', 0.13}, {u'曙', 0.04}}, u"繆曦"},
        // Read again alike but with little confidence: an alternative the ink is clearly like.
        {u"司马歆恰",
         {symbol(u"司"_s, 99), symbol(u"马"_s, 99), symbol(u"歆"_s, 95), symbol(u"恰"_s, 73, {u"怡"_s, u"怕"_s})},
         {{u'怡', 0.15}, {u'怕', 0.05}},
         u"司马歆怡"},
        // Read again alike and surely: the engine has no doubt for the ink to settle.
        {u"亞玟", {symbol(u"亞"_s, 96), symbol(u"玟"_s, 96, {u"玫"_s})}, {{u'玫', 0.2}}, u"亞玟"},
        // Two alternatives the ink is about as like, or none clearly.
        {u"沐宕", {symbol(u"沐"_s, 98), symbol(u"寡"_s, 93, {u"宫"_s})}, {{u'寡', 0.116}, {u'宫', 0.113}}, u"沐宕"},
        {u"隋误", {symbol(u"隋"_s, 87), symbol(u"亏"_s, 63, {u"惑"_s})}, {{u'惑', 0.09}}, u"隋误"},
        // A common surname as read stays, however like another character the ink looks.
        {u"曾辟", {symbol(u"胃"_s, 80, {u"胃"_s}), symbol(u"辟"_s, 99)}, {{u'胃', 0.3}}, u"曾辟"},
        // Only Han characters stand for a Chinese name's.
        {u"张伟", {symbol(u"张"_s, 99), symbol(u"|"_s, 60, {u"H"_s})}, {{u'|', 0.5}}, u"张伟"},
        // A reading of another number of characters tells no character's place; a name partly in
        // Latin letters is no Chinese name's row.
        {u"甄焉", {symbol(u"甄"_s, 96), symbol(u"玉"_s, 40), symbol(u"月"_s, 40)}, {{u'玉', 0.4}}, u"甄焉"},
        {u"Li 娜", {symbol(u"L"_s, 99), symbol(u"i"_s, 99), symbol(u"娜"_s, 50, {u"哪"_s})}, {{u'哪', 0.3}}, u"Li 娜"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const std::map<QChar, double> gains = c.gains;
        EXPECT_EQ(
            nameChosenByInk(name, c.reread, [&gains](qsizetype, QChar instead) { return gains.count(instead) ? gains.at(instead) : 0.0; }),
            QString::fromUtf16(c.chosen))
            << name.toStdString();
    }
}

TEST(ChineseNameInkTest, ARowLedByNoCommonSurnameTakesTheSurnameItsInkShows)
{
    struct Case {
        const char16_t* name;
        std::map<QChar, double> gains; // of the ink of the first character, for the characters named
        const char16_t* chosen;
    };
    const Case cases[] = {
        {u"襲歆", {{u'龔', 0.18}, {u'鞏', 0.05}}, u"龔歆"},
        {u"匠 珠", {{u'靳', 0.45}, {u'甄', 0.22}}, u"靳 珠"},
        // Led by a common surname already, or the ink not clearly one surname's.
        {u"靳琛", {{u'龔', 0.5}}, u"靳琛"},
        {u"新頤", {{u'靳', 0.03}}, u"新頤"},
        {u"襲歆", {{u'龔', 0.18}, {u'鞏', 0.17}}, u"襲歆"},
        // No name's length, or not all Han.
        {u"襲", {{u'龔', 0.5}}, u"襲"},
        {u"襲歆有限公司", {{u'龔', 0.5}}, u"襲歆有限公司"},
        {u"襲A", {{u'龔', 0.5}}, u"襲A"},
    };
    for (const Case& c : cases) {
        const std::map<QChar, double> gains = c.gains;
        EXPECT_EQ(nameWithSurnameOfInk(
                      QString::fromUtf16(c.name),
                      [&gains](qsizetype at, QChar instead) { return at == 0 && gains.count(instead) ? gains.at(instead) : 0.0; }),
                  QString::fromUtf16(c.chosen))
            << QString::fromUtf16(c.name).toStdString();
    }
}

} // namespace
