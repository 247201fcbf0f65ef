// A logo drawn before a company's name on its row, read by the engine as a letter or two of it,
// is no part of the company; a letter of the name's own type is.
#include "outside/ocr/companies/LogoBeforeCompany.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum class Logo { None, Disc, TallMark };

// The company's row in 36-pixel type with `logo` before it, and the row as the engine gave it.
SlotFill companyRow(QImage* image, const QString& printed, const QString& read, Logo logo)
{
    const RecognizedLine line = drawLine(image, printed, 36, 160, 200, 90);
    SlotFill row{read, line.left, line.top, line.right, line.bottom, true};
    const int h = line.bottom - line.top + 1;
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 70, 140));
    if (logo == Logo::Disc)
        painter.drawEllipse(QRectF(line.left - 1.4 * h, line.top, h, h));
    if (logo == Logo::TallMark) {
        // Three rising bars, taller than the capitals.
        for (int i = 0; i < 3; ++i)
            painter.drawRect(QRectF(line.left - 1.6 * h + i * 0.4 * h, line.bottom - (0.9 + 0.35 * i) * h, 0.28 * h, (0.9 + 0.35 * i) * h));
    }
    if (logo != Logo::None)
        row.left = int(line.left - 1.6 * h);
    return row;
}

} // namespace

TEST(LogoBeforeCompany, ALogoReadAsLettersIsNoPartOfTheCompany)
{
    const struct {
        Logo logo;
        const char16_t *printed, *read, *company;
    } cases[] = {
        {Logo::Disc, u"Asesoría Fiscal Montaña", u"SO Asesoría Fiscal Montaña", u"Asesoría Fiscal Montaña"},
        {Logo::TallMark, u"Acme Lda.", u"W Acme Lda.", u"Acme Lda."},
        {Logo::None, u"J Sainsbury plc", u"J Sainsbury plc", u"J Sainsbury plc"},
        {Logo::None, u"A Coruña Logística S.L.", u"A Coruña Logística S.L.", u"A Coruña Logística S.L."},
    };
    for (const auto& c : cases) {
        QImage image(1075, 650, QImage::Format_RGB32);
        image.fill(Qt::white);
        const SlotFill row = companyRow(&image, QString::fromUtf16(c.printed), QString::fromUtf16(c.read), c.logo);
        EXPECT_EQ(withoutLogoReadAsLetters(pixOf(image.convertToFormat(QImage::Format_Grayscale8)).get(), row).toStdString(),
                  QString::fromUtf16(c.company).toStdString());
    }
}
