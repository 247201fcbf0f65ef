#include "outside/ocr/engine/CardLanguage.h"

#include "outside/ocr/chinese/HanTransliteration.h"
#include "outside/ocr/japanese/JapaneseLineText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <map>

namespace {

// A sign of a language on a card, and how much it says; each sign counts once a card.
struct Cue {
    int language;
    int weight;
    QRegularExpression pattern;
};

QRegularExpression words(const char* alternatives, bool anyCase = true)
{
    return QRegularExpression(QStringLiteral("(?:^|[^\\p{L}\\p{N}])(?:%1)(?=$|[^\\p{L}\\p{N}])").arg(QString::fromUtf8(alternatives)),
                              anyCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
}

QRegularExpression pattern(const char* text)
{
    return QRegularExpression(QString::fromUtf8(text));
}

// The telephone codes and web domains of the mainland, and of Taiwan, Hong Kong and Macao, which
// write the traditional script.
constexpr const char* kMainlandCode = "86";
constexpr const char* kTraditionalCodes = "886|852|853";
constexpr const char* kMainlandDomain = "cn";
constexpr const char* kTraditionalDomains = "tw|hk|mo";
// Mobile numbers printed without their country code: the mainland's (3-4-4 from 13 to 19) and
// Taiwan's (09xx-xxx-xxx).
constexpr const char* kMainlandMobile = R"(1[3-9][0-9][- ]?[0-9]{4}[- ]?[0-9]{4})";
constexpr const char* kTaiwanMobile = R"(09[0-9]{2}[- ]?[0-9]{3}[- ]?[0-9]{3})";

// One of the country `codes` after a plus or 00, or in brackets before the number ("(852) 5437 9160"),
// as Hong Kong and Macao print it.
QString countryCode(const QString& codes)
{
    return QStringLiteral(R"((?:\+|\b00)(?:%1)\b|\((?:%1)\)(?=\s?[0-9]))").arg(codes);
}

// Any Chinese country code, of the mainland or not.
QString chineseCountryCode()
{
    return countryCode(QStringLiteral("%1|%2").arg(QLatin1String(kMainlandCode), QLatin1String(kTraditionalCodes)));
}

// A dot and one of the web `domains`; the engine may read a blank after the dot ("hongda-elec. tw").
QString webDomain(const QString& domains)
{
    return QStringLiteral(R"(\.\s?(?:%1)\b)").arg(domains);
}

// What the English model reads of each language's words: its one accented letter is é, so "Móvil"
// may come out as "Movil" or "Mévil" and "Telemóvel" as "Telemovel".
const std::vector<Cue>& cues()
{
    static const std::vector<Cue> all = {
        // French
        {kLanguageFrench, 2, words("rue|bd|boulevard|all[ée]e|impasse|quai|chemin|cedex|b[aâ]timent|lieu-dit")},
        {kLanguageFrench, 2, words("SARL|SAS|SASU|EURL|SCI|SNC", false)},
        // A post-office box of a French address: "BP 516", "CS 87596" (which has the shape of a US
        // state's code and ZIP code), "TSA 40011".
        {kLanguageFrench, 2, words("(?:BP|CS|TSA) ?[0-9]{2,5}", false)},
        {kLanguageFrench, 2, words("T[ée]l\\.?|Portable|Port\\.|Ligne directe|Standard|T[ée]l[ée]copie|T[ée]l[ée]c\\.|Courriel")},
        {kLanguageFrench, 1,
         words("Directeur|Directrice|Responsable|Charg[ée]e?|Ing[ée]nieure?|G[ée]rante?|Pr[ée]sidente?|Conseill(?:er|[eè]re)|Soci[ée]t[ée]|"
               "Service")},
        {kLanguageFrench, 1, words("de la|du|des|et|aux|chez|les")},
        {kLanguageFrench, 1, pattern("(?:^|\\s)[ldLD]['’]\\p{L}")},
        {kLanguageFrench, 2, words("France|Paris|Lyon|Marseille|Toulouse|Bordeaux|Nantes|Lille|Strasbourg|Belgique|Suisse|Qu[ée]bec")},
        {kLanguageFrench, 3, pattern("(?:\\+|\\b00)33\\b|\\.fr\\b")},
        // A French number of ten digits in pairs ("04.80.73.76.03", "06 52 72 55 95"), which tells the
        // language where its labels are drawn as icons.
        {kLanguageFrench, 3, pattern("(?<![0-9+(])0[1-9](?:[. ][0-9]{2}){4}(?![0-9])")},
        {kLanguageFrench, 2, pattern("[èêàçôûùëïœ]")},
        // Spanish
        {kLanguageSpanish, 2, words("calle|c/|avda\\.?|paseo|ctra\\.?|carretera|pol[ií]gono|urbanizaci[oóé]n|rambla|gran v[ií]a|ronda|traves[ií]a")},
        {kLanguageSpanish, 2, pattern("\\p{Ll}ci[oóé]n\\b")},
        {kLanguageSpanish, 1, words("plaza|avenida|planta|piso|bajo|oficina")},
        {kLanguageSpanish, 2, words("S\\.L\\.?U?\\.?|S\\.L|SL|S\\.A\\.U\\.?|S\\. ?Coop\\.?", false)},
        {kLanguageSpanish, 2, words("Tfno\\.?|Tlfno\\.?|Tel[ée]fono|M[oóé]vil|M[oóé]v\\.")},
        {kLanguageSpanish, 1,
         words("Director|Directora|Gerente|Jefe|Jefa|Departamento|Responsable|T[eé]cnic[oa]|Ingenier[oa]|Administraci[oóé]n|Ventas|Compras|"
               "Atenci[oóé]n")},
        {kLanguageSpanish, 1, words("del|y|de la|los|las|el")},
        {kLanguageSpanish, 2, words("Espa[ñn]a|Madrid|Barcelona|Sevilla|Valencia|Bilbao|M[aá]laga|Zaragoza|Murcia|Palma|Valladolid|"
                                    "Coru[ñn]a|Alicante|C[oó]rdoba|Granada|Vigo|Gij[oó]n|M[eé]xico|Argentina|Chile|Colombia")},
        {kLanguageSpanish, 1, pattern("[0-9][º°]")},
        {kLanguageSpanish, 3, pattern("(?:\\+|\\b00)(?:34|52|54|56|57)\\b|\\.(?:es|mx|ar|cl)\\b")},
        {kLanguageSpanish, 1, pattern("[ñº¿¡]")},
        // Italian
        {kLanguageItalian, 2, pattern("(?:^|[^\\p{L}])(?:Via|Viale|Piazza|Piazzale|Corso|Vicolo|Largo|Contrada|Localit[àa])\\s+\\p{Lu}")},
        {kLanguageItalian, 2, words("S\\.?r\\.?l\\.?|S\\.p\\.A\\.?|SpA|Srl|S\\.a\\.s\\.|S\\.n\\.c\\.", false)},
        {kLanguageItalian, 2,
         words("Cellulare|Ufficio|Direttore|Direttrice|Responsabile|Amministratore|Ingegnere|Dott\\.(?:ssa)?|Avv\\.|Geom\\.|Consulente")},
        {kLanguageItalian, 1, words("Cell\\.?|Telefono")},
        {kLanguageItalian, 1, words("di|della|delle|dello|degli|per")},
        {kLanguageItalian, 2, words("Italia|Milano|Roma|Torino|Napoli|Firenze|Bologna|Genova|Venezia|Verona|Palermo|Bari|Padova|Brescia|"
                                    "Trieste|Parma|Modena|Perugia|Cagliari")},
        {kLanguageItalian, 2, pattern("\\b[0-9]{5}\\s+\\p{Lu}\\p{L}+\\s*\\(\\p{Lu}{2}\\)")},
        {kLanguageItalian, 3, pattern("(?:\\+|\\b00)39\\b|\\.it\\b")},
        // Portuguese
        {kLanguagePortuguese, 2, words("rua|travessa|alameda|estrada|pra[çc]a")},
        {kLanguagePortuguese, 1, words("avenida|av\\.|largo|andar|sala")},
        {kLanguagePortuguese, 2, words("Lda\\.?|Ltda\\.?|EIRELI", false)},
        {kLanguagePortuguese, 2, words("Telefone|Telem[oóé]vel|Tlm\\.?|Tlf\\.?|Celular")},
        {kLanguagePortuguese, 2, words("Diretor|Diretora|Engenheir[oa]|Respons[aáé]vel|Dire[çc][aã]o|Vendas|Assessor|Gest[aã]o")},
        {kLanguagePortuguese, 1, words("Gerente|Departamento|T[eé]cnic[oa]|Comercial|Compras")},
        {kLanguagePortuguese, 1, words("do|da|dos|das|em")},
        {kLanguagePortuguese, 2, words("Portugal|Brasil|Lisboa|Porto|Coimbra|Braga|S[aã]o Paulo|Rio de Janeiro")},
        {kLanguagePortuguese, 3, pattern("(?:\\+|\\b00)(?:351|55)\\b|\\.(?:pt|br)\\b|\\b[0-9]{4,5}-[0-9]{3}\\b")},
        {kLanguagePortuguese, 2, pattern("[ãõ]|[çc][aã]o\\b|[çc][oõ]es\\b")},
        // German: its umlauts and ß as the English model reads them ("MaximilianstraBe", "Miinchen").
        {kLanguageGerman, 3, words("GmbH|mbH|AG|KG|e\\.K\\.|UG|OHG|GbR", false)},
        {kLanguageGerman, 3, words("Telefon|Telefax|Mobil|Handy|Durchwahl|Zentrale")},
        {kLanguageGerman, 4, words("Deutschland|Germany|Österreich|Osterreich|Austria|Schweiz")},
        {kLanguageGerman, 3, pattern("(?i:stra(?:ß|ss|B|f)e\\b|str\\.)|\\p{L}{3,}(?:weg|platz|allee|gasse|damm|ring|ufer)\\b")},
        // The postal code before the town, which French, Spanish and Italian addresses share.
        {kLanguageGerman, 2, pattern("(?:^|\\s|D-)[0-9]{5}\\s+\\p{Lu}\\p{Ll}+$")},
        {kLanguageGerman, 3, pattern("(?:\\+|\\b00)(?:49|43)\\b|\\.(?:de|at)\\b")},
        {kLanguageGerman, 2, pattern("\\p{Ll}{2}B\\p{Ll}|[äöüÄÖÜß]|ii(?=\\p{Ll})")},
        {kLanguageGerman, 1, words("und|der|die|das|für|fur|von|im|bei")},
        // English: what a card in English shows of its language.
        {kLanguageEnglish, 1, words("Street|St\\.|Road|Rd\\.|Avenue|Ave\\.|Suite|Floor|Lane")},
        {kLanguageEnglish, 1, words("Ltd\\.?|Inc\\.?|LLC|Limited|Corp\\.?")},
        {kLanguageEnglish, 1, words("Manager|Director|Officer|Engineer|Head of|Senior")},
        {kLanguageEnglish, 1, words("Mobile|Phone|Office|Direct|Cell")},
        {kLanguageEnglish, 1, words("the|and|of|for")},
        {kLanguageEnglish, 2,
         pattern("(?:\\+|\\b00)(?:44|1|61|64|353)\\b|\\.(?:uk|us|au|nz|ie)\\b|\\b[A-Z]{1,2}[0-9][A-Z0-9]? [0-9][A-Z]{2}\\b|\\b[A-Z]{2} "
                 "[0-9]{5}\\b")},
    };
    return all;
}

bool isKana(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA);
}

int letterCount(const QString& text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
}

} // namespace

