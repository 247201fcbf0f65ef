// The legal form ㈜ of a Korean company found by its ink at an end of a line, and put in place of
// what the engine made of it.
#include "outside/ocr/korean/CircledLegalForm.h"

#include "outside/ocr/lines/GlyphShapes.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Drawn {
    QImage image;
    RecognizedLine line;
};

// `text` drawn in a Korean face on white, with the box of its ink as the engine gives a line; with
// a logo (a ring round a letter) before it where asked.
Drawn drawn(const QString& text, const QString& face = u"NanumBarunGothic"_qs, bool bold = false, bool logo = false)
{
    QImage image(900, 160, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font = typeface(face);
    font.setPixelSize(40);
    font.setBold(bold);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 3));
    if (logo) {
        painter.drawEllipse(QRect(60, 64, 40, 40));
        QFont letter(font);
        letter.setPixelSize(20);
        painter.setFont(letter);
        painter.drawText(QRect(60, 64, 40, 40), Qt::AlignCenter, u"H"_qs);
        painter.setFont(font);
    }
    painter.drawText(logo ? 112 : 60, 100, text);
    painter.end();
    return {image, inkBox(image, text, 90)};
}

} // namespace

TEST(CircledLegalForm, MarkIsFoundAtTheEndOfTheLineItStands)
{
    const struct {
        const char* text;
        const char* face;
        bool bold;
        CircledMark::Place place;
        bool apart;
        bool within = true; // the text's syllables fill the ink beside the mark
    } cases[] = {
        {"하늘정밀㈜", "NanumBarunGothic", false, CircledMark::End, false},
        {"㈜나래항공", "NanumBarunGothic", false, CircledMark::Start, false},
        {"㈜ 초록에너지", "NanumBarunGothic", false, CircledMark::Start, true},
        // Faces that set 주 in brackets, heavy: their syllables are wider than tall.
        {"㈜해솔화학", "UnDotum", true, CircledMark::Start, false, false},
        {"늘푸른농산㈜", "UnBatang", true, CircledMark::End, false, false},
        // A syllable's own ink at an end (해, 주, 우) is no mark.
        {"하늘정밀", "NanumBarunGothic", false, CircledMark::None, false},
        {"해솔화학 유한회사", "NanumMyeongjo", true, CircledMark::None, false},
        {"주원물산", "UnBatang", false, CircledMark::None, false},
        {"이정민 (010) 대리", "NanumBarunGothic", false, CircledMark::None, false},
        // A name's last syllable in a heavy face is no mark though its ink looks somewhat like one.
        {"곽하린", "Noto Sans CJK KR", true, CircledMark::None, false},
        {"곽하린", "NanumBarunGothic", true, CircledMark::None, false},
        {"곽하린", "UnDotum", true, CircledMark::None, false},
    };
    GlyphShapes shapes("ko");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.face + (c.bold ? " bold" : ""));
        const Drawn d = drawn(QString::fromUtf8(c.text), QString::fromUtf8(c.face), c.bold);
        const PixPtr pix = pixOf(d.image);
        const CircledMark mark = circledMarkOfLine(shapes, pix.get(), d.line, d.line);
        EXPECT_EQ(mark.place, c.place);
        if (c.place != CircledMark::None) {
            EXPECT_EQ(mark.apart, c.apart);
            EXPECT_EQ(mark.beyondText, !c.within);
        }
    }
}

// The mark read as 주 is the engine's reading of it, however wide the face's syllables: it takes
// the syllable's place.
TEST(CircledLegalForm, MarkReadAsJuTakesItsPlace)
{
    GlyphShapes shapes("ko");
    Drawn d = drawn(u"솔빛에너지㈜"_qs, u"UnBatang"_qs, true);
    d.line.text = u"솔빛에너지주"_qs;
    const PixPtr pix = pixOf(d.image);
    EXPECT_EQ(withCircledLegalForm(d.line.text, circledMarkOfLine(shapes, pix.get(), d.line, d.line)).toStdString(), "솔빛에너지㈜");
}

// A logo's ring round a letter before the company is no ㈜: the name keeps its first syllable.
TEST(CircledLegalForm, LogoRingIsNoMark)
{
    GlyphShapes shapes("ko");
    const Drawn d = drawn(u"해솔화학 유한회사"_qs, u"NanumGothic"_qs, true, true);
    const PixPtr pix = pixOf(d.image);
    const CircledMark mark = circledMarkOfLine(shapes, pix.get(), d.line, d.line);
    EXPECT_EQ(withCircledLegalForm(d.line.text, mark).toStdString(), "해솔화학 유한회사");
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
        // Marks, a digit or a letter the engine made of it go, and its blank tells whether it stood
        // apart.
        {"우성기계@#", mark(CircledMark::End, true, true), "우성기계㈜"},
        {"2) 가람출판사", mark(CircledMark::Start, false, false), "㈜ 가람출판사"},
        {"늘푸른농산 8", mark(CircledMark::End, false, false), "늘푸른농산 ㈜"},
        {"하늘정밀", mark(CircledMark::None, false, false), "하늘정밀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(withCircledLegalForm(QString::fromUtf8(c.read), c.mark).toStdString(), c.expected);
    }
}
