// A card and the contact written from it stay one pair whatever is edited on either side: the
// next synchronisation leaves one card and one file, holding the winner's value.
#include "SyncFixture.h"

#include <QRegularExpression>

namespace {

constexpr int kCardWins = PLSyncConnectController::kSelectCardWins;
constexpr int kBookWins = PLSyncConnectController::kSelectAddressBookWins;

struct IdentityCase {
    const char* name;
    bool inContact; // edited in the contact's file (as another program does), else on the card
    int mode;
    const char* key; // the card's attribute
    QByteArray line; // the contact's line as Pelmora wrote it
    QByteArray editedLine; // ... and as edited (in the contact, or by the next write of the card's edit)
    QString edited; // the edited value
    QString winner; // the value both sides hold afterwards
};

const IdentityCase kCases[] = {
    {"e-mail on the card, card wins", false, kCardWins, "e_Mail", "EMAIL;TYPE=INTERNET,WORK:ann@acme.example",
     "EMAIL;TYPE=INTERNET,WORK:ann@west.example", "ann@west.example", "ann@west.example"},
    {"e-mail in the contact, book wins", true, kBookWins, "e_Mail", "EMAIL;TYPE=INTERNET,WORK:ann@acme.example",
     "EMAIL;TYPE=INTERNET,WORK:ann@west.example", "ann@west.example", "ann@west.example"},
    {"e-mail in the contact, card wins", true, kCardWins, "e_Mail", "EMAIL;TYPE=INTERNET,WORK:ann@acme.example",
     "EMAIL;TYPE=INTERNET,WORK:ann@west.example", "ann@west.example", "ann@acme.example"},
    {"company on the card, card wins", false, kCardWins, "company", "ORG:Acme;Sales", "ORG:Acme West;Sales", "Acme West", "Acme West"},
    {"company in the contact, book wins", true, kBookWins, "company", "ORG:Acme;Sales", "ORG:Acme West;Sales", "Acme West", "Acme West"},
    {"given name on the card, card wins", false, kCardWins, "first_Name", "N:Lee;Ann;;;", "N:Lee;Anna;;;", "Anna", "Anna"},
    {"given name in the contact, book wins", true, kBookWins, "first_Name", "N:Lee;Ann;;;", "N:Lee;Anna;;;", "Anna", "Anna"},
    {"family name in the contact, card wins", true, kCardWins, "family_Name", "N:Lee;Ann;;;", "N:Li;Ann;;;", "Li", "Lee"},
    {"work number on the card, card wins", false, kCardWins, "telephone_Number", "TEL;TYPE=WORK,VOICE:03-1111",
     "TEL;TYPE=WORK,VOICE:03-2222", "03-2222", "03-2222"},
    {"work number in the contact, book wins", true, kBookWins, "telephone_Number", "TEL;TYPE=WORK,VOICE:03-1111",
     "TEL;TYPE=WORK,VOICE:03-2222", "03-2222", "03-2222"},
};

void PrintTo(const IdentityCase& c, std::ostream* os)
{
    *os << c.name;
}

class Identity : public SyncFixture, public ::testing::WithParamInterface<IdentityCase> {
protected:
    ManagedObjectPtr card;

    // One card, synchronised once: its contact is "C1.vcf", whose UID is the card's ID.
    void SetUp() override
    {
        SyncFixture::SetUp();
        card = addCard({{"first_Name", "Ann"},
                        {"family_Name", "Lee"},
                        {"full_Name", "Ann Lee"},
                        {"company", "Acme"},
                        {"department", "Sales"},
                        {"e_Mail", "ann@acme.example"},
                        {"telephone_Number", "03-1111"}});
        ASSERT_EQ(synchronise(kCardWins), 0);
        ASSERT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"C1.vcf"});
        ASSERT_TRUE(readBookFile("C1.vcf").contains("\r\nUID:C1\r\n"));
    }
};

