// The field maps between cards and persons: reading a person, writing a new person, filling a
// new card, the composed name, reading and address, the country code and URL escapes.
#include "app/sync/PLSyncConnectController.h"

#include "app/core/CardEntities.h"
#include "app/core/Identifiers.h"
#include "app/core/LocalString.h"
#include "app/core/Logging.h"
#include "app/core/StringUtilities.h"
#include "app/images/CardFieldKeys.h"
#include "app/images/CardTextRules.h"
#include "app/images/PLImageCreator.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QUrl>

namespace {

// One card key mapped to one single-valued person property. The reading flag marks the phonetic
// name fields, which addDataToAD writes only while readingsOn() is true. The key is held by
// reference, so each entry must name a string that outlives the table, as the cardkey constants
// do.
struct SingleField {
    const QString& key;
    ABProperty property;
    bool reading;
};
// Both analysisABperson (person to card) and addDataToAD (card to person) use this table, so an
// entry changed here changes both directions. addDataToAD skips the note entry in its loop and
// writes the memo separately at its end.
const SingleField kSingleFields[] = {
    {cardkey::kFirstName, kABFirstNameProperty, false},
    {cardkey::kMiddleName, kABMiddleNameProperty, false},
    {cardkey::kFamilyName, kABLastNameProperty, false},
    {cardkey::kSuffixName, kABSuffixProperty, false},
    {cardkey::kPrefixName, kABTitleProperty, false},
    {cardkey::kFirstNameKana, kABFirstNamePhoneticProperty, true},
    {cardkey::kMiddleNameKana, kABMiddleNamePhoneticProperty, true},
    {cardkey::kFamilyNameKana, kABLastNamePhoneticProperty, true},
    {cardkey::kCompany, kABOrganizationProperty, false},
    {cardkey::kDepartment, kABDepartmentProperty, false},
    {cardkey::kJobTitle, kABJobTitleProperty, false},
    {cardkey::kMemo, kABNoteProperty, false},
};

// One card address key mapped to the key of the same part inside an address entry; both strings
// are held by reference, as in SingleField.
struct AddressField {
    const QString& key;
    const QString& part;
};
const AddressField kAddressFields[] = {
    {cardkey::kStreet, kABAddressStreetKey}, {cardkey::kCity, kABAddressCityKey},
    {cardkey::kState, kABAddressStateKey},   {cardkey::kPostalCode, kABAddressZIPKey},
    {cardkey::kCountry, kABAddressCountryKey},
};

// A value counts as empty when it is invalid, null, or converts to an empty string, so a variant
// holding "" and an unset variant are treated alike.
bool isEmptyValue(const QVariant& value)
{
    return PLSyncConnectController::setStrNullToEmpty(value).isEmpty();
}

// Empty words are skipped, so no doubled or edge spaces appear: {"Dr", "", "Ann", "", "Lee"} gives
// "Dr Ann Lee", and all-empty input gives an empty string.
QString joinWords(std::initializer_list<QString> words)
{
    QStringList present;
    for (const QString& w : words) {
        if (!w.isEmpty())
            present.append(w);
    }
    return present.join(QLatin1Char(' '));
}

// Returns the value of one hex digit in either letter case, or -1 for any other character;
// getReplacingPercentString uses the -1 to reject a malformed escape.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Returns the first entry whose label equals label. Failing that, when untypedToo is set, it
// returns the first untyped entry; otherwise -1. A labelled match anywhere wins over an earlier
// untyped one: for entries [home, untyped, work] and label work it returns 2, not 1.
int PLSyncConnectController::takenEntry(const ABMultiValue& values, const QString& label, bool untypedToo)
{
    int untyped = -1;
    for (int i = 0; i < values.count(); ++i) {
        if (values.labelAtIndex(i) == label)
            return i;
        if (untypedToo && untyped < 0 && values.entryAtIndex(i).untyped)
            untyped = i;
    }
    return untyped;
}

// Truncates value with getUniChar to the store's length limit for key. A limit of zero or less
// means no limit, and the value is returned unchanged.
QString PLSyncConnectController::cutForCard(const QString& key, const QString& value)
{
    const int limit = CardStore::cardValueLimit(key);
    return limit > 0 ? getUniChar(value, limit) : value;
}

// Invalid and null variants both become an empty string, so callers can test isEmpty alone.
QString PLSyncConnectController::setStrNullToEmpty(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    return value.toString();
}

// Returns true when no key in keys holds a non-empty value in dict, which includes an empty keys
// list. A key absent from dict counts as empty.
bool PLSyncConnectController::checkSpecifyItemIsNull(const CardDict& dict, const QStringList& keys)
{
    for (const QString& key : keys) {
        if (dict.contains(key) && !setStrNullToEmpty(dict.value(key)).isEmpty())
            return false;
    }
    return true;
}

// Builds a card dictionary from a person in stages: the single fields, then a name split from the
// formatted name when no name part was found, then one phone, mobile, fax, URL and email each,
// then the parts of one work address. Every value is cut to the card's limit for its key. A null
// person gives an empty dictionary.
CardDict PLSyncConnectController::analysisABperson(const ABPerson* person) const
{
    CardDict d;
    if (!person)
        return d;
    for (const SingleField& f : kSingleFields) {
        const QString v = person->valueForProperty(f.property);
        // A null value means the property is absent. An empty but non-null string is still
        // inserted.
        if (!v.isNull())
            d.insert(f.key, cutForCard(f.key, v));
    }
    // A vCard 4.0 contact may have no structured name, only FN: its parts are taken from the
    // whole name as the card editor splits one. An FN that only repeats the company is no name.
    const QString formatted = cutForCard(cardkey::kFullName, person->formattedName().simplified());
    // The split runs only when none of the three name parts came from the person, so it never
    // overwrites a structured name.
    if (!d.contains(cardkey::kFirstName) && !d.contains(cardkey::kMiddleName) && !d.contains(cardkey::kFamilyName) && !formatted.isEmpty()
        && formatted != d.value(cardkey::kCompany).toString()) {
        // setNameParts receives the formatted name and the three name keys to fill, through a
        // record built on d.
        CardDictRecord record(d);
        setNameParts(&record, formatted, {&cardkey::kFirstName, &cardkey::kMiddleName, &cardkey::kFamilyName});
    }

    // Each card field takes one entry of a multi-valued property, chosen by label. Telephone, web
    // page and email fall back to an untyped entry when no entry carries the label; mobile and fax
    // take only labelled entries. Because all three phone fields read the same property, an
    // untyped phone can only land in telephone.
    const struct {
        const QString& key;
        ABProperty property;
        const QString& label;
        bool untypedToo;
    } items[] = {{cardkey::kTelephone, kABPhoneProperty, kABPhoneWorkLabel, true},
                 {cardkey::kMobile, kABPhoneProperty, kABPhoneMobileLabel, false},
                 {cardkey::kFax, kABPhoneProperty, kABPhoneWorkFAXLabel, false},
                 {cardkey::kWebPage, kABURLsProperty, kABWorkLabel, true},
                 {cardkey::kEmail, kABEmailProperty, kABEmailWorkLabel, true}};
    for (const auto& item : items) {
        const ABMultiValue values = person->multiValueForProperty(item.property);
        const int taken = takenEntry(values, item.label, item.untypedToo);
        // taken is -1 when nothing matched, so the card key stays absent rather than being set to
        // empty.
        if (taken >= 0)
            d.insert(item.key, cutForCard(item.key, values.valueAtIndex(taken)));
    }

    // The first work address with any of the five parts.
    const ABMultiValue addresses = person->multiValueForProperty(kABAddressProperty);
    // Only work-labelled addresses are read. An address with none of the five parts adds nothing,
    // and the loop moves on to the next work address.
    for (int i = 0; i < addresses.count(); ++i) {
        if (addresses.labelAtIndex(i) != kABAddressWorkLabel)
            continue;
        for (const AddressField& f : kAddressFields) {
            if (addresses.addressAtIndex(i).contains(f.part))
                d.insert(f.key, cutForCard(f.key, addresses.addressAtIndex(i).value(f.part)));
        }
        // Nothing earlier in this method inserts address keys, so this is true exactly when a work
        // address has given at least one part; the loop then stops.
        if (d.contains(cardkey::kStreet) || d.contains(cardkey::kCity) || d.contains(cardkey::kPostalCode)
            || d.contains(cardkey::kState) || d.contains(cardkey::kCountry))
            break;
    }
    return d;
}

// Returns every non-empty work email of the person, each cut to the card's limit. Only when there
// is none does it return the untyped ones instead; entries with other labels are never returned. A
// null person gives an empty list.
QStringList PLSyncConnectController::getEmailsOfAD(const ABPerson* person) const
{
    QStringList emails;
    QStringList untyped;
    if (!person)
        return emails;
    const ABMultiValue values = person->multiValueForProperty(kABEmailProperty);
    for (int i = 0; i < values.count(); ++i) {
        const QString value = cutForCard(cardkey::kEmail, values.valueAtIndex(i));
        // The test comes after cutting, so a value cut to nothing is dropped as well.
        if (value.isEmpty())
            continue;
        if (values.labelAtIndex(i) == kABEmailWorkLabel)
            emails.append(value);
        else if (values.entryAtIndex(i).untyped)
            untyped.append(value);
    }
    return emails.isEmpty() ? untyped : emails;
}

// Sets only the country-code part of address and leaves the other parts alone. A missing or
// non-numeric language string leaves ok false and gives "us"; a value of 19, for example, gives
// "tw".
void PLSyncConnectController::setAddressFormat(ABAddress* address) const
{
    if (!address)
        return;
    // The country of the interface's language, as an ISO 3166 code; the United States otherwise.
    bool ok = false;
    const int language = getLocalString(QStringLiteral("IDS_RESOURCE_LANG_ID")).toInt(&ok);
    QString code = QStringLiteral("us");
    if (ok && language == 11)
        code = QStringLiteral("jp");
    else if (ok && language == 19)
        code = QStringLiteral("tw");
    else if (ok && language == 23)
        code = QStringLiteral("kr");
    else if (ok && language == 33)
        code = QStringLiteral("cn");
    address->insert(kABAddressCountryCodeKey, code);
}

QString PLSyncConnectController::getAddingPercentString(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    const QString text = value.toString();
    const QByteArray escaped = QUrl::toPercentEncoding(text, "!#$&'()*+,/:;=?@");
    return escaped.isEmpty() && !text.isEmpty() ? text : QString::fromLatin1(escaped);
}

// Reverses percent escapes. Other characters go into the byte buffer as their own UTF-8, each
// "%XY" becomes one byte, and the whole buffer is then decoded as UTF-8. For example, "a%C3%A9"
// becomes bytes 61 C3 A9 and decodes to "aé". Invalid or null input gives "", and text without "%"
// comes back unchanged.
QString PLSyncConnectController::getReplacingPercentString(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    const QString text = value.toString();
    if (!text.contains(QLatin1Char('%')))
        return text;
    // A stray "%" or escapes that are not UTF-8 leave the text as it is.
    QByteArray bytes;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%')) {
            bytes.append(QString(text.at(i)).toUtf8());
            continue;
        }
        // An escape needs two more characters. This catches a "%" in either of the last two
        // positions: "ab%4" has size 4, so i 2 gives 4 >= 4.
        if (i + 2 >= text.size() || hexDigit(text.at(i + 1)) < 0 || hexDigit(text.at(i + 2)) < 0)
            return text;
        // For example, "%2f" gives 2*16 + 15 = 47.
        bytes.append(char(hexDigit(text.at(i + 1)) * 16 + hexDigit(text.at(i + 2))));
        // Skips the two digits, so with the loop's ++i the next character read is the one after
        // the escape.
        i += 2;
    }
    // The buffer is decoded in one call. hasError reports invalid UTF-8, such as a lone "%FF", and
    // in that case the original text is returned.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? text : decoded;
}

