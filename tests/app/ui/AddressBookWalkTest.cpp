// The Address Book as a user with khard meets it, through the window: seven cards and four
// contacts of other programs (three whose UIDs name no file, one khard made for the seventh card)
// synchronised, edited in khard, synchronised with the Address Book winning, edited again in the
// detail editor, synchronised with the card winning, added to the Address Book twice. Ten cards
// and ten files stay, each with the last edit of its winner, the other programs' files with
// their names and UIDs, and khard and vobject read every file.
#include "app/sync/AddressBookFolder.h"
#include "app/ui/views/PLTextField.h"
#include "platform/addressbook/AddressBook.h"
#include "tests/app/ui/ImagePaneFixture.h"
#include "tests/support/appkit/ScriptedPanelService.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Row indexes of the choice the synchronise panel offers; the scripted panel answers with one of
// them.
constexpr int kCardWinsRow = 0;
constexpr int kBookWinsRow = 1;

// Cards made straight in the store with fixed IDs, so a test can select them by ID.
struct Person {
    const char* cardID;
    const char* first;
    const char* family;
    const char* company;
    const char* mail;
    const char* phone;
};
// Seven cards, C1 to C7; khard also gets a contact for C7, so that card has to meet khard's file
// by its values, not by its UID.
const Person kPeople[] = {
    {"C1", "Ann", "Lee", "Acme", "ann@acme.example", "03-1111"},
    {"C2", "Ken", "Sato", "Orvane", "ken@orvane.example", "03-2222"},
    {"C3", "Bea", "Novak", "Vandel", "bea@vandel.example", "030-3333"},
    {"C4", "Omar", "Said", "Kestrel", "omar@kestrel.example", "020-4444"},
    {"C5", "Ines", "Ortiz", "Solana", "ines@solana.example", "91-5555"},
    {"C6", "Jo", "Park", "Hanul", "jo@hanul.example", "02-6666"},
    {"C7", "Dana", "Cruz", "Quill", "dana@quill.example", "03-1010"}, // khard has her too
};

// Contacts other programs wrote, whose UIDs name no file.
struct Contact {
    // File names differ from the UIDs inside them, so pairing a card with a file cannot go by the
    // file name.
    const char* file;
    const char* uid;
    const char* first;
    const char* family;
    const char* company;
    const char* mail;
    const char* phone;
};
// Three UIDs in different outside shapes, none of them usable as a file name.
const Contact kContacts[] = {
    {"evolution-contact.vcf", "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", "Mia", "Berg", "Nordal", "mia@nordal.example", "040-7777"},
    {"exported.vcf", "{2C5E0B1A-9D7F-4E43-8F1E-6A0C3B7D9E21}", "Luis", "Vega", "Terra", "luis@terra.example", "91-8888"},
    {"phone-17.vcf", "20261212T101500-4711@phone.example", "Aiko", "Mori", "Hikari", "aiko@hikari.example", "06-9999"},
};

// ImagePaneFixture supplies temp, window, select, addCard and presenter; this fixture adds khard,
// a vobject-capable Python, and a scripted panel service for the synchronise choice.
class AddressBookWalk : public ImagePaneFixture {
protected:
    // Each synchronise queues its answer here before the panel asks.
    ScriptedPanelService panels;
    QString book;
    QString khardConfig;
    // The Python interpreter that can import vobject, used at the end to parse every file.
    QString python;

