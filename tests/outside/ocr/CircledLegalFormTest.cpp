// The legal form ㈜ of a Korean company found by its ink at an end of a line, and put in place of
// what the engine made of it.
#include "outside/ocr/CircledLegalForm.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Drawn {
    QImage image;
    RecognizedLine line;
};

// `text` drawn in a Korean face on white, with the box of its ink as the engine gives a line.
Drawn drawn(const QString& text)
{
    QImage image(900, 160, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font(u"NanumBarunGothic"_qs);
    font.setPixelSize(40);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(60, 100, text);
    painter.end();
    return {image, inkBox(image, text, 90)};
}

} // namespace

TEST(CircledLegalForm, MarkIsFoundAtTheEndOfTheLineItStands)
{
    const struct {
        const char* text;
        CircledMark::Place place;
        bool apart;
    } cases[] = {
        {"하늘정밀㈜", CircledMark::End, false},         {"㈜나래항공", CircledMark::Start, false},
        {"㈜ 초록에너지", CircledMark::Start, true},     {"하늘정밀", CircledMark::None, false},
        {"이정민 (010) 대리", CircledMark::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Drawn d = drawn(QString::fromUtf8(c.text));
        const PixPtr pix = pixOf(d.image);
        const CircledMark mark = circledMarkOfLine(pix.get(), d.line, d.line);
        EXPECT_EQ(mark.place, c.place);
        if (c.place != CircledMark::None) {
            EXPECT_EQ(mark.apart, c.apart);
            EXPECT_FALSE(mark.beyondText);
        }
    }
}

TEST(CircledLegalForm, WhatTheEngineMadeOfTheMarkBecomesIt)
{
    const auto mark = [](CircledMark::Place place, bool beyond, bool apart) {
        CircledMark m;
        m.place = place;
        m.beyondText = beyond;
        m.apart = apart;
        return m;
    };
    const struct {
        const char* read;
        CircledMark mark;
        const char* expected;
    } cases[] = {
        {"나래항공뛰", mark(CircledMark::End, false, false), "나래항공㈜"},
        {"우리반도체(주", mark(CircledMark::End, false, false), "우리반도체㈜"},
        {"집나래항공", mark(CircledMark::Start, false, false), "㈜나래항공"},
        {"주 초록에너지", mark(CircledMark::Start, false, true), "㈜ 초록에너지"},
        {"(쥐금강물산", mark(CircledMark::Start, false, false), "㈜금강물산"},
        // Nothing of the mark was read: it is added.
        {"에이스모빌리티", mark(CircledMark::End, true, false), "에이스모빌리티㈜"},
        // A legal form read whole stays, 유한회사's "(유)" too; a line of one syllable is no company.
        {"(주)가온네트웍스", mark(CircledMark::Start, false, false), "(주)가온네트웍스"},
        {"(유)하늘정밀", mark(CircledMark::Start, false, false), "(유)하늘정밀"},
        {"주", mark(CircledMark::Start, false, false), "주"},
        {"㈜ ) 태양화학", mark(CircledMark::Start, false, true), "㈜ 태양화학"},
        {"하늘정밀", mark(CircledMark::None, false, false), "하늘정밀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(withCircledLegalForm(QString::fromUtf8(c.read), c.mark).toStdString(), c.expected);
    }
}