// Joins prefix, first, middle, last and suffix with single spaces, skipping empty parts. When
// languageTypeOfaString classes that result as 1, the family name is moved before the given names
// instead: "Dr Ann B Lee" becomes "Dr Lee B Ann". Prefix and suffix keep their places in both
// orders.
QString PLSyncConnectController::composePLName(const QVariant& first, const QVariant& second, const QVariant& third,
                                               const QVariant& prefix, const QVariant& suffix)
{
    const QString f = StrNullToEmpty(first), m = StrNullToEmpty(second), l = StrNullToEmpty(third);
    const QString p = StrNullToEmpty(prefix), s = StrNullToEmpty(suffix);
    const QString western = joinWords({p, f, m, l, s});
    if (languageTypeOfaString(western) == 1)
        return joinWords({p, l, m, f, s});
    return western;
}

// Applies the same ordering rule to the reading, but takes the choice from the caller: a language
// of 1 gives last, middle, first, and any other value gives first, middle, last. addDataToPL
// passes the class of the composed full name, so the name and its reading follow one order.
QString PLSyncConnectController::composePLYomi(const QVariant& first, const QVariant& second, const QVariant& third,
                                               int language)
{
    const QString f = StrNullToEmpty(first), m = StrNullToEmpty(second), l = StrNullToEmpty(third);
    return language == 1 ? joinWords({l, m, f}) : joinWords({f, m, l});
}