bool isHanCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF);
}

bool isLetterOfScript(int language, QChar c)
{
    const ushort u = c.unicode();
    switch (language) {
    case kLanguageKorean:
        return u >= 0xAC00 && u <= 0xD7A3;
    case kLanguageRussian:
        return u >= 0x0400 && u <= 0x04FF;
    case kLanguageChineseSimplified:
    case kLanguageChineseTraditional:
        return isHanCharacter(c);
    case kLanguageJapanese:
        return isHanCharacter(c) || isKana(c);
    default:
        return false;
    }
}

std::string modelsOfLanguage(int language)
{
    const std::string own = ownModelOfLanguage(language);
    return own.empty() || own == "eng" ? own : own + "+eng";
}

std::string ownModelOfLanguage(int language)
{
    static const std::array<const char*, 11> kModels = {"jpn", "eng", "chi_tra", "chi_sim", "kor", "deu",
                                                        "fra", "ita", "spa",     "rus",     "por"};
    return language >= 0 && language < int(kModels.size()) ? kModels[size_t(language)] : "";
}

int latinLanguageOfReading(const std::string& data, const std::vector<RecognizedLine>& lines)
{
    return data.rfind("jpn", 0) == 0 ? -1 : latinLanguageOf(lines);
}

int latinLanguageOf(const std::vector<RecognizedLine>& lines)
{
    std::map<int, int> score;
    for (const Cue& cue : cues()) {
        if (std::any_of(lines.begin(), lines.end(), [&cue](const RecognizedLine& l) { return cue.pattern.match(l.text).hasMatch(); }))
            score[cue.language] += cue.weight;
    }
    int found = kLanguageEnglish;
    int best = score[kLanguageEnglish] + 1;
    for (const auto& [language, points] : score) {
        if (language != kLanguageEnglish && points >= 3 && points > best) {
            found = language;
            best = points;
        }
    }
    return found;
}

