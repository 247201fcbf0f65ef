#include "outside/ocr/latin/LatinNameBesideCompany.h"

#include "outside/ocr/latin/LatinNameShape.h"
#include "outside/ocr/names/JobTitleWords.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The first label of the card's mail or web host ("ceramica-paulista" of "…@ceramica-paulista.pt").
QString domainOf(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression host(QStringLiteral(R"((?:@|\bwww\.)([a-z0-9][a-z0-9\-]+)\.[a-z]{2,})"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const RecognizedLine& line : lines) {
        if (const auto m = host.match(line.text); m.hasMatch())
            return m.captured(1).toLower().remove(u'-');
    }
    return {};
}

// The letters of words as a host spells them: folded, without marks and blanks.
QString spelled(const QString& words)
{
    QString out;
    for (const QChar c : foldedForWords(words))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// A scrap of a logo between the two: marks only, or a letter or two no word of a name or company is
// (a particle or a joining word of a company's name, "de", "y", "und", is one).
bool isScrap(const QString& word)
{
    static const QRegularExpression scrap(QStringLiteral(R"(^(?:[^\p{L}]+|\p{L}{1,2}[^\p{L}\s]*|[^\p{L}]*\p{Ll}{1,3}[^\p{L}\s]*)$)"));
    static const QRegularExpression joining(QStringLiteral(
        R"(^(?:de|da|do|di|du|la|le|el|lo|y|e|et|i|o|a|und|van|von|der|den|des|del|dos|das|al|of|and|the|zu|zum|zur|am|an|im|in|&)$)"));
    return scrap.match(word).hasMatch() && !joining.match(word).hasMatch();
}

} // namespace

std::vector<RecognizedLine> withLatinNamesApartFromCompanies(const std::vector<RecognizedLine>& lines,
                                                             const std::function<bool(const QString&)>& isCompany)
{
    const QString domain = domainOf(lines);
    static const QRegularExpression glued(QStringLiteral(R"((?<=\p{Ll})(?=\p{Lu}\p{Ll}))"));
    std::vector<RecognizedLine> out;
    for (const RecognizedLine& line : lines) {
        QStringList words = line.text.trimmed().split(u' ', Qt::SkipEmptyParts);
        bool parted = false;
        // The longest name first: "Bruno Correia" is no name before "Ribeiro O Mármores …".
        for (qsizetype n = std::min<qsizetype>(4, words.size() - 1); n >= 2 && !parted; --n) {
            QStringList name = words.mid(0, n), rest = words.mid(n);
            bool apart = false;
            // "SartoriSartoria": the name's last word ran into the company's first.
            if (const qsizetype at = name.last().indexOf(glued); at > 0) {
                rest.prepend(name.last().mid(at));
                name.last() = name.last().left(at);
                apart = true;
            }
            while (!rest.isEmpty() && isScrap(rest.front())) {
                rest.removeFirst();
                apart = true;
            }
            const QString nameText = name.join(u' '), company = rest.join(u' ');
            if (rest.size() < 2 || !rest.front().front().isUpper() || isScrap(name.last()) || !isLatinNameShaped(nameText) || !isCompany(company)
                || isCompany(nameText) || namesAKindOfBusiness(nameText))
                continue;
            const bool spellsDomain = domain.size() >= 4 && spelled(company).contains(domain.left(std::min<qsizetype>(domain.size(), 8)))
                && !spelled(nameText).contains(domain.left(4));
            if (!apart && !spellsDomain)
                continue;
            const int cut = line.left + int(qint64(line.right - line.left) * nameText.size() / std::max<qsizetype>(1, line.text.trimmed().size()));
            out.push_back({nameText, line.left, line.top, cut, line.bottom, line.confidence});
            out.push_back({company, cut + 1, line.top, line.right, line.bottom, line.confidence});
            parted = true;
        }
        if (!parted)
            out.push_back(line);
    }
    return out;
}
