#include "outside/ocr/japanese/JapaneseNumberForm.h"

#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace {

// A national number's groups, its leading 0 with the first.
bool isNationalForm(const QStringList& groups)
{
    if (groups.size() != 3 || !groups.front().startsWith(u'0'))
        return false;
    const qsizetype first = groups[0].size(), second = groups[1].size(), third = groups[2].size();
    const qsizetype length = first + second + third;
    static const QRegularExpression mobileOrIp(QStringLiteral("^0[5789]0$"));
    if (mobileOrIp.match(groups[0]).hasMatch())
        return second == 4 && third == 4;
    // Free dial and shared-cost numbers are printed in groups of their own choice.
    if (groups[0] == QLatin1String("0120") || groups[0] == QLatin1String("0570"))
        return length == 10;
    if (groups[0] == QLatin1String("0800"))
        return length == 11;
    // Tokyo's 03 and Osaka's 06 begin no longer area code; a local part never begins with 0 or 1.
    static const QRegularExpression twoDigitArea(QStringLiteral("^0[36]"));
    const bool area = first >= 2 && first <= 5 && (first == 2 || !twoDigitArea.match(groups[0]).hasMatch());
    return length == 10 && third == 4 && area && second >= 1 && first + second == 6 && groups[1].front() >= u'2';
}

// Whether a number in a form of the plan has a local part of more than one digit: 0XXXX-X-XXXX
// is the rarest form, so of readings that fit it is the least likely.
bool hasWideLocalPart(const QStringList& groups)
{
    return groups[groups.front().startsWith(u'+') ? 2 : 1].size() > 1;
}

// Of the ways a reading could have been printed, the one with a wide local part where only one
// has it, else the only way; `otherwise` where neither tells.
QString theOneWay(const std::set<QString>& ways, const std::set<QString>& wide, const QString& otherwise)
{
    if (wide.size() == 1)
        return *wide.begin();
    return ways.size() == 1 ? *ways.begin() : otherwise;
}

// "+81176181914241": a number from abroad set upright in a column whose every dash was read as a
// 1, its digits run together. The 1s that can have been its two or three dashes where the plan's
// groups then fit; of several ways, the one whose local part is more than one digit (0XXXX-X-XXXX
// is the rarest form). As read where no one way fits.
QString withDashesReadAsOnes(const QString& number)
{
    static const QRegularExpression runTogether(QStringLiteral(R"(^\+81([0-9]{10,13})$)"));
    const auto m = runTogether.match(number);
    if (!m.hasMatch())
        return number;
    std::set<QString> ways, wide;
    for (const bool dashFirst : {true, false}) {
        const QString digits = dashFirst ? m.captured(1).mid(1) : m.captured(1);
        if (dashFirst && m.captured(1).front() != u'1')
            continue;
        for (qsizetype i = 1; i + 1 < digits.size(); ++i) {
            for (qsizetype j = i + 2; j + 1 < digits.size(); ++j) {
                if (digits.at(i) != u'1' || digits.at(j) != u'1')
                    continue;
                const QStringList groups = {QStringLiteral("+81"), digits.left(i), digits.mid(i + 1, j - i - 1), digits.mid(j + 1)};
                if (!isJapaneseNumberForm(groups))
                    continue;
                const QString way = groups.join(u'-');
                ways.insert(way);
                if (hasWideLocalPart(groups))
                    wide.insert(way);
            }
        }
    }
    return theOneWay(ways, wide, number);
}

} // namespace

bool isJapaneseNumberForm(const QStringList& groups)
{
    if (groups.isEmpty())
        return false;
    if (!groups.front().startsWith(u'+'))
        return isNationalForm(groups);
    if (groups.front() != QLatin1String("+81") || groups.size() < 2 || groups[1].startsWith(u'0'))
        return false;
    QStringList national = groups.mid(1);
    national.front().prepend(u'0');
    return isNationalForm(national);
}