int kanaIn(const std::vector<RecognizedLine>& lines)
{
    int kana = 0;
    for (const RecognizedLine& l : lines) {
        // A line the model doubts may hold kana it made of another script's strokes.
        if (l.confidence >= 60)
            kana += int(std::count_if(l.text.begin(), l.text.end(), isKana));
    }
    return kana;
}

bool showsKana(const std::vector<RecognizedLine>& lines)
{
    int han = 0;
    for (const RecognizedLine& l : lines) {
        if (l.confidence >= 60)
            han += int(std::count_if(l.text.begin(), l.text.end(), isHanCharacter));
    }
    const int kana = kanaIn(lines);
    return kana >= 3 || (kana >= 1 && kana * 10 >= han);
}

bool showsChinese(const std::vector<RecognizedLine>& lines, bool byWordsOnly)
{
    static const QRegularExpression words(
        QString::fromUtf8("公司|集团|集團|电话|手机|手機|传真|傳真|邮箱|邮编|郵遞區號|电邮|電郵|地址|网址|網址|"
                          "(?:北京|上海|天津|重庆|重慶)市|[^\\s]{2,3}省|")
        + chineseCountryCode() + u'|' + webDomain(QStringLiteral("%1|%2").arg(QLatin1String(kMainlandDomain), QLatin1String(kTraditionalDomains))));
    static const QRegularExpression forms(QString::fromUtf8("[號區]"));
    return std::any_of(lines.begin(), lines.end(), [byWordsOnly](const RecognizedLine& l) {
        return words.match(l.text).hasMatch() || (!byWordsOnly && forms.match(l.text).hasMatch());
    });
}

