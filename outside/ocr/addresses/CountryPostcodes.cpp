#include "outside/ocr/addresses/CountryPostcodes.h"

#include "outside/ocr/latin/LatinAddressLines.h"

#include <QRegularExpression>

namespace {

thread_local QString g_cardCountry;

// Countries whose postcodes are four digits before the town. A German card prints five; one with
// four is from a neighbour that writes German, and a card that tells no country may be any of them.
bool setsFourDigitsBeforeTown(const QString& country)
{
    static const QStringList houseNumberFirst = QStringLiteral("US GB IE CA NZ JP CN TW HK KR SG MX BR").split(u' ');
    return !houseNumberFirst.contains(country);
}

} // namespace

QString countryPostcodeOf(const QString& line, const QString& country)
{
    if (!setsFourDigitsBeforeTown(country))
        return {};
    // The town after the code: one to three words, a state's capitals after it ("2000 Sydney NSW"),
    // nothing else on the line but what went before the code (the street on a one-line address).
    static const QRegularExpression beforeTown(QStringLiteral(
        R"((?:^|,\s*|\s)([0-9]{4})\s+(\p{Lu}[\p{Ll}'’\-]+(?:[\s\-](?:\p{Lu}[\p{Ll}'’\-]+|a\.?d\.?|am|an|im|bei|sur|sous|la|le|les))*))"
        R"((?:\s+\p{Lu}{1,3})?\s*(?:,\s*\p{L}+)?$)"));
    const auto m = beforeTown.match(line.trimmed());
    // Only Norway's codes open with a 0 ("0150 Oslo"); elsewhere such a number is none.
    if (!m.hasMatch() || hasLatinStreetWord(m.captured(2)) || (m.captured(1).startsWith(u'0') && country != QLatin1String("NO")))
        return {};
    return m.captured(1);
}

CardPostcodeCountry::CardPostcodeCountry(const QString& country)
    : m_before(g_cardCountry)
{
    g_cardCountry = country;
}

CardPostcodeCountry::~CardPostcodeCountry()
{
    g_cardCountry = m_before;
}

QString CardPostcodeCountry::current()
{
    return g_cardCountry;
}
