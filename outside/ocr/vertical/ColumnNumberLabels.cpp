#include "outside/ocr/vertical/ColumnNumberLabels.h"

#include "outside/ocr/vertical/ColumnNumberPieces.h"

#include <QRegularExpression>

namespace {

// The Latin number labels of Japanese cards.
const QRegularExpression& knownLabel()
{
    static const QRegularExpression label(QStringLiteral("^(?:TEL|FAX|Mobile|Phone|Cell|Mob|Direct)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return label;
}

} // namespace

bool isLatinNumberLabel(const QString& word)
{
    return knownLabel().match(word).hasMatch();
}

QString withColumnNumberLabel(const QString& text)
{
    // Letters one under another come out with blanks between some or all of them.
    static const QRegularExpression spaced(QStringLiteral(R"(^\s*([A-Za-z](?:\s*[A-Za-z]){1,5})(?![A-Za-z]))"));
    if (const auto m = spaced.match(text); m.hasMatch() && m.captured(1).contains(u' ')) {
        const QString word = QString(m.captured(1)).remove(u' ');
        if (knownLabel().match(word).hasMatch())
            return word + u' ' + text.mid(m.capturedEnd()).trimmed();
    }
    // What icons and boxes read as: Latin scraps, marks and the kanji of a box's shape, before a
    // whole number dialled at home or from abroad.
    static const QRegularExpression scraps(QStringLiteral(R"(^([A-Za-z=_"'|~:;.,、。上昌呈口ロ日目\s]+?)\s*(?=(?:\+|0)[0-9][0-9\-\s]{7}))"));
    // A label with its stop, or one letter of a label ("T", "F"), is a label.
    static const QRegularExpression stops(QStringLiteral(R"([\s:;.,、。]+)"));
    static const QRegularExpression letterLabel(QStringLiteral("^[TFMDP]$"));
    if (const auto m = scraps.match(text); m.hasMatch()) {
        const QString letters = QString(m.captured(1)).remove(stops);
        if (!knownLabel().match(letters).hasMatch() && !letterLabel.match(letters).hasMatch())
            return text.mid(m.capturedEnd());
    }
    return text;
}

SidewaysNumber sidewaysNumberOf(const QString& read)
{
    static const QRegularExpression number(QStringLiteral(R"((?:\b([A-Za-z]{1,6})[.:]?\s*)?([+(]?[0-9][0-9()\-–—_~.\s]*[0-9]))"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    SidewaysNumber most;
    for (auto it = number.globalMatch(read); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).count(digit) > most.number.count(digit))
            most = {m.captured(1), m.captured(2)};
    }
    return most;
}

bool fallsShortOfUprightNumber(const QString& column, const QString& sideways)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const QString upright = column.normalized(QString::NormalizationForm_KC);
    return holdsJapaneseNumber(upright) && sideways.count(digit) < upright.count(digit);
}