bool showsJapanese(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression marks(
        QString::fromUtf8(R"(会社|〒|丁目|番地|携帯|^[0-9]{3}[-－][0-9]{4}(?:\s|$)|(?:\+|\b00)81\b|\.jp\b)"));
    return std::any_of(lines.begin(), lines.end(), [](const RecognizedLine& l) { return marks.match(l.text).hasMatch(); });
}

bool showsKorea(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression marks(QStringLiteral(R"((?:\+|\b00)\s?82\b|\.kr\b|\bH\.\s?P\b)"));
    return std::any_of(lines.begin(), lines.end(), [](const RecognizedLine& l) { return marks.match(l.text).hasMatch(); });
}

bool showsRussia(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression marks(QStringLiteral(R"((?:\+|\b00)\s?7[\s(]|\.ru\b|(?:^|\s)8\s?\(\d{3,5}\)\s?\d{1,3}-\d{2}-\d{2}\b)"));
    return std::any_of(lines.begin(), lines.end(), [](const RecognizedLine& l) { return marks.match(l.text).hasMatch(); });
}

bool readsAsLatinCard(const std::vector<RecognizedLine>& lines)
{
    qsizetype cyrillic = 0, latin = 0;
    for (const RecognizedLine& l : lines) {
        cyrillic += std::count_if(l.text.begin(), l.text.end(), [](QChar c) { return isLetterOfScript(kLanguageRussian, c); });
        latin += std::count_if(l.text.begin(), l.text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x250; });
    }
    return 4 * cyrillic < latin;
}

int chineseMarkCount(const std::vector<RecognizedLine>& lines)
{
    static const std::array<QRegularExpression, 5> marks = {
        QRegularExpression(QString::fromUtf8("有限公司|股份公司|集团|集團")),
        QRegularExpression(QString::fromUtf8("电话|手机|手機|传真|傳真|邮箱|邮编|郵遞區號|电邮|電郵|网址|網址|地址|分机|分機")),
        QRegularExpression(chineseCountryCode()),
        // A mainland mobile number (3-4-4 from 13 to 19) or a Taiwanese one (09xx-xxx-xxx) printed
        // without its country code, which counts on its own.
        QRegularExpression(QStringLiteral(R"((?:^|[^0-9+])(?<!86[- ])(?:%1|%2)(?:$|[^0-9]))").arg(QLatin1String(kMainlandMobile), QLatin1String(kTaiwanMobile))),
        // "twprecision. tw": the engine may read the last dot of a host with a blank after it.
        QRegularExpression(QStringLiteral(R"(\.\s?(?:%1|%2)\b)").arg(QLatin1String(kMainlandDomain), QLatin1String(kTraditionalDomains)),
                           QRegularExpression::CaseInsensitiveOption),
    };
    // The engine may set a blank inside a word of Han characters ("有限公 司"): the legal forms and
    // labels are looked for in the lines without their blanks, the numbers and domains as read.
    constexpr size_t kWords = 2;
    int count = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
        count += std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) {
            return marks[i].match(i < kWords ? withoutBlanks(l.text) : l.text).hasMatch();
        });
    }
    return count;
}

