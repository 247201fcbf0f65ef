#include "outside/ocr/cyrillic/CyrillicAddressLines.h"

#include "outside/ocr/cyrillic/CyrillicLatinTwins.h"

#include <QRegularExpression>

QString withCyrillicAddressMarks(const QString& address)
{
    static const QRegularExpression boulevard(QString::fromUtf8(R"((?<![\p{L}\p{N}])[6б]-[pр](?=\s))"));
    static const QRegularExpression elevenAsPe(QString::fromUtf8(R"((?<![\p{L}])((?:д|стр|корп|оф|кв)\.)\s?п(?=[,\s]|$))"));
    static const QRegularExpression blankAfterMark(QString::fromUtf8(R"((?<![\p{L}])(д|стр|корп|оф|кв|эт|пом)\.(?=[0-9]))"));
    static const QRegularExpression blankAfterWord(QString::fromUtf8(R"((?<![\p{L}])(дом|офис)(?=[0-9]))"));
    // "д. зо", "д. 1о", "офис 3о4": the number after a house's, building's or office's mark read with
    // the letters of its digits' shape, з for 3 and о for 0; a letter after digits of the number
    // otherwise ("д. 5а", "д. 12б") is the house's own.
    static const QRegularExpression lettersForDigits(
        QString::fromUtf8(R"(((?<![\p{L}])(?:(?:д|корп|стр|оф|кв)\.\s?|(?:дом|офис)\s))([0-9зЗоОoO]{1,4})(?=[,\s]|$))"));
    // "42o111, г. Казань": the postal code opening the address with a zero read as the letter o.
    static const QRegularExpression postalCode(QString::fromUtf8(R"(^(?=[0-9oOоО]{6}(?:[,\s]|$))(?=(?:[oOоО]*[0-9]){4}))"));
    // "42011 1, Е Казань,": the postal code opening the address read in two groups, its narrow old-style
    // 1 set apart, and the town's mark between the code and the town's name read as one capital.
    static const QRegularExpression splitPostalCode(QString::fromUtf8(R"(^(?=[0-9]{1,5}\s[0-9]{1,5},)(?=(?:[0-9]\s?){6},)([0-9]+)\s([0-9]+))"));
    static const QRegularExpression townMarkAsCapital(QString::fromUtf8(R"((?<=^[0-9]{6},\s)\p{Lu}(?=\s\p{Lu}\p{Ll}{2,}))"));
    // A round pin before the address read as the letter o; "д." read as "4." or "A.", "корп." as "кори.".
    static const QRegularExpression pin(QString::fromUtf8(R"(^[ОоOo0©®@]\s+(?=\S))"));
    // A pin read as a nine before the postal code or the street's name ("9 123112, г. Москва", "9
    // Ленинградский пр-т"); a day of a street named after a date ("9 Мая") stays.
    static const QRegularExpression pinAsNine(QString::fromUtf8(
        R"(^9\s+(?=[0-9]{6}(?:[,\s]|$)|\p{Lu}\p{Ll}{2,}(?<!Января|Февраля|Марта|Апреля|Мая|Июня|Июля|Августа|Сентября|Октября|Ноября|Декабря)(?:[\s,.-]|$)))"));
    // "г.Уфа", "ул.Ленина": the blank after the mark of a town or a street.
    static const QRegularExpression blankAfterPlaceMark(QString::fromUtf8(R"((?<![\p{L}])(г|ул|пр|пер|наб|пл|ш|б-р|пр-т)\.(?=\p{Lu}))"));
    // "пр-тЛенина", "пер- Соляной": the blank after an avenue's or boulevard's mark lost, a lane's full
    // stop read as a dash.
    static const QRegularExpression blankAfterDashedMark(QString::fromUtf8(R"((?<![\p{L}])(пр-т|б-р)(?=\p{Lu}))"));
    static const QRegularExpression laneStopAsDash(QString::fromUtf8(R"((?<![\p{L}])пер-(?=\s?\p{Lu}))"));
    // "Кутузовский прут": the dash of "пр-т" read as a у after the avenue's name.
    static const QRegularExpression avenueDashAsU(QString::fromUtf8(R"((?<=\p{Ll}(?:ий|ый|ой)\s)прут(?=[\s,]|$))"));
    // "Ш. Энтузиастов", ", Корп. 1": a mark's small letter of a capital's shape read as the capital.
    static const QRegularExpression roadMarkCapital(QString::fromUtf8(R"(^Ш\.(?=\s?\p{Lu}\p{Ll}))"));
    static const QRegularExpression buildingMarkCapital(QString::fromUtf8(R"((?<=,\s)(Корп|Кв|Оф|Стр)\.(?=\s?[0-9]))"));
    // "ПР-Т, д. 22": a street's mark in capitals on a line set in small letters, read so from small capitals.
    static const QRegularExpression streetMarkInCapitals(QString::fromUtf8(R"((?<![\p{L}])(?:ПР-Т|Б-Р|УЛ\.|ПЕР\.|НАБ\.|ПЛ\.)(?![\p{L}]))"));
    static const QRegularExpression smallLetters(QString::fromUtf8(R"([а-яё]{2,})"));
    // "оф." read as "od." or "9ф." after the comma before it.
    static const QRegularExpression officeMisread(QString::fromUtf8(R"((?<=,\s)(?:od|0ф|9ф|oф)\.(?=\s?[0-9]))"));
    // "125009, г. Москва." over the street: a line ends in a full stop only after an abbreviation, in
    // small letters; the comma after a town's or a street's name was read so.
    static const QRegularExpression commaAsStop(QString::fromUtf8(R"((?<![\p{L}])(\p{Lu}\p{Ll}{2,})\.$)"));
    // "Садовая ул. д. 24", "пр-т д. 44": the comma before a house's or building's mark lost.
    static const QRegularExpression commaBeforeHouse(QString::fromUtf8(R"((?<=[\p{L}.])\s+(?=(?:д|корп|стр)\.\s?[0-9]))"));
    // "CTP. 3", "of. 20", "KB. 5": a building's, office's or flat's mark read in Latin letters.
    static const QRegularExpression buildingInLatin(QStringLiteral(R"((?<![\p{L}])(?:CTP|ctp)\.)"));
    static const QRegularExpression officeInLatin(QStringLiteral(R"((?<![\p{L}])of\.)"));
    static const QRegularExpression flatInLatin(QStringLiteral(R"((?<![\p{L}])(?:KB|kb)\.)"));
    // "ул Куйбышева", "стр 3": the full stop of an abbreviation lost before the name or number it marks.
    static const QRegularExpression lostStop(QString::fromUtf8(R"((?<![\p{L}\p{N}.\-])(ул|пр|пер|наб|пл|д|стр|корп|оф|кв)(?=\s+(?:[0-9]|[А-ЯЁ])))"));
    static const QRegularExpression houseAsFour(QString::fromUtf8(R"((?:^|(?<=,\s))[4A]\.(?=\s?[0-9]))"));
    // "г." and "ш." read as the Latin "r." and "w." before the town's or the road's name.
    static const QRegularExpression townAsLatin(QString::fromUtf8(R"((?<![\p{L}])r\.(?=\s?[А-ЯЁ]))"));
    static const QRegularExpression roadAsLatin(QString::fromUtf8(R"((?<![\p{L}])w\.(?=\s?[А-ЯЁ]))"));
    // "корп." with its п read as и, н or ни: "кори.", "корни.".
    static const QRegularExpression building(QString::fromUtf8(R"((?<![\p{L}])кор(?:и|н|ни)\.)"));
    // "ул." read in Latin letters after a Cyrillic word, before its comma or before the street's name:
    // "Садовая yn., д. 38", "ya. Красная"; not "Эл. почта" read so ("yn. nouta").
    static const QRegularExpression street(
        QString::fromUtf8(R"((?<=\p{Cyrillic}\s)y[naа]\.(?=[\s,]|$)|^y[naа]\.(?=,)|(?<![\p{L}])y[naа]\.(?=\s*\p{Cyrillic}))"));
    // A speck read as a quote before a word ("‘корп. 3").
    static const QRegularExpression quoteSpeck(QString::fromUtf8(R"((?<=^|\s)[‘’'`](?=\p{Cyrillic}))"));
    // "443010, r. Camapa", "r. MockBa": the town's name after "г." read in the Latin letters its
    // Cyrillic ones look like, small в, к, м, н, т as the capitals of their shape, when the model took
    // the whole word for Latin.
    static const QRegularExpression townInLatin(QString::fromUtf8(R"((?<![\p{L}])[rг]\.\s?([ABCEHKMOPTX][acekmnopuxyBHKMT]+)(?=[\s,]|$))"));
    // "Poccua, 443010, …": the country opening the address read in the Latin letters it looks like.
    static const QRegularExpression countryInLatin(QStringLiteral(R"(^P[oо][cс][cс][uиi][aя](?=,|\s))"));
    QString mended = QString(address).replace(countryInLatin, QString::fromUtf8("Россия"));
    for (auto it = townInLatin.globalMatch(address); it.hasNext();) {
        const auto m = it.next();
        QString town = m.captured(1);
        for (qsizetype i = 0; i < town.size(); ++i)
            town[i] = i == 0 ? cyrillicTwinOf(town[i]) : cyrillicTwinOf(town[i]).toLower();
        mended.replace(m.capturedStart(1), m.capturedLength(1), town);
    }
    mended.replace(buildingInLatin, QString::fromUtf8("стр.")).replace(officeInLatin, QString::fromUtf8("оф.")).replace(flatInLatin, QString::fromUtf8("кв."));
    QString out = QString(mended)
                      .remove(pin)
                      .remove(pinAsNine)
                      .remove(quoteSpeck)
                      .replace(houseAsFour, QString::fromUtf8("д."))
                      .replace(townAsLatin, QString::fromUtf8("г."))
                      .replace(roadAsLatin, QString::fromUtf8("ш."))
                      .replace(building, QString::fromUtf8("корп."))
                      .replace(street, QString::fromUtf8("ул."));
    out.replace(splitPostalCode, QStringLiteral("\\1\\2")).replace(townMarkAsCapital, QString::fromUtf8("г."));
    if (postalCode.match(out).hasMatch()) {
        for (int i = 0; i < 6; ++i) {
            if (!out[i].isDigit())
                out[i] = u'0';
        }
    }
    out.replace(boulevard, QString::fromUtf8("б-р"))
        .replace(elevenAsPe, QStringLiteral("\\1 11"))
        .replace(lostStop, QStringLiteral("\\1."))
        .replace(blankAfterMark, QStringLiteral("\\1. "))
        .replace(blankAfterWord, QStringLiteral("\\1 "))
        .replace(blankAfterPlaceMark, QStringLiteral("\\1. "))
        .replace(blankAfterDashedMark, QStringLiteral("\\1 "))
        .replace(laneStopAsDash, QString::fromUtf8("пер."))
        .replace(avenueDashAsU, QString::fromUtf8("пр-т"))
        .replace(roadMarkCapital, QString::fromUtf8("ш."))
        .replace(officeMisread, QString::fromUtf8("оф."))
        .replace(commaBeforeHouse, QStringLiteral(", "))
        .replace(commaAsStop, QStringLiteral("\\1,"));
    for (auto it = lettersForDigits.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        QString digits = m.captured(2);
        for (QChar& c : digits)
            c = c.toLower() == u'з' ? u'3' : c.isLetter() ? u'0' : c;
        if (digits.front() != u'0')
            out.replace(m.capturedStart(2), m.capturedLength(2), digits);
    }
    for (auto it = buildingMarkCapital.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        out[m.capturedStart()] = out[m.capturedStart()].toLower();
    }
    if (smallLetters.match(out).hasMatch()) {
        for (auto it = streetMarkInCapitals.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            out.replace(m.capturedStart(), m.capturedLength(), m.captured().toLower());
        }
    }
    return out;
}
