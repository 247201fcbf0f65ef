// Postcode forms that only the country of a card tells apart from a house number or a word: the
// four digits Austria, Switzerland, Belgium, Denmark, Norway and Luxembourg set before the town
// ("1010 Wien", "8001 Zürich"), which Australia sets there too on some cards ("2000 Sydney NSW").
// The card's country comes from its numbers' country codes, its web domain, its country name and
// its language's words (numberingCountryOf).
#pragma once

#include <QString>

// The postcode a line holds in a form of `country` that no form of every card holds; empty when
// there is none or the country sets house numbers before streets (US, UK, Ireland, Canada),
// where "1200 Broadway" is a street.
QString countryPostcodeOf(const QString& line, const QString& country);

// The country whose forms the lines of one card are read by while it is sorted into fields, on the
// sorting thread; the one before comes back when the card is done.
class CardPostcodeCountry {
public:
    explicit CardPostcodeCountry(const QString& country);
    ~CardPostcodeCountry();
    CardPostcodeCountry(const CardPostcodeCountry&) = delete;
    CardPostcodeCountry& operator=(const CardPostcodeCountry&) = delete;

    // The country of the card being sorted; empty outside one.
    static QString current();

private:
    QString m_before;
};
