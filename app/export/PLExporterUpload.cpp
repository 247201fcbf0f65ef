// The upload card file: the selected cards as the ContactXML tree the upload plug-in reads, with
// each card's image PDF copied into a fresh folder beside it.
#include "app/export/PLExporter.h"

#include "app/core/DatabaseFolder.h"
#include "app/core/Globals.h"
#include "app/core/PLChecker.h"
#include "app/core/PLMessage.h"
#include "app/export/ExportItemMask.h"
#include "app/export/ExportText.h"
#include "app/images/CardFieldKeys.h"
#include "app/images/CardImageFiles.h"
#include "platform/foundation/PathCompare.h"
#include "platform/foundation/PreferenceDomain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace exportitem;

namespace {

// Preference read by uploadItemsMask; its number selects which card fields each upload item flags.
const QString kUploadItemsKey = QStringLiteral("SalesForce connect check box items display");
constexpr uint32_t kDefaultUploadItems = 127973;
// Message key for the question asked when some, but not all, selected cards have a blank name.
const QString kSkipNoNameQuestion = QStringLiteral("IDS_MSG_IS_SKIP_NO_NAME_DATA");
// Shown when every selected card is nameless, since no item would be written.
constexpr int kMsgNoNamedCard = 137;
// Status codes given through the error out-parameter: 3 for missing inputs or no document, -4001
// when the image folder cannot be made, 122 when a card's image cannot be copied.
constexpr int kStatusBadArguments = 3;
constexpr int kStatusNoImageFolder = -4001;
constexpr int kStatusImageCopy = 122;

// Only tab, space and the ideographic space make a name blank here.
bool isNameless(const CardDict& card)
{
    const QString name = card.value(cardkey::kFullName).toString();
    // An empty name is nameless too: all_of over no characters is true. Any other whitespace, such
    // as a newline, keeps the card.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'\t' || c == u' ' || c == QChar(0x3000); });
}

QString imagePath(const QString& folder, const QString& name)
{
    // A blank name gives an empty path, which uploadItem and exportCardImageFile both treat as no
    // file.
    return PLChecker::isBlank(name) ? QString() : QDir(folder).filePath(name);
}

xmlNodePtr uploadItem(const CardDict& card, uint32_t mask, const QString& imageDestination)
{
    const auto text = [&card](const QString& key) { return exportValueText(card.value(key)); };
    // Each field element takes the card's text for key and a last argument of 1 only when bit is
    // set in mask; group elements always pass 1.
    const auto leaf = [&](const char* name, uint32_t bit, const QString& key, const PLExporter::Attributes& attributes = {}) {
        return PLExporter::creatAtomicNode(QString::fromLatin1(name), attributes, text(key), (mask & bit) ? 1 : 0);
    };
    const auto group = [](const char* name, const QList<xmlNodePtr>& children, const PLExporter::Attributes& attributes = {}) {
        xmlNodePtr node = PLExporter::creatAtomicNode(QString::fromLatin1(name), attributes, QString(), 1);
        for (xmlNodePtr child : children)
            xmlAddChild(node, child);
        return node;
    };
    const PLExporter::Attributes english{{QStringLiteral("xml:lang"), QStringLiteral("en")}};
    // Every street part shares the kAddress bit, so that bit governs FullAddress and all three
    // AddressLine elements together.
    const auto line = [&](const QString& key, const char* type) {
        return leaf("AddressLine", kAddress, key, {{QStringLiteral("xml:lang"), QStringLiteral("en")}, {QStringLiteral("addressLineType"), QString::fromLatin1(type)}});
    };
    const auto phone = [&](uint32_t bit, const QString& key, const char* device) {
        return leaf("PhoneItem", bit, key, {{QStringLiteral("phoneDevice"), QString::fromLatin1(device)}, {QStringLiteral("usage"), QStringLiteral("Official")}});
    };

    // Children follow a fixed order: name, ID, occupation, address, phone, email, web, memo,
    // image.
    xmlNodePtr item = group("ContactXMLItem", {});
    // All four name parts follow the kFullName bit, so family, middle and first names are flagged
    // only together with the full name.
    xmlAddChild(item, group("PersonName", {group("PersonNameItem", PLExporter::makeArrayWithObjects({
        leaf("FullName", kFullName, cardkey::kFullName), leaf("LastName", kFullName, cardkey::kFamilyName),
        leaf("MiddleName", kFullName, cardkey::kMiddleName), leaf("FirstName", kFullName, cardkey::kFirstName)}), english)}));
    // The card ID is flagged 1 whatever the mask holds.
    xmlAddChild(item, group("PersonID", {PLExporter::creatAtomicNode(QStringLiteral("PersonIDItem"),
        {{QStringLiteral("codeDomain"), QStringLiteral("UserDefined")}}, text(QStringLiteral("cardID")), 1)}));
    xmlAddChild(item, group("Occupation", {group("OccupationItem", PLExporter::makeArrayWithObjects({
        leaf("OrganizationName", kCompany, cardkey::kCompany), leaf("JobTitle", kJobTitle, cardkey::kJobTitle),
        leaf("Department", kDepartment, cardkey::kDepartment)}), english)}));
    xmlAddChild(item, group("Address", {group("AddressItem", PLExporter::makeArrayWithObjects({
        leaf("FullAddress", kAddress, cardkey::kAddress, english),
        leaf("AddressCode", kPostalCode, cardkey::kPostalCode, {{QStringLiteral("codeDomain"), QStringLiteral("ZIP7")}}),
        leaf("AddressCode", kCountry, cardkey::kCountry, {{QStringLiteral("codeDomain"), QStringLiteral("Country")}}),
        line(cardkey::kState, "Prefecture"), line(cardkey::kCity, "City"), line(cardkey::kStreet, "Number")}),
        {{QStringLiteral("locationType"), QStringLiteral("Office")}})}));
    xmlAddChild(item, group("Phone", PLExporter::makeArrayWithObjects({phone(kTelephone, cardkey::kTelephone, "Phone"),
        phone(kFax, cardkey::kFax, "Fax"), phone(kMobile, cardkey::kMobile, "Cellular")})));
    xmlAddChild(item, group("Email", PLExporter::makeArrayWithObjects({leaf("EmailItem", kEmail, cardkey::kEmail,
        {{QStringLiteral("emailDevice"), QStringLiteral("Unknown")}, {QStringLiteral("usage"), QStringLiteral("Official")}})})));
    xmlAddChild(item, group("Web", PLExporter::makeArrayWithObjects({leaf("WebItem", kWebPage, cardkey::kWebPage,
        {{QStringLiteral("usage"), QStringLiteral("Official")}})})));
    xmlAddChild(item, group("Extension", PLExporter::makeArrayWithObjects({leaf("ExtensionItem", kMemo, cardkey::kMemo,
        {{QStringLiteral("xml:lang"), QStringLiteral("en")}, {QStringLiteral("extensionType"), QStringLiteral("Common")}, {QStringLiteral("name"), QStringLiteral("Memo")}})})));
    // The image is flagged only when kImages is set and the copy in the export's image folder
    // exists as a file; otherwise ImageItem gets an empty url and 0.
    const bool image = (mask & kImages) && !imageDestination.isEmpty() && PLChecker::isPathExists(imageDestination, PLChecker::kPathFile);
    xmlAddChild(item, group("Image", PLExporter::makeArrayWithObjects({PLExporter::creatAtomicNode(QStringLiteral("ImageItem"),
        {{QStringLiteral("imageSemantics"), QStringLiteral("Others")}, {QStringLiteral("url"), image ? exportFileUrl(imageDestination) : QString()}},
        QString(), image ? 1 : 0)})));
    return item;
}

// "yyyyMMddHHmmsszzz.xml" in the folder, a millisecond later while that name is taken. The name is
// taken by making the file at once: another instance handing off in the same millisecond to the
// same folder would otherwise pick it too and replace this card file with its own.
QString uploadFilePath(const QString& folder)
{
    QDateTime time = QDateTime::currentDateTime();
    while (true) {
        const QString path = QDir(folder).filePath(time.toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1String(".xml"));
        // A folder that takes no file keeps the name: writing the card file then reports why.
        if (QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly) || !QFileInfo::exists(path))
            return path;
        // E.g. a taken "…123.xml" moves to "…124.xml", keeping the name's format.
        time = time.addMSecs(1);
    }
}

} // namespace