    void SetUp() override
    {
        ImagePaneFixture::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("khard")).isEmpty()) << "khard is missing: run scripts/install-deps";
        // vobject comes with the system's Python (python3-vobject).
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
            if (!candidate.isEmpty() && QProcess::execute(candidate, {QStringLiteral("-c"), QStringLiteral("import vobject")}) == 0) {
                python = candidate;
                break;
            }
        }
        ASSERT_FALSE(python.isEmpty()) << "python3-vobject is missing: run scripts/install-deps";
        book = temp.filePath(QStringLiteral("book"));
        // The address book folder is set in the preferences before any synchronisation reads it.
        PreferenceDomain::standard().setValue(QString::fromLatin1(kPrefAddressBookFolder), book);
        khardConfig = temp.filePath(QStringLiteral("khard.conf"));
        QFile config(khardConfig);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // khard's editor is a script that changes the contact's form as the user would.
        const QString editor = temp.filePath(QStringLiteral("edit.sh"));
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // khard calls the editor with the contact's YAML form as $1; sed applies whatever script
        // KHARD_EDIT holds to that form in place.
        script.write("#!/bin/sh\nexec sed -i \"$KHARD_EDIT\" \"$1\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // One address book named pelmora at the book folder; merge_editor is /bin/false, so a
        // merge fails at once instead of waiting; new contacts are written as vCard 3.0.
        config.write("[addressbooks]\n[[pelmora]]\npath = " + book.toUtf8() + "\n\n[general]\ndefault_action = list\neditor = "
                     + editor.toUtf8() + "\nmerge_editor = /bin/false\n\n[vcard]\npreferred_version = 3.0\n");
    }

    // Runs a program with HOME, config and cache inside temp and a UTF-8 C locale, passes edit to
    // the editor script through KHARD_EDIT, and returns its standard output. A non-zero exit is
    // recorded as a failure along with stderr, but the test carries on.
    QString run(const QString& program, const QStringList& args, const QByteArray& edit = QByteArray())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), temp.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), temp.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("KHARD_EDIT"), QString::fromUtf8(edit));
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForStarted(60000));
        // Closing stdin gives a program that reads it end-of-file instead of waiting.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << args.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // khard finds UIDs by a part of them ("C2" is in "…-9c26-…"): the family name narrows it to one.
    void khardEdit(const QString& uid, const char* family, const QByteArray& sedScript)
    {
        // The sed script works on khard's YAML form, so its patterns must match the form's own
        // lines, such as "First name: Bea".
        run(QStringLiteral("khard"),
            {QStringLiteral("-c"), khardConfig, QStringLiteral("edit"), QStringLiteral("uid:") + uid, QLatin1String(family)}, sedScript);
    }

    void trigger(const char* action)
    {
        QMenu* menu = window->exportMenu();
        ASSERT_TRUE(menu);
        // Emitting aboutToShow lets the menu update its items' enabled state before one is looked
        // up by object name.
        emit menu->aboutToShow();
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_TRUE(item && item->isEnabled()) << action;
        item->trigger();
        // Lets the work the action queued run before the test goes on.
        QApplication::processEvents();
    }
    void synchronise(int row)
    {
        // The answer is queued first because the panel asks while the action runs.
        panels.queueChoiceAnswer(row);
        trigger("connectAddressBook");
    }
    // Types over a field of the detail editor and ends the edit with Return.
    void retype(const char* outlet, const QString& text)
    {
        auto* field = window->window()->findChild<PLTextField*>(QString::fromLatin1(outlet));
        ASSERT_TRUE(field) << outlet;
        field->setFocus();
        // Selecting all makes the typed text replace the field's value; Return ends the edit so it
        // is saved.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    ManagedObjectList storedCards() const
    {
        // A new context on the store file sees only what the window has saved; the cards are
        // fetched ordered by cardID.
        const auto reader = ManagedObjectContext::open(CardStore::currentModel(), storeFile());
        return reader->executeFetchRequest({QString::fromLatin1(CardStore::kEntityCard), {}, {{QStringLiteral("cardID"), true}}});
    }
    // The stored cards by family name.
    QMap<QString, QVariantMap> cardsByFamily() const
    {
        // Every family name in the data is distinct, so each card gets its own entry; with a
        // duplicate, the card fetched later would replace the earlier one.
        QMap<QString, QVariantMap> cards;
        for (const ManagedObjectPtr& card : storedCards())
            cards.insert(card->stringValue(QStringLiteral("family_Name")), card->dictionary());
        return cards;
    }
};