TEST_P(Identity, OneCardAndOneFileHoldingTheWinnersValue)
{
    const IdentityCase& c = GetParam();
    const QByteArray before = readBookFile("C1.vcf");
    ASSERT_TRUE(before.contains("\r\n" + c.line + "\r\n")) << before.toStdString();
    if (c.inContact) {
        QFile f(bookFile("C1.vcf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(before).replace("\r\n" + c.line + "\r\n", "\r\n" + c.editedLine + "\r\n"));
    } else {
        card->setValue(c.key, c.edited);
        if (QByteArray(c.key) == "first_Name")
            card->setValue("full_Name", c.edited + " Lee");
        ASSERT_EQ(context->save(), 0);
    }

    ASSERT_EQ(synchronise(c.mode), 0);
    ASSERT_EQ(cards().size(), 1);
    EXPECT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"C1.vcf"});
    EXPECT_EQ(cards().first()->stringValue(c.key), c.winner);
    const QByteArray after = readBookFile("C1.vcf");
    EXPECT_TRUE(after.contains("\r\n" + (c.winner == c.edited ? c.editedLine : c.line) + "\r\n")) << after.toStdString();
    if (QByteArray(c.key) == "first_Name") {
        EXPECT_EQ(cards().first()->stringValue("full_Name"), "Anna Lee") << "the whole name follows its parts";
    }
    if (QByteArray(c.key) == "first_Name" && !c.inContact) {
        EXPECT_TRUE(after.contains("\r\nFN:Anna Lee\r\n")) << "the contact's whole name follows its parts";
    }

    // And the pair stays as it is.
    const auto stamps = bookStamps();
    const QVariantMap values = cards().first()->dictionary();
    ASSERT_EQ(synchronise(c.mode), 0);
    EXPECT_EQ(bookStamps(), stamps);
    EXPECT_EQ(cards().first()->dictionary(), values);
}

INSTANTIATE_TEST_SUITE_P(Edits, Identity, ::testing::ValuesIn(kCases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
});

// "Add to Address Book" for a card that has its contact updates that contact, however often, and
// leaves the card as it is; a contact of no card of this database is still made anew.
TEST_F(SyncFixture, AddingACardAgainUpdatesItsContact)
{
    const ManagedObjectPtr card = addCard({{"family_Name", "Lee"}, {"e_Mail", "lee@acme.example"}});
    ASSERT_EQ(addOnly({card}), 0);
    ASSERT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"C1.vcf"});
    {
        // The contact gains a fax elsewhere; the card changes its e-mail.
        QFile f(bookFile("C1.vcf"));
        const QByteArray data = readBookFile("C1.vcf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(data).replace("END:VCARD", "TEL;TYPE=WORK,FAX:03-9999\r\nEND:VCARD"));
    }
    card->setValue("e_Mail", "lee@west.example");
    ASSERT_EQ(context->save(), 0);

    ASSERT_EQ(addOnly({card}), 0);
    ASSERT_EQ(addOnly({card}), 0);
    EXPECT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"C1.vcf"});
    const QByteArray data = readBookFile("C1.vcf");
    EXPECT_TRUE(data.contains("\r\nEMAIL;TYPE=INTERNET,WORK:lee@west.example\r\n")) << data.toStdString();
    EXPECT_FALSE(data.contains("lee@acme.example")) << data.toStdString();
    EXPECT_TRUE(data.contains("\r\nTEL;TYPE=WORK,FAX:03-9999\r\n"));
    EXPECT_EQ(card->stringValue("fax_Number"), "") << "adding changes contacts, not cards";

    ASSERT_EQ(synchronise(kCardWins), 0);
    EXPECT_EQ(cards().size(), 1);
    EXPECT_EQ(book()->people().size(), 1u);
}

// A contact of another program and its card stay one pair whatever its UID looks like, whether
// the card was made from it or was in the store before and met it by its values: edits on either
// side and adding the card again leave one card and the one file, with its own name and UID.
struct UidCase {
    const char* name;
    QByteArray uid;
    bool cardFirst; // the card was in the store before and meets the contact by its values
    bool cardTakesUid; // a card made from the contact has the UID as its ID
};

const UidCase kUidCases[] = {
    {"khard's own", "nnx8ictsmfc5219ug3vbdzh0sr7s8q9472i4", false, true},
    {"a path", "../x", false, false},
    {"urn uuid", "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", false, false},
    {"GUID in braces", "{4FBE8971-0BC3-424C-9C26-36C3E1EFF6B1}", false, false},
    {"name at host", "20261212T101500-4711@phone.example", false, false},
    {"a trashed card's ID", "C1", false, false},
    {"value matched, khard's own", "nnx8ictsmfc5219ug3vbdzh0sr7s8q9472i4", true, false},
    {"value matched, urn uuid", "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", true, false},
    {"value matched, name at host", "20261212T101500-4711@phone.example", true, false},
};

void PrintTo(const UidCase& c, std::ostream* os)
{
    *os << c.name;
}