// Builds a multi-line address: state first, then city, then street, one per line. Without a city,
// the street still lands on the third line after an empty one: state "CA" and street "1 Main" give
// "CA\n\n1 Main". An empty state with city "X" gives "\nX".
QString PLSyncConnectController::composePLAdress(const QVariant& street, const QVariant& city, const QVariant& state)
{
    const QString s = setStrNullToEmpty(street), c = setStrNullToEmpty(city);
    QString text = setStrNullToEmpty(state);
    if (!c.isEmpty()) {
        text += QLatin1Char('\n') + c;
        if (!s.isEmpty())
            text += QLatin1Char('\n') + s;
    } else if (!s.isEmpty()) {
        text += QLatin1String("\n\n") + s;
    }
    return text;
}

// Creates a new person in the address book under the card's cardID and copies each non-empty card
// field onto it. It returns kMissingArgument for an empty card or a missing address book, and 0
// otherwise. Each multi-valued property is set only when it receives at least one entry, and
// always with the label that analysisABperson prefers when reading it back.
int PLSyncConnectController::addDataToAD(const CardDict& card)
{
    if (card.isEmpty() || !_addressBook)
        return kMissingArgument;
    ABPerson* person = _addressBook->newPerson(setStrNullToEmpty(card.value(QStringLiteral("cardID"))));
    for (const SingleField& f : kSingleFields) {
        // The memo is written after all the other fields, and readings are left out while
        // readingsOn() is false.
        if (f.property == kABNoteProperty || (f.reading && !readingsOn()))
            continue;
        if (!isEmptyValue(card.value(f.key)))
            person->setValue(card.value(f.key).toString(), f.property);
    }

    ABAddress address;
    for (const AddressField& f : kAddressFields) {
        if (!isEmptyValue(card.value(f.key)))
            address.insert(f.part, card.value(f.key).toString());
    }
    // The country code is added only when the card has at least one address part, so a card
    // without an address never produces an address holding only a country code.
    if (!address.isEmpty()) {
        setAddressFormat(&address);
        ABMultiValue addresses;
        addresses.addAddress(address, kABAddressWorkLabel);
        person->setMultiValue(addresses, kABAddressProperty);
    }

    ABMultiValue phones;
    // Each number gets the label that analysisABperson looks for, so reading the person back maps
    // each number to the same card key.
    for (const auto& [key, label] : {std::pair{cardkey::kTelephone, kABPhoneWorkLabel},
                                     std::pair{cardkey::kFax, kABPhoneWorkFAXLabel},
                                     std::pair{cardkey::kMobile, kABPhoneMobileLabel}}) {
        if (!isEmptyValue(card.value(key)))
            phones.addValue(card.value(key).toString(), label);
    }
    if (phones.count() > 0)
        person->setMultiValue(phones, kABPhoneProperty);

    if (!isEmptyValue(card.value(cardkey::kEmail))) {
        ABMultiValue emails;
        emails.addValue(card.value(cardkey::kEmail).toString(), kABEmailWorkLabel);
        person->setMultiValue(emails, kABEmailProperty);
    }
    if (!isEmptyValue(card.value(cardkey::kWebPage))) {
        ABMultiValue urls;
        // The URL is percent-encoded on the way out, and addDataToPL decodes it on the way in.
        urls.addValue(getAddingPercentString(card.value(cardkey::kWebPage)), kABWorkLabel);
        person->setMultiValue(urls, kABURLsProperty);
    }
    if (!isEmptyValue(card.value(cardkey::kMemo)))
        person->setValue(card.value(cardkey::kMemo).toString(), kABNoteProperty);
    return 0;
}