int chinesePlaceLead(const std::vector<RecognizedLine>& lines)
{
    // Taiwan, Hong Kong and Macao write the traditional script, the mainland the simplified one:
    // their telephone codes, mobile numbers and web domains say which, whatever model read them.
    static const QRegularExpression traditionalPlaces(countryCode(QLatin1String(kTraditionalCodes)) + u'|' + webDomain(QLatin1String(kTraditionalDomains))
                                                      + QStringLiteral(R"(|(?:^|[^0-9])%1(?:$|[^0-9]))").arg(QLatin1String(kTaiwanMobile)));
    // The mainland's area codes are of three digits (010, 021) or four (0755) before eight or seven;
    // Taiwan's of one or two after the 0 ("(02) 2345-6789").
    static const QRegularExpression simplifiedPlaces(
        countryCode(QLatin1String(kMainlandCode)) + u'|' + webDomain(QLatin1String(kMainlandDomain))
        + QStringLiteral(R"(|(?:^|[^0-9+])%1(?:$|[^0-9]))").arg(QLatin1String(kMainlandMobile)) + QStringLiteral(
        R"(|(?:^|[^0-9+])(?:\(0(?:10|2[0-9])\)\s?|0(?:10|2[0-9])[- ])[0-9]{4}[- ]?[0-9]{4}(?:$|[^0-9]))"
        R"(|(?:^|[^0-9+])(?:\(0[3-9][0-9]{2}\)\s?|0[3-9][0-9]{2}[- ])[0-9]{3,4}[- ]?[0-9]{4}(?:$|[^0-9]))"));
    // So does an address in a province or autonomous region of the mainland, in either script's forms
    // as each model reads them; Taiwan's islands of Fujian (金門, 連江) aside.
    static const QRegularExpression mainlandProvince(QString::fromUtf8(
        "(?:河北|山西|遼寧|辽宁|吉林|黑龍江|黑龙江|江蘇|江苏|浙江|安徽|福建(?!省?(?:金門|連江|金门|连江))|江西|山東|山东|河南|湖北|湖南|"
        "廣東|广东|海南|四川|貴州|贵州|雲南|云南|陝西|陕西|甘肅|甘肃|青海)省|(?:內蒙古|内蒙古|廣西|广西|西藏|寧夏|宁夏|新疆)\\p{Han}{0,4}自治[區区]"));
    // A card from Korea tells no Chinese script: its mobile numbers have a Beijing number's shape
    // (010-4969-3416).
    if (showsKorea(lines))
        return 0;
    int lead = 0;
    for (const RecognizedLine& l : lines)
        lead += (traditionalPlaces.match(l.text).hasMatch() ? 3 : 0)
            - (simplifiedPlaces.match(l.text).hasMatch() || mainlandProvince.match(l.text).hasMatch() ? 3 : 0);
    return lead;
}

int traditionalLead(const std::vector<RecognizedLine>& lines)
{
    // Traditional forms the Japanese model knows and the simplified script writes otherwise.
    static const QString traditional = QString::fromUtf8("國華電業務東陳張達麗機會門開車長書");
    int lead = chinesePlaceLead(lines);
    for (const RecognizedLine& l : lines)
        lead += std::any_of(l.text.begin(), l.text.end(), [](QChar c) { return traditional.contains(c); }) ? 1 : 0;
    return lead;
}