class ContactUid : public SyncFixture, public ::testing::WithParamInterface<UidCase> {
protected:
    ManagedObjectList liveCards()
    {
        ManagedObjectList live;
        for (const ManagedObjectPtr& c : cards()) {
            if (c->value("deletedFlag").toInt() == 0)
                live.append(c);
        }
        return live;
    }

    void editContact(const QByteArray& from, const QByteArray& to)
    {
        const QByteArray data = readBookFile("contact.vcf");
        ASSERT_TRUE(data.contains(from)) << data.toStdString();
        QFile f(bookFile("contact.vcf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(data).replace(from, to));
    }

    // One live card, and the contact's file alone in the book with its own UID.
    void expectOnePair(const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(liveCards().size(), 1);
        EXPECT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"contact.vcf"});
        EXPECT_TRUE(readBookFile("contact.vcf").contains("\r\nUID:" + GetParam().uid + "\r\n"));
    }
};

TEST_P(ContactUid, EditsOnEitherSideAndAddsKeepOneCardAndOneFile)
{
    const UidCase& c = GetParam();
    const ManagedObjectPtr trashed = addCard({{"family_Name", "Old"}, {"deletedFlag", 1}});
    if (c.cardFirst) {
        addCard(
            {{"first_Name", "Ann"}, {"family_Name", "Lee"}, {"full_Name", "Ann Lee"}, {"company", "Acme"}, {"e_Mail", "ann@acme.example"}});
    }
    addPerson("contact.vcf",
              "UID:" + c.uid
                  + "\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nORG:Acme\r\n"
                    "EMAIL;TYPE=INTERNET,WORK:ann@acme.example\r\n");
    ASSERT_EQ(synchronise(kBookWins), 0);
    expectOnePair("first synchronisation");
    ASSERT_EQ(liveCards().size(), 1);
    const ManagedObjectPtr card = liveCards().first();
    EXPECT_EQ(card->stringValue("cardID") == QString::fromLatin1(c.uid), c.cardTakesUid);
    EXPECT_EQ(trashed->stringValue("cardID"), "C1");

    editContact("ann@acme.example", "ann@west.example");
    ASSERT_EQ(synchronise(kBookWins), 0);
    expectOnePair("e-mail edited in the contact");
    EXPECT_EQ(card->stringValue("e_Mail"), "ann@west.example");

    card->setValue("company", "Acme West");
    ASSERT_EQ(context->save(), 0);
    ASSERT_EQ(synchronise(kCardWins), 0);
    expectOnePair("company edited on the card");
    EXPECT_TRUE(readBookFile("contact.vcf").contains("\r\nORG:Acme West\r\n"));

    card->setValue("e_Mail", "ann@east.example");
    ASSERT_EQ(context->save(), 0);
    ASSERT_EQ(addOnly({card}), 0);
    ASSERT_EQ(addOnly({card}), 0);
    expectOnePair("e-mail edited on the card, added twice");
    EXPECT_TRUE(readBookFile("contact.vcf").contains("\r\nEMAIL;TYPE=INTERNET,WORK:ann@east.example\r\n"));

    editContact("\r\nN:Lee;Ann;;;\r\n", "\r\nN:Lee;Anna;;;\r\n");
    ASSERT_EQ(synchronise(kBookWins), 0);
    expectOnePair("given name edited in the contact");
    EXPECT_EQ(card->stringValue("first_Name"), "Anna");

    const auto stamps = bookStamps();
    ASSERT_EQ(synchronise(kCardWins), 0);
    expectOnePair("nothing edited");
    EXPECT_EQ(bookStamps(), stamps);
}

INSTANTIATE_TEST_SUITE_P(Uids, ContactUid, ::testing::ValuesIn(kUidCases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
});

// A card whose contact file cannot be read keeps that file and gets no second one.
TEST_F(SyncFixture, ACardWhoseContactCannotBeReadGetsNoSecondOne)
{
    const ManagedObjectPtr card = addCard({{"family_Name", "Lee"}});
    ASSERT_EQ(synchronise(kCardWins), 0);
    QFile f(bookFile("C1.vcf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:C1\r\nN:Lee;;;;\r\n"); // cut short by another program
    f.close();
    PLSyncConnectController sync;
    ASSERT_EQ(synchronise(kCardWins, &sync), 0);
    EXPECT_EQ(sync.unreadFiles().size(), 1);
    EXPECT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"C1.vcf"});
    ASSERT_EQ(addOnly({card}), 0);
    EXPECT_EQ(QDir(bookFolder()).entryList(QDir::Files), QStringList{"C1.vcf"});
}

} // namespace