TEST_F(AddressBookWalk, EditsOnEitherSideKeepTenCardsAndTenFilesThatOtherProgramsRead)
{
    for (const Person& p : kPeople) {
        addCard(QLatin1String(p.cardID),
                {{QStringLiteral("first_Name"), QLatin1String(p.first)},
                 {QStringLiteral("family_Name"), QLatin1String(p.family)},
                 {QStringLiteral("full_Name"), QStringLiteral("%1 %2").arg(QLatin1String(p.first), QLatin1String(p.family))},
                 {QStringLiteral("company"), QLatin1String(p.company)},
                 {QStringLiteral("e_Mail"), QLatin1String(p.mail)},
                 {QStringLiteral("telephone_Number"), QLatin1String(p.phone)}});
    }
    ASSERT_TRUE(QDir().mkpath(book));
    for (const Contact& c : kContacts) {
        QFile f(book + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // vCard 3.0 with CRLF line ends; N lists the family name (%3) before the given name (%2).
        f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2 %3\r\nN:%3;%2;;;\r\nORG:%4\r\n"
                               "EMAIL;TYPE=INTERNET,WORK:%5\r\nTEL;TYPE=WORK,VOICE:%6\r\nEND:VCARD\r\n")
                    .arg(QLatin1String(c.uid), QLatin1String(c.first), QLatin1String(c.family), QLatin1String(c.company),
                         QLatin1String(c.mail), QLatin1String(c.phone))
                    .toUtf8());
    }
    const QString danaForm = temp.filePath(QStringLiteral("dana.yaml"));
    {
        QFile f(danaForm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("First name : Dana\nLast name : Cruz\nOrganisation : Quill\nPhone :\n    work : 03-1010\n"
                "Email :\n    work : dana@quill.example\n");
    }
    // khard makes C7's contact from the YAML form, in the pelmora address book, under a UID it
    // chooses itself.
    run(QStringLiteral("khard"),
        {QStringLiteral("-c"), khardConfig, QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("pelmora"), QStringLiteral("-i"),
         danaForm});
    QStringList khardFiles = QDir(book).entryList({QStringLiteral("*.vcf")}, QDir::Files);
    for (const Contact& c : kContacts)
        khardFiles.removeOne(QLatin1String(c.file));
    ASSERT_EQ(khardFiles.size(), 1);
    // chopped(4) drops ".vcf".
    const QString danaUid = khardFiles.first().chopped(4); // khard names the file after the UID

    // Card wins. Ten files: three from other programs, khard's one paired with C7, and six written
    // for C1 to C6. Ten cards: seven made here and three made from the other programs' contacts.
    synchronise(kCardWinsRow);
    const QStringList allFiles = QDir(book).entryList({QStringLiteral("*.vcf")}, QDir::Files);
    ASSERT_EQ(allFiles.size(), 10) << allFiles.join(u' ').toStdString();
    ASSERT_EQ(storedCards().size(), 10);

    // In khard: an e-mail, a company, a given name (with the whole name) and a work number; the
    // others' e-mails.
    khardEdit(QStringLiteral("C1"), "Lee", "s/ann@acme.example/ann@west.example/");
    khardEdit(QStringLiteral("C2"), "Sato", "s/- Orvane/- Orvane Tokyo/");
    khardEdit(QStringLiteral("C3"), "Novak",
              "s/^First name: Bea/First name: Beata/;s/^Formatted name: Bea Novak/Formatted name: Beata Novak/");
    khardEdit(QStringLiteral("C4"), "Said", "s/020-4444/020-4545/");
    for (const Contact& c : kContacts)
        khardEdit(QLatin1String(c.uid), c.family, "s/" + QByteArray(c.mail) + "/" + QByteArray(c.mail).replace('@', "@west-") + "/");
    khardEdit(danaUid, "Cruz", "s/dana@quill.example/dana@west.example/");
    synchronise(kBookWinsRow);
    QMap<QString, QVariantMap> cards = cardsByFamily();
    ASSERT_EQ(storedCards().size(), 10);
    // Same names as before: the synchronisation rewrote files in place and made or renamed none.
    ASSERT_EQ(QDir(book).entryList({QStringLiteral("*.vcf")}, QDir::Files), allFiles);
    EXPECT_EQ(cards["Lee"]["e_Mail"].toString(), QStringLiteral("ann@west.example"));
    EXPECT_EQ(cards["Sato"]["company"].toString(), QStringLiteral("Orvane Tokyo"));
    EXPECT_EQ(cards["Novak"]["first_Name"].toString(), QStringLiteral("Beata"));
    EXPECT_EQ(cards["Novak"]["full_Name"].toString(), QStringLiteral("Beata Novak"));
    EXPECT_EQ(cards["Said"]["telephone_Number"].toString(), QStringLiteral("020-4545"));
    for (const Contact& c : kContacts)
        EXPECT_EQ(cards[c.family]["e_Mail"].toString(), QString::fromLatin1(c.mail).replace(u'@', QLatin1String("@west-")));
    EXPECT_EQ(cards["Cruz"]["e_Mail"].toString(), QStringLiteral("dana@west.example"));
    // C7 keeps its ID although its contact carries khard's UID.
    EXPECT_EQ(cards["Cruz"]["cardID"].toString(), QStringLiteral("C7"));

    // The same four in the detail editor.
    window->window()->activateWindow();
    select({QStringLiteral("C1")});
    retype("_mailText", QStringLiteral("ann@east.example"));
    select({QStringLiteral("C2")});
    retype("_companyNameText", QStringLiteral("Orvane Osaka"));
    select({QStringLiteral("C3")});
    // Typed into the whole-name field; the final check expects the given name "Bettina", so the
    // parts follow the whole name.
    retype("_nameText", QStringLiteral("Bettina Novak"));
    select({QStringLiteral("C4")});
    retype("_telText", QStringLiteral("020-4646"));
    // The contacts of other programs: a company, a number, an e-mail, a given name.
    select({cards["Berg"]["cardID"].toString()});
    retype("_companyNameText", QStringLiteral("Nordal Oslo"));
    select({cards["Vega"]["cardID"].toString()});
    retype("_telText", QStringLiteral("91-8080"));
    select({cards["Mori"]["cardID"].toString()});
    retype("_mailText", QStringLiteral("aiko@east.example"));
    select({QStringLiteral("C7")});
    retype("_nameText", QStringLiteral("Daniela Cruz"));
    synchronise(kCardWinsRow);
    ASSERT_EQ(storedCards().size(), 10);
    ASSERT_EQ(QDir(book).entryList({QStringLiteral("*.vcf")}, QDir::Files), allFiles);

    // Added to the Address Book twice, all ten, after a title on each.
    QStringList all;
    for (const ManagedObjectPtr& card : storedCards())
        all.append(card->stringValue(QStringLiteral("cardID")));
    select({cards["Berg"]["cardID"].toString()});
    // Titles are set on only two cards, one from khard and one from another program, and khard's
    // show finds them at the end.
    retype("_jobTitleText", QStringLiteral("Buyer"));
    select({QStringLiteral("C7")});
    retype("_jobTitleText", QStringLiteral("Buyer"));
    select(all);
    // Adding twice must update the same ten files, not add second ones.
    trigger("connectAddOnly");
    trigger("connectAddOnly");

    const ManagedObjectList stored = storedCards();
    ASSERT_EQ(stored.size(), 10);
    const QStringList files = QDir(book).entryList({QStringLiteral("*.vcf")}, QDir::Files);
    ASSERT_EQ(files, allFiles);
    for (const Contact& c : kContacts) {
        QFile f(book + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Searching from "\nUID:" matches the UID only at the start of a line.
        EXPECT_TRUE(f.readAll().contains(QByteArray("\nUID:") + c.uid + "\r\n")) << c.file;
    }
    const auto people = AddressBook::open(book);
    // An empty skip list means the folder's reader parsed every file.
    ASSERT_TRUE(people->skippedFiles().isEmpty()) << people->skippedFiles().join(u'|').toStdString();
    ASSERT_EQ(people->people().size(), 10u);
    // Expected first name, company, e-mail and phone for eight cards; C5 and C6 are only compared
    // with their own cards. The list mixes both sides: for the first other-program contact, the
    // company comes from the editor and the e-mail from khard, since the card-wins sync kept both.
    const QMap<QString, QStringList> last = {
        {QStringLiteral("Lee"),
         {QStringLiteral("Ann"), QStringLiteral("Acme"), QStringLiteral("ann@east.example"), QStringLiteral("03-1111")}},
        {QStringLiteral("Sato"),
         {QStringLiteral("Ken"), QStringLiteral("Orvane Osaka"), QStringLiteral("ken@orvane.example"), QStringLiteral("03-2222")}},
        {QStringLiteral("Novak"),
         {QStringLiteral("Bettina"), QStringLiteral("Vandel"), QStringLiteral("bea@vandel.example"), QStringLiteral("030-3333")}},
        {QStringLiteral("Said"),
         {QStringLiteral("Omar"), QStringLiteral("Kestrel"), QStringLiteral("omar@kestrel.example"), QStringLiteral("020-4646")}},
        {QStringLiteral("Berg"),
         {QStringLiteral("Mia"), QStringLiteral("Nordal Oslo"), QStringLiteral("mia@west-nordal.example"), QStringLiteral("040-7777")}},
        {QStringLiteral("Vega"),
         {QStringLiteral("Luis"), QStringLiteral("Terra"), QStringLiteral("luis@west-terra.example"), QStringLiteral("91-8080")}},
        {QStringLiteral("Mori"),
         {QStringLiteral("Aiko"), QStringLiteral("Hikari"), QStringLiteral("aiko@east.example"), QStringLiteral("06-9999")}},
        {QStringLiteral("Cruz"),
         {QStringLiteral("Daniela"), QStringLiteral("Quill"), QStringLiteral("dana@west.example"), QStringLiteral("03-1010")}},
    };
    for (const auto& person : people->people()) {
        const QString family = person->valueForProperty(kABLastNameProperty);
        // Family names are unique, so each contact finds exactly one card.
        const auto card = std::find_if(stored.begin(), stored.end(),
                                       [&](const ManagedObjectPtr& c) { return c->stringValue(QStringLiteral("family_Name")) == family; });
        ASSERT_NE(card, stored.end()) << family.toStdString();
        const QString id = (*card)->stringValue(QStringLiteral("cardID"));
        const QStringList values = {person->valueForProperty(kABFirstNameProperty), person->valueForProperty(kABOrganizationProperty),
                                    person->multiValueForProperty(kABEmailProperty).valueAtIndex(0),
                                    person->multiValueForProperty(kABPhoneProperty).valueAtIndex(0)};
        const QStringList cardValues = {(*card)->stringValue(QStringLiteral("first_Name")), (*card)->stringValue(QStringLiteral("company")),
                                        (*card)->stringValue(QStringLiteral("e_Mail")),
                                        (*card)->stringValue(QStringLiteral("telephone_Number"))};
        EXPECT_EQ(values, cardValues) << id.toStdString();
        if (last.contains(family)) {
            EXPECT_EQ(values, last[family]) << family.toStdString();
        }
        // A single e-mail and a single phone per contact show that neither synchronisation nor
        // adding left an old value next to the new one.
        EXPECT_EQ(person->multiValueForProperty(kABEmailProperty).count(), 1) << id.toStdString();
        EXPECT_EQ(person->multiValueForProperty(kABPhoneProperty).count(), 1) << id.toStdString();
    }

    const QString titles = run(QStringLiteral("khard"), {QStringLiteral("-c"), khardConfig, QStringLiteral("show"), QStringLiteral("Cruz")})
        + run(QStringLiteral("khard"), {QStringLiteral("-c"), khardConfig, QStringLiteral("show"), QStringLiteral("Berg")});
    // Two matches: one per titled contact, each shown by its own khard search.
    EXPECT_EQ(titles.count(QStringLiteral("Title: Buyer")), 2) << titles.toStdString();

    // Other programs read every file: khard lists the ten, vobject parses each.
    const QString list =
        run(QStringLiteral("khard"), {QStringLiteral("-c"), khardConfig, QStringLiteral("list"), QStringLiteral("--parsable")});
    // --parsable prints one tab-separated line per contact, so ten lines mean khard read all ten
    // files.
    EXPECT_EQ(list.split(u'\n', Qt::SkipEmptyParts).size(), 10) << list.toStdString();
    // The whole name typed in the editor reached the contact's file.
    EXPECT_TRUE(list.contains(QStringLiteral("\tBettina Novak\t"))) << list.toStdString();
    QStringList paths;
    for (const QString& file : files)
        paths.append(book + QLatin1Char('/') + file);
    // The script takes the paths as arguments; readOne raises on a file it cannot parse and .fn
    // raises when FN is missing, and either gives a non-zero exit that run records as a failure.
    run(python,
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("import sys, vobject\nfor path in sys.argv[1:]:\n"
                                   "    with open(path, encoding='utf-8') as f: vobject.readOne(f.read()).fn.value\n")}
            + paths);
    // The presenter gathered every message the window showed during the walk; none may have
    // appeared.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

} // namespace