int languageOfCardReading(int found, const std::string& data, std::vector<RecognizedLine>* lines)
{
    if (found >= 0 && modelsOfLanguage(found) == data)
        return found;
    // A card whose places tell one Chinese script but which that script's models read weakly keeps
    // the other model's reading: each writes its own script's forms of what it reads, so its lines
    // are written again in the script the card prints.
    const int other = found == kLanguageChineseSimplified ? kLanguageChineseTraditional
        : found == kLanguageChineseTraditional            ? kLanguageChineseSimplified
                                                          : -1;
    if (other >= 0 && modelsOfLanguage(other) == data) {
        const char* toFound = found == kLanguageChineseSimplified ? "Traditional-Simplified" : "Simplified-Traditional";
        for (RecognizedLine& l : *lines)
            l.text = transliterated(l.text, toFound);
        return found;
    }
    return data.rfind("jpn", 0) == 0 ? kLanguageJapanese : -1;
}

std::vector<RecognizedLine> linesInDoubt(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression address(QStringLiteral(R"(@|www|https?:|\.(?:com|net|org)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<RecognizedLine> doubted;
    for (const RecognizedLine& l : lines) {
        if (l.confidence >= 75 || letterCount(l.text) < 3 || address.match(l.text).hasMatch())
            continue;
        // A scrap of a logo or a rule: a few letters, or a few repeated ("EEEEIEEETETEEEETTSYS").
        QString distinct;
        for (QChar c : l.text) {
            if (c.isLetter() && !distinct.contains(c.toLower()))
                distinct += c.toLower();
        }
        if ((letterCount(l.text) < 4 && l.text.size() < 4) || distinct.size() * 3 < letterCount(l.text))
            continue;
        doubted.push_back(l);
    }
    std::stable_sort(doubted.begin(), doubted.end(),
                     [](const RecognizedLine& a, const RecognizedLine& b) { return a.bottom - a.top > b.bottom - b.top; });
    return doubted;
}

bool readsLikeCyrillic(const std::vector<RecognizedLine>& doubted)
{
    // "CTpo/nHBecT", "MeHemxep", "CankT-Netep6ypr": a capital after a small letter, or a digit
    // between letters, inside one word.
    // Names keep their capital after a particle ("McAllister", "DeSantis").
    static const QRegularExpression mixed(QStringLiteral(R"(\p{Ll}\p{Lu}|\p{L}[0-9]\p{L})"));
    static const QRegularExpression particle(QStringLiteral(R"(^(?:Mc|Mac|De|Di|Da|Du|La|Le|Van|Von|Fitz)(?=\p{Lu}))"));
    int words = 0;
    for (const RecognizedLine& l : doubted) {
        for (const QString& word : l.text.split(u' ', Qt::SkipEmptyParts)) {
            if (word.size() >= 4 && mixed.match(QString(word).remove(particle)).hasMatch())
                ++words;
        }
    }
    return words >= 2;
}

// The English model's trial of a few lines would only doubt what the card's own models read surely.
int languageOfOwnModelsReading(const std::string& data, const std::vector<RecognizedLine>& lines)
{
    constexpr qsizetype kLeastLetters = 4;
    for (int language : {kLanguageKorean, kLanguageRussian}) {
        if (data != modelsOfLanguage(language))
            continue;
        // A Chinese country code, mobile number or web domain, two of them, is no Korean or Russian
        // card's: the detection took Han type it saw turned for that script. (A Korean mobile
        // number has a Beijing number's shape: 010-7329-2109.)
        if (chineseMarkCount(lines) >= 2)
            return -1;
        qsizetype letters = 0;
        for (const RecognizedLine& l : lines)
            letters += std::count_if(l.text.begin(), l.text.end(), [language](QChar c) { return isLetterOfScript(language, c); });
        return letters >= kLeastLetters && !(language == kLanguageRussian && readsAsLatinCard(lines)) ? language : -1;
    }
    // A Chinese model, the surer of the two, read the card: the script its places tell, else the
    // model's own.
    const std::string traditional = modelsOfLanguage(kLanguageChineseTraditional);
    if (data == traditional || data == modelsOfLanguage(kLanguageChineseSimplified)) {
        qsizetype han = 0;
        for (const RecognizedLine& l : lines)
            han += std::count_if(l.text.begin(), l.text.end(), isHanCharacter);
        const int lead = chinesePlaceLead(lines);
        // A Korean number or domain (+82, .kr) is no Chinese card's: the detection took Hangul for
        // Han type, which the Chinese model made characters of ("四个子", "人@").
        return han < kLeastLetters || showsKorea(lines) ? -1
            : lead != 0            ? (lead > 0 ? kLanguageChineseTraditional : kLanguageChineseSimplified)
                                   : (data == traditional ? kLanguageChineseTraditional : kLanguageChineseSimplified);
    }
    return -1;
}