// Inserts a card built from a person dictionary into the Inbox, plus a CardBelong record tying the
// card to that folder, and records the card in _arrMergedID and _arrAddedData. It returns
// kMissingArgument when the context or either entity is missing, kNoInbox when the Inbox fetch
// fails or finds nothing, and 0 otherwise. Nothing is saved here.
int PLSyncConnectController::addDataToPL(const CardDict& person, const QString& contactCardID)
{
    ManagedObjectContext* context = _mainWndController ? _mainWndController->managedObjectContext() : nullptr;
    if (!context || !context->model().entity(QLatin1String(CardStore::kEntityCard)))
        return kMissingArgument;
    if (!context->model().entity(QLatin1String(CardStore::kEntityCardBelong)))
        return kMissingArgument;
    // The Inbox is found before the card is made, so that no card is left without a folder.
    FetchRequest inboxRequest{QLatin1String(CardStore::kEntityFolder), keyEquals(QStringLiteral("folder_Type"), kFolderTypeInbox), {}};
    int error = 0;
    const ManagedObjectList inbox = context->executeFetchRequest(inboxRequest, &error);
    // When several Inbox folders match, the first one fetched is used.
    if (error != 0 || inbox.isEmpty())
        return kNoInbox;
    const QString folderID = inbox.first()->stringValue(QStringLiteral("folder_ID"));

    const ManagedObjectPtr card = context->insertNewObject(QLatin1String(CardStore::kEntityCard));
    for (const QString& key : {cardkey::kSyncEmail, cardkey::kSyncPhoneWork, cardkey::kSyncPhoneMobile, cardkey::kSyncUrl,
                               cardkey::kSyncStreet, cardkey::kSyncPhoneFax})
        card->setValue(key, getUUID());
    // Without a contactCardID, the ID is the object's ID URI minus its first 20 characters. A URI
    // of 20 characters or fewer gives "" and falls through to a fresh UUID below.
    QString cardID = contactCardID.isEmpty() ? card->objectIdUri().mid(20) : contactCardID;
    if (cardID.isEmpty()) {
        PLNSLog(QStringLiteral("not get ID ,create ID"));
        cardID = getUUID();
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    card->setValue(QStringLiteral("cardID"), cardID);
    card->setValue(QStringLiteral("folder_ID"), folderID);
    // The face image file name is derived from cardID, so cardID must be final before this line.
    card->setValue(cardkey::kFaceImageFile, cardID + QLatin1String("_N1.pdf"));
    card->setValue(QStringLiteral("register_Date"), now);
    card->setValue(QStringLiteral("accept_Date"), now);
    card->setValue(QStringLiteral("face_Image_Page"), 0);
    card->setValue(QStringLiteral("back_Image_page"), 0);
    card->setValue(QStringLiteral("flag1"), QStringLiteral("1"));

    // Only keys present in person are set, so absent keys keep the card's defaults. A present but
    // empty value is copied as it is.
    auto copy = [&](const QString& key) {
        if (person.contains(key))
            card->setValue(key, person.value(key));
    };
    for (const QString& key : {cardkey::kFirstName, cardkey::kFamilyName, cardkey::kMiddleName, cardkey::kPrefixName,
                               cardkey::kSuffixName})
        copy(key);
    // The name is composed from values already stored on the card, so it reflects exactly what was
    // copied.
    const QString fullName = composePLName(card->value(cardkey::kFirstName), card->value(cardkey::kMiddleName),
                                           card->value(cardkey::kFamilyName), card->value(cardkey::kPrefixName),
                                           card->value(cardkey::kSuffixName));
    card->setValue(cardkey::kFullName, fullName);
    if (readingsOn()) {
        for (const QString& key : {cardkey::kFirstNameKana, cardkey::kMiddleNameKana, cardkey::kFamilyNameKana})
            copy(key);
        // The reading order follows the language class of the full name just composed.
        card->setValue(cardkey::kFullNameKana,
                       composePLYomi(card->value(cardkey::kFirstNameKana), card->value(cardkey::kMiddleNameKana),
                                     card->value(cardkey::kFamilyNameKana), languageTypeOfaString(fullName)));
    } else {
        // While readings are off, all four reading fields are set to "" rather than left unset.
        for (const QString& key : {cardkey::kFirstNameKana, cardkey::kMiddleNameKana, cardkey::kFamilyNameKana,
                                   cardkey::kFullNameKana})
            card->setValue(key, QString(QLatin1String("")));
    }
    for (const QString& key : {cardkey::kCompany, cardkey::kJobTitle, cardkey::kMemo, cardkey::kDepartment,
                               cardkey::kTelephone, cardkey::kFax, cardkey::kMobile, cardkey::kEmail})
        copy(key);
    // The web page is always set: a missing value becomes "" through getReplacingPercentString.
    card->setValue(cardkey::kWebPage, getReplacingPercentString(person.value(cardkey::kWebPage)));
    for (const AddressField& f : kAddressFields)
        copy(f.key);
    // The address text is composed from the parts just copied onto the card.
    card->setValue(cardkey::kAddress, composePLAdress(card->value(cardkey::kStreet), card->value(cardkey::kCity),
                                                      card->value(cardkey::kState)));
    _arrMergedID.insert(cardID);
    context->refreshObject(card, true);

    // The CardBelong record ties the card to the Inbox in three ways: by folder_ID, by cardID and
    // through the ToCardRelation relationship.
    const ManagedObjectPtr belong = context->insertNewObject(QLatin1String(CardStore::kEntityCardBelong));
    belong->setValue(QStringLiteral("folder_ID"), folderID);
    belong->setValue(QStringLiteral("cardID"), cardID);
    belong->setRelatedObject(QStringLiteral("ToCardRelation"), card);
    _arrAddedData.append(card);
    return 0;
}