QString inJapaneseNumberForm(const QString& number)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[+(]?[0-9][0-9\- ]*[0-9]$)"));
    static const QRegularExpression separators(QStringLiteral("[- ]+"));
    if (!shape.match(number).hasMatch())
        return number;
    const auto fits = [](const QString& n) { return isJapaneseNumberForm(n.split(separators, Qt::SkipEmptyParts)); };
    if (fits(number))
        return number;
    // The country code as misread ("+8-29 4-8-5884", "481 54 385 7990", "81-90 2238 1830", "+481 70
    // 6402 0376": its 1 read as a dash, its plus as a 1 or a 4 or not at all, or as both) is put back
    // first: no number dialled at home begins so.
    static const QRegularExpression codeMisread(QStringLiteral(R"(^(?:\+8|\+?[14]?81)[- ](?=[0-9]))"));
    QString read = number;
    if (const auto code = codeMisread.match(number); code.hasMatch()) {
        const QString rest = number.mid(code.capturedLength());
        read = QStringLiteral("+81") + (rest.contains(u' ') ? u' ' : u'-') + rest;
        if (fits(read))
            return read;
    }
    // Every number dialled at home starts with its trunk 0: one the vertical models read as a 9, 99
    // or 1 ("992-541-3342", "9990-6710-8922", "111-895-7503"), a zero of a face that dots or slashes
    // it read as a 6 ("622-555-0147"), and ink before it read as a bracket
    // never closed or a digit or two ("(4 092-773-5176", "84 090-7015-4243", "1011-561-6588"), are
    // undone where one way alone fits the plan.
    // Here the number is as read: a country code put back starts with "+".
    if (!read.startsWith(u'+')) {
        const QString bare = number.startsWith(u'(') ? number.mid(1) : number;
        static const QRegularExpression digitsApart(QStringLiteral(R"(^[0-9]{1,2} +(?=0))"));
        std::set<QString> trunks;
        const auto tryWay = [&](const QString& way) {
            if (fits(way))
                trunks.insert(way);
        };
        // Without a bracket the bare number is the one that did not fit above.
        if (number.startsWith(u'('))
            tryWay(bare);
        if (bare.startsWith(u'9') || bare.startsWith(u'1') || bare.startsWith(u'6'))
            tryWay(u'0' + bare.mid(1));
        if (bare.startsWith(QLatin1String("99")))
            tryWay(u'0' + bare.mid(2));
        if (bare.size() > 1 && bare.front() != u'0' && bare.at(1) == u'0')
            tryWay(bare.mid(1));
        if (const auto apart = digitsApart.match(bare); apart.hasMatch())
            tryWay(bare.mid(apart.capturedLength()));
        if (trunks.size() == 1)
            return *trunks.begin();
    }
    // A 1 read for a dash in a group longer than the plan allows ("+81-521818-4050") may fit in
    // two places: as in a run of digits, the way with a wide local part is taken.
    std::set<QString> ways, wide;
    for (qsizetype i = 1; i + 1 < read.size(); ++i) {
        const QChar c = read.at(i);
        if (!read.at(i - 1).isDigit() || !read.at(i + 1).isDigit() || (c != u'-' && c != u'1'))
            continue;
        const QString way = QString(read).replace(i, 1, c == u'-' ? u'1' : u'-');
        if (!fits(way))
            continue;
        ways.insert(way);
        if (c == u'1' && hasWideLocalPart(way.split(separators, Qt::SkipEmptyParts)))
            wide.insert(way);
    }
    if (!ways.empty())
        return theOneWay(ways, wide, number);
    // The long dash of a Mincho face may be read as two 1s ("086-624111948"), where no one change fits.
    std::set<QString> twoOnes;
    for (qsizetype i = 1; i + 2 < read.size(); ++i) {
        if (read.mid(i, 2) == QLatin1String("11") && read.at(i - 1).isDigit() && read.at(i + 2).isDigit()) {
            if (const QString way = QString(read).replace(i, 2, u'-'); fits(way))
                twoOnes.insert(way);
        }
    }
    return twoOnes.size() == 1 ? *twoOnes.begin() : withDashesReadAsOnes(read);
}
