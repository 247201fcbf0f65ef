// A logo at the head of a company's column, told from the column's characters by its ink.
#include "outside/ocr/vertical/ColumnLogo.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kSize = 40;

// `text` set in a column of IPAex Gothic on white, a character to each square, below a head of
// three squares that `head` draws in, as wide as three characters; the box of all the ink.
RecognizedLine column(QImage* image, const QString& text, const std::function<void(QPainter&)>& head)
{
    *image = columnOfCharacters(text, u"IPAexGothic"_qs, kSize, 4, 5);
    QPainter painter(image);
    painter.setBrush(Qt::black);
    head(painter);
    painter.end();
    return inkBox(*image, text, 60);
}

} // namespace

TEST(ColumnLogo, ShapeAtTheHeadIsALogoAndTheNameIsBelowIt)
{
    const QRect square(kSize, kSize / 2, 3 * kSize, 3 * kSize);
    const struct {
        const char* shape;
        std::function<void(QPainter&)> head;
    } logos[] = {
        {"disc", [&](QPainter& p) { p.drawEllipse(square); }},
        {"ring",
         [&](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(Qt::black, 12));
             p.drawEllipse(square.adjusted(6, 6, -6, -6));
         }},
        {"triangle",
         [&](QPainter& p) {
             p.drawPolygon(QPolygon({square.bottomLeft(), square.bottomRight(), QPoint(square.center().x(), square.top() + 10)}));
         }},
        // Tiles with narrow gaps of paper between them: two filled squares and an open one.
        {"tiles",
         [&](QPainter& p) {
             const int tile = 4 * square.width() / 9, gap = square.width() - 2 * tile;
             p.drawRect(square.left(), square.top(), tile, tile);
             p.drawRect(square.left() + tile + gap, square.top() + tile + gap, tile, tile);
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(Qt::black, 8));
             p.drawRect(square.left() + tile + gap + 4, square.top() + 4, tile - 8, tile - 8);
         }},
        // A chart's bars rising side by side, each narrower than a character, apart by less than its width.
        {"bars",
         [&](QPainter& p) {
             const int bar = 7 * kSize / 10, gap = 3 * kSize / 10;
             for (int i = 0; i < 3; ++i)
                 p.drawRect(square.left() + i * (bar + gap), square.bottom() - (i + 2) * square.height() / 4, bar, (i + 2) * square.height() / 4);
         }},
        {"diamond",
         [&](QPainter& p) {
             p.drawPolygon(QPolygon({QPoint(square.center().x(), square.top()), QPoint(square.right(), square.center().y()),
                                     QPoint(square.center().x(), square.bottom()), QPoint(square.left(), square.center().y())}));
         }},
    };
    for (const auto& l : logos) {
        SCOPED_TRACE(l.shape);
        QImage image;
        RecognizedLine line = column(&image, u"ぱれっと工房"_qs, l.head);
        const PixPtr pix = pixOf(image);
        // The engine's box as wide as the logo, or as the name only.
        for (const int slice : {0, 1}) {
            SCOPED_TRACE(slice);
            if (slice)
                line.left = 2 * kSize, line.right = 3 * kSize;
            const std::optional<RecognizedLine> name = charactersBelowLogo(pix.get(), line);
            ASSERT_TRUE(name.has_value());
            EXPECT_GE(name->top, 4 * kSize);
            EXPECT_LT(name->top, 4 * kSize + kSize / 2);
            EXPECT_GE(name->left, 2 * kSize - 2);
            EXPECT_LE(name->right, 3 * kSize + 2);
            EXPECT_GE(name->bottom, 9 * kSize);
        }
    }
}

TEST(ColumnLogo, ColumnWithoutALogoHasNone)
{
    const struct {
        const char* text;
        std::function<void(QPainter&)> head;
    } columns[] = {
        {"北陸物流", [](QPainter&) {}},
        // A rule across the column's head.
        {"北陸物流", [](QPainter& p) { p.drawRect(kSize / 2, 2 * kSize, 4 * kSize, 12); }},
        // A tall band of ink at its head: type of the column beside run into the box.
        {"太田航平", [](QPainter& p) { p.drawRect(2 * kSize - 25, 0, 2 * kSize + 10, 3 * kSize + 10); }},
        // A wide shape close on the characters is one of them, in type of its own.
        {"田航平", [](QPainter& p) { p.drawEllipse(kSize, 4 * kSize - 90, 3 * kSize, 3 * kSize); }},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.text);
        QImage image;
        const RecognizedLine line = column(&image, QString::fromUtf8(c.text), c.head);
        const PixPtr pix = pixOf(image);
        EXPECT_FALSE(charactersBelowLogo(pix.get(), line).has_value());
    }
}

// The name read alone below the logo takes the column's place where the logo is all it lost.
TEST(ColumnLogo, NameReadBelowTheLogoStandsForTheColumn)
{
    // The column as read with its logo, and the name read alone below it, each with its confidence.
    const auto column = [](const QString& text, int confidence) { return RecognizedLine{text, 0, 0, 40, 400, confidence}; };
    const auto below = [](const QString& text, int confidence) { return RecognizedLine{text, 0, 100, 40, 400, confidence}; };
    const struct {
        RecognizedLine column, below;
        bool stands;
    } cases[] = {
        {column(u"蜂 株式会社 北辰物流"_qs, 70), below(u"株式会社北辰物流"_qs, 85), true},
        // A logo of bars read as four characters and scraps before the name.
        {column(u"il! 男層国有有限会社富士見精工 | |"_qs, 47), below(u"有限会社富士見精工"_qs, 84), true},
        // A reading alone that stopped short, or misread the name, lost more than the logo.
        {column(u"il! 男層国有有限会社富士見精工"_qs, 47), below(u"有限会社"_qs, 84), false},
        {column(u"il! 男層国有有限会社富士見精工"_qs, 47), below(u"有限会社富土見精工"_qs, 84), false},
        // The column read with its logo more surely keeps its reading.
        {column(u"蜂 株式会社 北辰物流"_qs, 90), below(u"株式会社北辰物流"_qs, 85), false},
        // Words of a title at the head of its column are no logo, however surely its tail reads.
        {column(u"取締役営業本部長"_qs, 93), below(u"本部長"_qs, 94), false},
        {column(u"営業部長"_qs, 80), below(u"部長"_qs, 94), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standsForColumn(c.below, c.column), c.stands) << c.column.text.toStdString();
}
