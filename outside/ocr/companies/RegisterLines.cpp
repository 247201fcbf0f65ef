#include "outside/ocr/companies/RegisterLines.h"

#include <QRegularExpression>

bool isRegisterLine(const QString& line)
{
    // Labels that are words of no name or company, taken whole; case as printed.
    static const QRegularExpression worded(QStringLiteral(
        R"(^[^\p{L}\p{N}]{0,3}(?:USt\.?-?\s?Id(?:Nr|\.-?Nr)?\.?|UStIdNr\.?|Umsatzsteuer-?(?:ID|Identifikationsnummer)|Steuer-?[Nn]ummer|St\.-?Nr\.|)"
        R"(Amtsgericht|Registergericht|Handelsregister|Firmenbuch(?:nummer|gericht)?|Sitz der Gesellschaft|)"
        R"(SIRET|SIREN|N°\s?TVA|TVA intracom\p{L}*|R\.C\.S\.|RCS(?=\s+\p{Lu}\p{Ll}+\s+(?:[AB]\s+)?[0-9])|Capital social|au capital de|)"
        R"(N\.I\.F\.|C\.I\.F\.|Registro Mercantil|NIPC|CNPJ|C\.N\.P\.J\.|Inscri[çc][ãa]o (?:Estadual|Municipal)|)"
        R"(P\.\s?IVA|Partita IVA|C\.F\.|Cod(?:\.|ice) Fisc(?:\.|ale)|R\.E\.A\.|C\.C\.I\.A\.A\.|)"
        R"(KvK|K\.v\.K\.|Ondernemingsnummer|)"
        R"(ИНН|ОГРНИП|ОГРН|КПП|ОКПО|БИК|)"
        R"(VAT\s?(?:No|Reg|Number|ID)\.?|Company (?:No|Reg(?:istration)?|Number)\.?|Registered (?:in|office|number)|Reg\.\s?No\.?)(?![\p{L}]))"));
    // Short labels, only before their number: "UID ATU12345678", "CIF B12345678", "ABN 12 345 678 901".
    static const QRegularExpression coded(QStringLiteral(
        R"(^[^\p{L}\p{N}]{0,3}(?:UID|CIF|NIF|CPF|TVA|VAT|BTW|RCS|APE|NAF|REA|RPR|BCE|KBO|FN|HRB|HRA|ABN|ACN|EIN|GST|CUIT|RUT|RFC|UEN|CHE)(?:\s?(?:No|Nr|N°|n°)\.?)?\s?[:.\-]?\s?(?:[A-Z]{1,3}\s?)?[0-9])"));
    // A line that also holds the e-mail or web address is read for those.
    const QString t = line.trimmed();
    if (t.contains(u'@') || t.contains(QLatin1String("www"), Qt::CaseInsensitive))
        return false;
    return worded.match(t).hasMatch() || coded.match(t).hasMatch();
}