uint32_t PLExporter::uploadItemsMask()
{
    const PlistValue stored = PreferenceDomain::standard().value(kUploadItemsKey);
    // A stored value that is not a number, or is a boolean, gives the default.
    if (!stored.isNumber() || stored.isBool())
        return kDefaultUploadItems;
    const auto value = static_cast<uint32_t>(stored.toInteger());
    // A stored number is kept only when both the kFullName and kCompany bits are set; e.g. one
    // lacking kCompany gives the default.
    return (value & (kFullName | kCompany)) == (kFullName | kCompany) ? value : kDefaultUploadItems;
}

// Writes the upload file for cards into folder and returns its path; a failed save also returns
// the path with a nonzero *error, while the other failures return an empty string.
QString PLExporter::ExportToXmlForSalesforce(const QString& folder, const QList<CardDict>& cards, int* error, QString* outTmpFolder)
{
    // Without an error slot nothing is done or reported.
    if (!error)
        return QString();
    if (folder.isEmpty() || cards.isEmpty() || !outTmpFolder) {
        *error = kStatusBadArguments;
        return QString();
    }
    const uint32_t mask = uploadItemsMask();
    // A fresh folder under folder receives the copied images; *outTmpFolder stays untouched while
    // it cannot be named or made.
    const QString imageFolder = uniqueFullPathUnder(folder, true, 0);
    if (imageFolder.isEmpty() || !PLChecker::makeDirectoryIfNotExists(imageFolder)) {
        *error = kStatusNoImageFolder;
        if (!imageFolder.isEmpty())
            cleanFolder(imageFolder);
        return QString();
    }
    *outTmpFolder = imageFolder;
    XmlDocument document = newContactXMLDocument();
    if (!document) {
        *error = kStatusBadArguments;
        return QString();
    }

    // Card images are read from the current database's Images folder.
    const QString images = cardImagesFolder(g_strCurDBPath);
    int skipped = 0;
    // A nameless card is counted and left out; any other card whose images cannot be copied stops
    // the whole export with 122 and an emptied image folder.
    for (const CardDict& card : cards) {
        if (isNameless(card)) {
            ++skipped;
            continue;
        }
        const QString face = card.value(cardkey::kFaceImageFile).toString();
        const QString back = card.value(cardkey::kBackImageFile).toString();
        const QString destination = imagePath(imageFolder, face);
        // Both names must be plain file names before being joined to a folder; a blank back is
        // allowed and gives an empty back path, so the front is copied alone.
        if (!isPlainFileName(face) || (!PLChecker::isBlank(back) && !isPlainFileName(back))
            || exportCardImageFile(imagePath(images, face), imagePath(images, back), destination) != 0) {
            *error = kStatusImageCopy;
            cleanFolder(imageFolder);
            return QString();
        }
        // The item points at the copy in the export folder, not at the database file.
        xmlAddChild(xmlDocGetRootElement(document.get()), uploadItem(card, mask, destination));
    }
    if (skipped == cards.size()) {
        // Nothing is left to upload: asking whether to go on would end in silence.
        PLMessage::ShowPLErrorMessageBySheet(nullptr, kMsgNoNamedCard);
        return QString();
    }
    // Any answer but 1 ends with no file and *error untouched; e.g. three cards with one nameless
    // build two items, then this question decides.
    if (skipped > 0 && PLMessage::ShowPLInfoMessageBySheet(nullptr, kSkipNoNameQuestion, 0, 1, QString()) != 1)
        return QString();
    // The name is reserved only after the question, so a cancelled export leaves no empty card
    // file.
    const QString path = uploadFilePath(folder);
    *error = saveXML(document.get(), path);
    // A failed save empties the image folder; *error tells the caller whether path holds a file.
    if (*error != 0)
        cleanFolder(imageFolder);
    return path;
}

int PLExporter::saveXML(xmlDocPtr document, const QString& fullPath)
{
    if (!document || fullPath.isEmpty())
        return kStatusBadArguments;
    QByteArray bytes;
    // The bytes are made before the target is touched, so a document that cannot be serialised
    // leaves the file as it was and gives 75; saveFile's status is returned as it is.
    if (!contactXmlBytes(document, &bytes))
        return 75;
    return saveFile(bytes, fullPath);
}
