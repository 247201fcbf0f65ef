#include "outside/ocr/web/WebAddressShape.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Replaces every match by what `with` makes of it.
template <typename With> QString replaced(const QString& text, const QRegularExpression& pattern, With with)
{
    QString out;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from) + with(m);
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// A host ends in a country's two letters or a generic ending; "jpo" or "hika" is a host cut or
// misread at its end.
bool endsLikeAHost(const QString& host)
{
    static const QRegularExpression ending(QStringLiteral(R"(\.(?:[a-z]{2}|com|net|org|info|biz|edu|gov)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return ending.match(host).hasMatch();
}

// A web address's scheme and "www." (1), host (2) and path (3).
QRegularExpressionMatch webAddressParts(const QString& url)
{
    static const QRegularExpression parts(QStringLiteral(R"(^((?:https?://)?(?:www\.)?)([^/]+)(.*)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return parts.match(url);
}

// Whether `longer` is `cut` with a country's label after a generic ending ("x.com.tw" of "x.com"):
// the engine drops a line's last letters, it does not make up a label.
bool lostCountryLabel(const QString& cut, const QString& longer)
{
    static const QRegularExpression genericThenCountry(QStringLiteral(R"(\.(?:com|net|org|edu|gov)\.[a-z]{2}$)"));
    return longer.size() == cut.size() + 3 && longer.startsWith(cut) && genericThenCountry.match(longer).hasMatch();
}

// Whether two texts differ by at most one character put in, left out or read as another.
bool oneEditApart(const QString& a, const QString& b)
{
    if (std::abs(a.size() - b.size()) > 1)
        return false;
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    const QStringView restA = QStringView(a).mid(i), restB = QStringView(b).mid(i);
    return restA.isEmpty() || restB.isEmpty() || restA.mid(1) == restB.mid(1) || restA.mid(1) == restB || restA == restB.mid(1);
}

// The host two readings of one card's host agree on where one read a letter as a digit
// ("hxz1.net" and "hxzl.net"): the letter; "" where they differ otherwise.
QString hostWithLetters(const QString& a, const QString& b)
{
    if (a.size() != b.size() || a == b)
        return {};
    QString out = a;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a.at(i), y = b.at(i);
        if (x == y)
            continue;
        const auto twins = [](QChar digit, QChar letter) {
            return (digit == u'1' && letter == u'l') || (digit == u'0' && letter == u'o');
        };
        if (twins(x, y))
            out[i] = y;
        else if (!twins(y, x))
            return {};
    }
    return out;
}

// The host of two readings of one card's host that differ only where one read "vv" as the "w" of
// its shape ("sawy-tech.com" and "savvy-tech.com"): the one with "vv"; "" where they differ otherwise.
QString hostWithDoubleV(const QString& a, const QString& b)
{
    const auto merged = [](QString host) { return host.replace(QLatin1String("vv"), QLatin1String("w")); };
    if (a == b || a.size() == b.size() || merged(a) != merged(b))
        return {};
    return a.size() > b.size() ? a : b;
}

// A character no host has: anything but small letters, digits, dots and hyphens.
const QRegularExpression& notOfAHost()
{
    static const QRegularExpression mark(QStringLiteral("[^a-z0-9.\\-]"));
    return mark;
}

// Whether a mail domain holds a character no printed host has (an accent, a capital:
// "sakéara-pharma.co.jp", "Baisei-eng.co.jp") in the one stretch of two characters at most where
// it differs from the web address's host: that character is the host's misread.
bool misreadInOneSpot(const QString& domain, const QString& host)
{
    if (!notOfAHost().match(domain).hasMatch() || notOfAHost().match(host).hasMatch() || !endsLikeAHost(host))
        return false;
    qsizetype front = 0, back = 0;
    while (front < domain.size() && front < host.size() && domain.at(front) == host.at(front))
        ++front;
    while (back < domain.size() - front && back < host.size() - front && domain.at(domain.size() - 1 - back) == host.at(host.size() - 1 - back))
        ++back;
    const QString spot = domain.mid(front, domain.size() - front - back);
    return spot.size() <= 2 && host.size() - front - back <= 2 && notOfAHost().match(spot).hasMatch();
}

} // namespace

QString withWebAddressShape(const QString& line)
{
    static const QRegularExpression looksWeb(
        QStringLiteral(R"(@|⑥|www|https?:|[a-z0-9]\s?\.\s?(?:jp|com|net|org|io|uk|de|fr|es|it|pt|br|au|us|eu|cn|cc|tw|hk|kr)(?![a-z]))"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!looksWeb.match(line).hasMatch())
        return line;
    QString out = line;
    // The scheme's slashes and the "w" after them read as "/A", "A" or "v", set apart, or with a
    // speck read as a quote mark.
    static const QRegularExpression scheme(QStringLiteral(R"(\b(https?)\s?:\s?/{0,2}\s?[‘’'`]?A?(?:[vV]ww|www)[.,]\s?)"));
    out.replace(scheme, QStringLiteral("\\1://www."));
    static const QRegularExpression schemeOnly(QStringLiteral(R"(\b(https?)\s?:\s?/{1,2}\s?(?=[a-z0-9]))"));
    out.replace(schemeOnly, QStringLiteral("\\1://"));
    // "www" misread ("Avww", "wwwr") or cut from its host by a blank or a comma, or its dot set apart
    // ("http://www .x.com.tw").
    static const QRegularExpression www(
        QStringLiteral(
            R"((?<![\p{L}\p{N}.\-])(?:A?vww|www|wwwr|wvw|wwv|vvw|mww|wmw|wwm)(?!\s?www\.)(?:\s?[.,]\s?(?=[a-z0-9\-]{3})|\s(?=[a-z0-9\-]+\.[a-z])))"),
        QRegularExpression::CaseInsensitiveOption);
    // A "www" label before an address with its scheme ("www.https://www.x.com").
    static const QRegularExpression wwwLabel(QStringLiteral(R"((?<![\p{L}\p{N}.\-/])www\s*[.:]?\s*(?=https?://))"));
    out.remove(wwwLabel);
    out.replace(www, QStringLiteral("www."));
    // "www" run into its host ("https://wwwsakurai-chem.com").
    static const QRegularExpression wwwRunIn(QStringLiteral(R"((^|\s|://)www(?=[a-z0-9\-]{3,}\.[a-z]))"));
    out.replace(wwwRunIn, QStringLiteral("\\1www."));
    // A host split by a blank after "www." or the scheme ("www.hika ri-hoken.jp").
    static const QRegularExpression splitHost(QStringLiteral(R"((www\.|://)([a-z0-9\-]+)\s(?=[a-z0-9\-]+\.[a-z]))"));
    out.replace(splitHost, QStringLiteral("\\1\\2"));
    // A hyphen of a host the engine set apart from the rest ("hanse- steuerberatung.de",
    // "logistica- -guanabara.com.br").
    static const QRegularExpression splitHyphen(QStringLiteral(R"((?<=[a-z0-9])-\s+-?(?=[a-z0-9][a-z0-9\-]*\.[a-z]))"));
    out.replace(splitHyphen, QStringLiteral("-"));
    // A host's dot before its ending read as a colon set apart ("meridian-health-partners: .co.uk/").
    static const QRegularExpression colonBeforeEnding(QStringLiteral(R"((?<=[a-z0-9])[:;]\s*(?=\.(?:[a-z]{2,3}\.)?[a-z]{2,3}(?:/|\s|$)))"));
    out.remove(colonBeforeEnding);
    // "@" read as a capital Q or O, or as "(Q", between an address's small letters and its host, on
    // a line without one: "thiago.costaQclinica-sao-joao.com.br", "ferreiracostaO logistica.com.br".
    static const QRegularExpression atAsLetter(
        QStringLiteral(R"((?<![\p{L}\p{N}./:])(?!www\.)(I?[a-z0-9](?:[a-z0-9._\-]*[a-z0-9])?)\s?\(?[QO]\s?(?=[a-z0-9][a-z0-9\-]*(?:\.[a-z0-9\-]+)*\.[a-z]{2,4}\b))"));
    if (!out.contains(u'@'))
        out.replace(atAsLetter, QStringLiteral("\\1@"));
    // "@" read as a small e, o or a after a long number ("20154780ezkjm.com.cn"), or as those or a
    // zero after a name's digits behind a mail label ("电子邮件: zhenglei66ayeah .net",
    // "邮箱 : david8500zy-print.com.cn"), on a line without an address's "@" (an icon's may stand
    // before it): a host does not start with a number run into letters.
    static const QRegularExpression mailAt(QStringLiteral(R"([A-Za-z0-9._\-]@)"));
    static const QString host = QStringLiteral(R"((?=[a-z][a-z0-9\-]*(?:\s?[._]\s?[a-z0-9\-]+)*\s?\.\s?[a-z]{2,4}(?![a-z])))");
    static const QRegularExpression atAfterNumber(QStringLiteral(R"((?<![\p{L}\p{N}./:\-])([0-9]{5,})[eoa])") + host);
    static const QRegularExpression atAfterLabelledName(
        QStringLiteral(R"(((?i:邮箱|电子邮件|邮件|电邮|電郵|電子郵件|郵件|信箱|이메일|메일|e-?mail|mail)\s*[:：.]?\s*[a-z][a-z0-9._\-]*[0-9]{2})[eoa0])") + host);
    if (!mailAt.match(out).hasMatch()) {
        out.replace(atAfterNumber, QStringLiteral("\\1@"));
        out.replace(atAfterLabelledName, QStringLiteral("\\1@"));
    }
    // Blanks the engine put before the dots of an e-mail address ("luo .yonggang79@zy-print .net .cn").
    static const QRegularExpression blankBeforeDot(QStringLiteral(R"((?<=[A-Za-z0-9])\s+(?=\.[a-z]))"));
    if (mailAt.match(out).hasMatch())
        out.remove(blankBeforeDot);
    // The dot between a generic ending and a country's read as a blank, an underscore or a comma
    // ("hongyun56 .com_ cn").
    static const QRegularExpression genericThenCountry(
        QStringLiteral(R"((?<=[a-z0-9])\s*\.\s*(com|net|org|gov|edu)(?:\s*[_,]\s*|\s+)(cn|tw|hk)\b)"));
    out.replace(genericThenCountry, QStringLiteral(".\\1.\\2"));
    // A free-mail host of digits whose first "1" was read as "l" ("yuw@l39.com").
    static const QRegularExpression oneAsL(QStringLiteral(R"((?<=@)[lI](?=[0-9]+\.))"));
    out.replace(oneAsL, QStringLiteral("1"));
    // "Ibennett@": an address in small letters starts with "l", which the engine reads as a capital I.
    static const QRegularExpression capitalI(QStringLiteral(R"((?<![\p{L}\p{N}._\-])I(?=[a-z0-9._\-]+@[a-z0-9.\-]+\b))"));
    out.replace(capitalI, QStringLiteral("l"));
    // The same after a dot, hyphen or underscore of a name in small letters ("faure_I@").
    static const QRegularExpression capitalIAfterMark(QStringLiteral(R"((?<![\p{L}\p{N}._\-])([a-z0-9._\-]*[a-z0-9][._\-])I(?=[a-z0-9._\-]*@[a-z0-9.\-]+\b))"));
    out.replace(capitalIAfterMark, QStringLiteral("\\1l"));
    // A host in small letters has no capital I: it is a small l ("-de-I-ouest.fr").
    static const QRegularExpression hostWithI(QStringLiteral(R"((?<=@|www\.|://)[A-Za-z0-9\-]*I[A-Za-z0-9.\-]*)"));
    out = replaced(out, hostWithI, [](const QRegularExpressionMatch& m) {
        const QString host = m.captured();
        const bool small = std::none_of(host.begin(), host.end(), [](QChar c) { return c.isUpper() && c != u'I'; })
            && std::any_of(host.begin(), host.end(), [](QChar c) { return c.isLower(); });
        return small ? QString(host).replace(u'I', u'l') : host;
    });
    // A small l read as a one after a dot, hyphen or underscore of an address's name and before its
    // letters ("m.1in@", "yuhang-1i@"): a name's part does not start with a digit run into letters.
    static const QRegularExpression oneForL(QStringLiteral(R"((?<=[a-z][._\-])1(?=[a-z][a-z._\-]*@))"));
    out.replace(oneForL, QStringLiteral("l"));
    // A one read as a small l among the digits at the end of an address's name ("zhiyuan4l@").
    static const QRegularExpression lAmongDigits(QStringLiteral(R"((?<=[0-9])[lI](?=[0-9]*@))"));
    out.replace(lAmongDigits, QStringLiteral("1"));
    // A small l read as a bar before a dot of an address's name ("E-mail |.yao@").
    static const QRegularExpression barForL(QStringLiteral(R"((?<=\s)\|(?=\.[a-z0-9][a-z0-9._\-]*@))"));
    out.replace(barForL, QStringLiteral("l"));
    // "www" with a "w" lost after the scheme or at the start of the address, its dot perhaps set
    // apart ("https://ww.x.cn", "WW. x.com.cn").
    static const QRegularExpression lostW(QStringLiteral(R"((?<=://|^|\s)ww\.\s?(?=[a-z0-9\-]+\.[a-z]))"),
                                          QRegularExpression::CaseInsensitiveOption);
    out.replace(lostW, QStringLiteral("www."));
    // "@" read as a circled six, blanks around it, a speck after it read as a colon and a mark read
    // after it ("a@: x.jp", "a@®x.cn").
    static const QRegularExpression at(QStringLiteral(R"((?<=[A-Za-z0-9._\-])\s?[@⑥][:;]?\s?[®©]?(?=[a-z0-9\-]+[.,]))"));
    out.replace(at, QStringLiteral("@"));
    // A blank after a dot before a host's ending ("x.co. jp", "x. com"); a "de" with a word after it
    // is the Romance word after an abbreviation ("Avda. de la …").
    static const QRegularExpression dotBlank(
        QStringLiteral(R"((?<=[a-z0-9])\.\s(?=(?:co\.|or\.|ne\.|ac\.)?(?:jp|com|net|org|io|uk|de(?!\s+\p{L}))\b))"));
    out.replace(dotBlank, QStringLiteral("."));
    // A host's last dot read as a blank or set apart from its ending at the end of the line or its
    // host: "www.moreau. fr", "https://www.x-engineering com", "x@lyon fr", "x-elec.com. tw", "x-ph.com, tw",
    // also before a two-label ending ("x-edu .com.cn").
    static const QRegularExpression lastDot(
        QStringLiteral(
            R"(((?:://(?:www\.)?|www\.|@)([a-z0-9\-]+(?:\.[a-z0-9\-]+)*))(?:[.,]\s+|\s+\.?)((?:com|net|org|gov|edu)\.[a-z]{2}|com|net|org|[a-z]{2})(?=/|\s*$))"),
        QRegularExpression::CaseInsensitiveOption);
    out = replaced(out, lastDot, [](const QRegularExpressionMatch& m) {
        static const QRegularExpression secondLevel(QStringLiteral(R"(\.(?:com|co|net|org|ac|gov|edu)$)"), QRegularExpression::CaseInsensitiveOption);
        const bool cut = !m.captured(2).contains(u'.') || (m.captured(3).size() == 2 && secondLevel.match(m.captured(2)).hasMatch());
        // A mail host in capitals is more likely noise than an address cut at its dot.
        const bool mailInCapitals = m.captured(1).startsWith(u'@') && m.captured(2) != m.captured(2).toLower();
        return cut && !mailInCapitals ? m.captured(1) + u'.' + m.captured(3) : m.captured();
    });
    // The same for a host of hyphenated words printed without "www" ("transports-de-l-ouest. fr",
    // "yonghe-tex .com/cn").
    static const QRegularExpression bareHostDot(
        QStringLiteral(R"((?<![\p{L}\p{N}.@\-/])([a-z0-9]+(?:-[a-z0-9]+)+)(?:\.\s+|\s+\.)((?:com|net|org)(?:\.[a-z]{2})?|[a-z]{2})(?=/|$))"));
    out.replace(bareHostDot, QStringLiteral("\\1.\\2"));
    // A comma for a dot between labels.
    static const QRegularExpression comma(QStringLiteral(R"(((?:@|www\.|://)[a-z0-9\-.]+),(co|or|ne|ac|jp|kr|cn|tw|hk|com|net|org))"),
                                          QRegularExpression::CaseInsensitiveOption);
    out.replace(comma, QStringLiteral("\\1.\\2"));
    // A letter read after a Japanese ending ("x.co.jpo") or in it ("x.cOojp", "x.coJjjp").
    static const QRegularExpression afterEnding(QStringLiteral(R"((\.(?:co|or|ne|ac|go)\.jp)[a-z]\b)"));
    out.replace(afterEnding, QStringLiteral("\\1"));
    // A Japanese ending one letter off ("x.co.jo") or after a capital J the engine doubled ("xJ.jp").
    static const QRegularExpression offEnding(QStringLiteral(R"(\.(co|or|ne|ac|go)\.(?:j[a-oq-z]|[a-ik-z]p)\b)"));
    out.replace(offEnding, QStringLiteral(".\\1.jp"));
    static const QRegularExpression inEnding(QStringLiteral(R"((?<=[a-z0-9])\.c[oO0][A-Za-z]{1,2}?\.?jp\b)"));
    out.replace(inEnding, QStringLiteral(".co.jp"));
    // A host that lost the dots of its Japanese ending ("x-seiko.cojp", "x-chozaijp") or of ".com".
    static const QRegularExpression lostDot(QStringLiteral(R"(((?:@|www\.|://)[a-z0-9\-.]*?)\.?(co|or|ne|ac|go)?(jp|com)\b(?![.\-@]))"),
                                            QRegularExpression::CaseInsensitiveOption);
    out = replaced(out, lostDot, [](const QRegularExpressionMatch& m) {
        const bool dotted = m.captured().contains(u'.' + m.captured(2) + u'.') || m.captured().endsWith(u'.' + m.captured(3));
        if (dotted && m.captured(2).isEmpty())
            return m.captured();
        return m.captured(1) + u'.' + (m.captured(2).isEmpty() ? QString() : m.captured(2).toLower() + u'.') + m.captured(3).toLower();
    });
    // The same for China's ending ("@fengshou-agricn", "@x.comcn"): a host has a dot.
    static const QRegularExpression lostChinaDot(QStringLiteral(R"(((?:@|www\.|://)[a-z0-9\-]+?)\.?(com|net|org)?cn\b(?![.\-@]))"));
    out = replaced(out, lostChinaDot, [](const QRegularExpressionMatch& m) {
        return m.captured(1) + u'.' + (m.captured(2).isEmpty() ? QString() : m.captured(2) + u'.') + QStringLiteral("cn");
    });
    // A page's ending set apart from its dot, or its last "l" read as a bracket or bar
    // ("/index. html", "/index.htm]").
    static const QRegularExpression pageEnding(QStringLiteral(R"((/[A-Za-z0-9_\-]+)\.\s+(s?html?|php|aspx?|jsp)\b)"));
    out.replace(pageEnding, QStringLiteral("\\1.\\2"));
    static const QRegularExpression pageEndingL(QStringLiteral(R"((/[A-Za-z0-9_\-]+\.s?htm)[\]|!1I](?=\s|$))"));
    out.replace(pageEndingL, QStringLiteral("\\1l"));
    // No host holds a tilde: a speck by a hyphen ("@anxinda~-tel.com").
    static const QRegularExpression tildeInHost(QStringLiteral(R"(@[A-Za-z0-9.\-~]+)"));
    out = replaced(out, tildeInHost, [](const QRegularExpressionMatch& m) { return m.captured().remove(u'~'); });
    // ".com.on" is no host's ending: the "c" of China's read as an "o".
    static const QRegularExpression chinaAsOn(QStringLiteral(R"(([a-z0-9]\.(?:com|net|org|gov|edu))\.on\b)"));
    out.replace(chinaAsOn, QStringLiteral("\\1.cn"));
    static const QRegularExpression doubledJ(QStringLiteral(R"((?<=[a-z0-9])J(?=\.jp\b))"));
    return out.remove(doubledJ);
}

QString webAddressByMailDomain(const QString& url, const QString& email)
{
    const qsizetype at = email.indexOf(u'@');
    const auto m = webAddressParts(url);
    if (at < 0 || !m.hasMatch())
        return url;
    const QString domain = email.mid(at + 1).toLower();
    const QString host = m.captured(2).toLower();
    if (host == domain || !endsLikeAHost(domain) || domain.size() < 6)
        return url;
    if (const QString letters = hostWithLetters(host, domain); !letters.isEmpty())
        return m.captured(1) + letters + m.captured(3);
    if (const QString doubled = hostWithDoubleV(host, domain); !doubled.isEmpty())
        return m.captured(1) + doubled + m.captured(3);
    // Cut or misread at its end ("www.hika", "x.co.jpo"), or cut inside its first label ("hoken.jp"
    // of "hikari-hoken.jp", "le.co.uk" of "quarryvale.co.uk"; a host of its own ends at a dot).
    static const QRegularExpression marks(QStringLiteral("[^a-z0-9]"));
    // A host with a character no host has ("heide+eisen.eu" for "heide-reisen.eu") is misread.
    const bool misread = notOfAHost().match(host).hasMatch();
    if (lostCountryLabel(host, domain))
        return m.captured(1) + domain + m.captured(3);
    // "wwofficine-x.com" for the mail's "officine-x.com": "www." read as other w's run into the host.
    static const QRegularExpression wwwMisread(QStringLiteral("^[wvm]{2,4}\\.?$"));
    if (host.size() > domain.size() && host.endsWith(domain) && m.captured(1).isEmpty()
        && wwwMisread.match(host.left(host.size() - domain.size())).hasMatch())
        return QStringLiteral("www.") + domain + m.captured(3);
    const bool agrees =
        ((!endsLikeAHost(host) || misread)
         && (oneEditApart(QString(host).remove(marks), QString(domain).remove(marks)) || (host.size() >= 3 && domain.startsWith(host))))
        || (host.size() >= 5 && host.size() < domain.size() && domain.endsWith(host) && domain.at(domain.size() - host.size() - 1) != u'.');
    return agrees ? m.captured(1) + domain + m.captured(3) : url;
}

QString mailByWebAddress(const QString& email, const QString& url)
{
    const qsizetype at = email.indexOf(u'@');
    const QString web = webAddressParts(url).captured(2).toLower();
    if (at < 0)
        return email;
    if (const QString letters = hostWithLetters(email.mid(at + 1).toLower(), web); !letters.isEmpty())
        return email.left(at + 1) + letters;
    if (const QString doubled = hostWithDoubleV(email.mid(at + 1).toLower(), web); !doubled.isEmpty())
        return email.left(at + 1) + doubled;
    return lostCountryLabel(email.mid(at + 1).toLower(), web) || misreadInOneSpot(email.mid(at + 1), web)
        ? email.left(at + 1) + web
        : email;
}

void putBackMailAtSigns(std::vector<RecognizedLine>* lines)
{
    QString host;
    for (const RecognizedLine& line : *lines) {
        bool social = false;
        // The web address the card prints as one ("www.", "https://"), not an e-mail address that lost its "@".
        if (const QString url = webAddressIn(line.text, &social); !url.isEmpty() && !social && host.isEmpty()
            && !webAddressParts(url).captured(1).isEmpty())
            host = webAddressParts(url).captured(2).toLower();
    }
    if (host.size() < 6 || !endsLikeAHost(host))
        return;
    // The local part, the sign read as a letter or a mark, the web address's host to the line's end.
    const QRegularExpression readAt(QStringLiteral(R"((?<![A-Za-z0-9._\-@])([A-Za-z0-9][A-Za-z0-9._\-]*?)\s?[g©®&]\s?(%1)(?![A-Za-z0-9.\-]))")
                                        .arg(QRegularExpression::escape(host)),
                                    QRegularExpression::CaseInsensitiveOption);
    for (RecognizedLine& line : *lines) {
        if (line.text.contains(u'@'))
            continue;
        if (const auto m = readAt.match(line.text); m.hasMatch() && !m.captured(1).endsWith(u'.'))
            line.text.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + u'@' + m.captured(2));
    }
}

void joinAddressPieces(std::vector<RecognizedLine>* lines)
{
    // A left piece that ends before its host or its host's ending, and a right piece that goes on.
    static const QRegularExpression cutEnd(QStringLiteral(R"((?:\bwww[.,]|://|[A-Za-z0-9]@[A-Za-z0-9\-]+)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hostStart(QStringLiteral(R"(^[a-z0-9][a-z0-9\-]*(?:\.[a-z0-9\-]+)+(?:/\S*)?$)"));
    static const QRegularExpression endingStart(QStringLiteral(R"(^\.[a-z]{2,4}(?:\.[a-z]{2})?(?:/\S*)?$)"));
    for (size_t i = 0; i < lines->size(); ++i) {
        RecognizedLine& left = (*lines)[i];
        const auto cut = cutEnd.match(left.text.trimmed());
        if (!cut.hasMatch())
            continue;
        const QRegularExpression& goesOn = cut.captured().contains(u'@') ? endingStart : hostStart;
        const int h = left.bottom - left.top + 1;
        const auto next = std::find_if(lines->begin(), lines->end(), [&](const RecognizedLine& right) {
            const int overlap = std::min(left.bottom, right.bottom) - std::max(left.top, right.top);
            return &right != &left && right.left > left.right && right.left - left.right < h && 2 * overlap > right.bottom - right.top
                && goesOn.match(right.text.trimmed()).hasMatch();
        });
        if (next == lines->end())
            continue;
        left.text = left.text.trimmed() + next->text.trimmed();
        left.right = next->right;
        left.confidence = std::min(left.confidence, next->confidence);
        if (next - lines->begin() < qsizetype(i))
            --i;
        lines->erase(next);
    }
}
