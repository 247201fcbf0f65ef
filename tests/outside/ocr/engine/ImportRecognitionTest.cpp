// Cards imported as a scanner hands them over, recognised by the real Quillant child.
#include "app/core/OpenDatabase.h"
#include "app/core/PLAppController.h"
#include "app/images/CardPdfDecoding.h"
#include "app/images/OcrApplicationLink.h"
#include "app/images/SeparationLibrary.h"
#include "app/ui/PLApplicationServices.h"
#include "app/ui/PLMainWindowController.h"
#include "platform/foundation/PlistFile.h"
#include "platform/foundation/PreferenceDomain.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"
#include "tests/app/core/TestBundle.h"
#include "tests/support/appkit/ScriptedMessagePresenter.h"
#include "tests/support/cards/SyntheticCard.h"
#include "tests/support/pdf/TestPdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Strips everything but ASCII digits, so "+1 (217) 555-0134" compares as "12175550134" whatever
// spacing or punctuation the recogniser keeps.
QString digitsOf(const QString& text) { return QString(text).remove(QRegularExpression(QStringLiteral("[^0-9]"))); }

// Each test gets its own temporary folder for preferences and databases. SetUp points the
// separation library and OCR link at the staged build, startWindow builds the controllers, and
// TearDown takes them down and quits the OCR child.
class ImportRecognition : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // Built with the application's real message texts, so the presenter's texts can be matched
    // against the wording users see.
    TestBundle bundle{{}, messageTexts()};
    ScriptedMessagePresenter presenter;
    QString database;
    OpenDatabase openDatabase;
    std::unique_ptr<PLMainWindowController> window;
    std::unique_ptr<PLAppController> app;

    // The application's own message texts.
    static PlistValue::Dictionary messageTexts()
    {
        PlistValue strings;
        readPlistFile(qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/resources/Pelmora/en/Localizable.plist"), strings);
        // A missing or malformed plist yields an empty dictionary rather than failing here.
        return strings.isDictionary() ? strings.toDictionary() : PlistValue::Dictionary{};
    }

    void SetUp() override
    {
        // Preferences live inside the temporary folder, so the "recognize language" value set by
        // one test does not reach another run.
        PreferenceDomain::setStandardDomain(QStringLiteral("test.import.ocr"), temp.filePath(QStringLiteral("prefs")));
        const QString stage = QString::fromLocal8Bit(qgetenv("PELMORA_STAGE_DIR"));
        SeparationLibrary::setApplicationFolder(stage);
        setOcrApplicationFolder(stage);
        setOcrConnector(nullptr);
        // All three limits are 300,000 ms, five minutes each.
        setOcrTimeouts(300000, 300000, 300000); // the OCR program under load: only a guard against a hang
        useDatabase(QStringLiteral("Cards"));
    }
    void useDatabase(const QString& name)
    {
        // The database is a folder "<name>.cxdb" with an Images subfolder, where card files are
        // later looked up by their face_Image_File name.
        database = temp.filePath(name + QStringLiteral(".cxdb"));
        QDir().mkpath(database + QStringLiteral("/Images"));
        openDatabase.choose(database);
    }
    void TearDown() override
    {
        // The app controller was constructed with the window's pointer, so it is destroyed first.
        app.reset();
        window.reset();
        // Quitting the child makes the next test start a fresh one, which reads the environment as
        // it then stands.
        QuitOCRApplication();
    }
    void startWindow()
    {
        // Order matters: the app controller needs the window, the window then gets the controller,
        // and only then is the database opened.
        window = std::make_unique<PLMainWindowController>(openDatabase);
        app = std::make_unique<PLAppController>(window.get(), openDatabase, makeApplicationServices(), Bundle::main());
        window->setAppController(app.get());
        window->initDB();
        ASSERT_NE(window->managedObjectContext(), nullptr);
    }
    // A scanner's card file of `image` (1,075 x 650 pixels at 300 dpi on 258 x 156 points).
    QString writeCard(const QString& name, const QImage& image, double widthPt = 258, double heightPt = 156)
    {
        testpdf::Document document = testpdf::scannerDocument(0);
        // 258 points at 72 per inch is 3.583 inches, and 1,075 pixels over that gives 300 dpi.
        // Swapping the width and height to 156 x 258 holds a card drawn on its side.
        document.pages.push_back(testpdf::fullPage(testpdf::jpegImage(image.convertToFormat(QImage::Format_RGB888)), widthPt, heightPt));
        const QString path = temp.filePath(name);
        EXPECT_TRUE(testpdf::writePdf(path, document));
        return path;
    }
    ManagedObjectList importedCards() const
    {
        // Fetches every Card entity with no predicate or sort, so callers must not rely on order.
        return window->managedObjectContext()->executeFetchRequest({QString::fromLatin1(CardStore::kEntityCard), {}, {}});
    }
};

TEST_F(ImportRecognition, ScannedCardsGetTheirFieldsAndComeOutUpright)
{
    startWindow();
    // The second card lies turned by a quarter clockwise.
    const QStringList paths{writeCard(QStringLiteral("upright.pdf"), englishCard(0)),
                            writeCard(QStringLiteral("turned.pdf"), turnedClockwise(englishCard(6)), 156, 258)};
    QStringList imported;
    // Status 0 means success, and `imported` lists the paths taken in, in the order given.
    EXPECT_EQ(window->scanData(paths, kInputTypeScanner, &imported), 0);
    EXPECT_EQ(imported, paths);

    const ManagedObjectList cards = importedCards();
    ASSERT_EQ(cards.size(), 2);
    // Cards are matched by e-mail, since the fetch gives no order.
    const struct {
        QString email, phone, family;
    } expected[] = {{QStringLiteral("anna.lopez@acme-widgets.com"), QStringLiteral("12175550134"), QStringLiteral("Lopez")},
                    {QStringLiteral("brian.miller@acme-widgets.com"), QStringLiteral("12175550140"), QStringLiteral("Miller")}};
    for (const auto& e : expected) {
        const auto it = std::find_if(cards.begin(), cards.end(), [&](const ManagedObjectPtr& c) {
            return c->stringValue(QStringLiteral("e_Mail")) == e.email;
        });
        ASSERT_NE(it, cards.end()) << e.email.toStdString();
        const ManagedObject& card = **it;
        EXPECT_EQ(digitsOf(card.stringValue(QStringLiteral("telephone_Number"))), e.phone);
        EXPECT_EQ(card.stringValue(QStringLiteral("family_Name")), e.family);
        EXPECT_TRUE(card.stringValue(QStringLiteral("company")).contains(QStringLiteral("Acme")));
        EXPECT_FALSE(card.stringValue(QStringLiteral("syncID")).isEmpty()); // a card with a name
        // Both pages now show their card upright: the turned one carries a page turn of 270 degrees.
        CardBitmap front, back;
        ASSERT_EQ(AcquireCardImages(database + QStringLiteral("/Images/") + card.stringValue(QStringLiteral("face_Image_File")),
                                    QString(), &front, &back),
                  0);
        // Only the Miller card was drawn turned clockwise, so only it should carry a page turn.
        EXPECT_EQ(front.info.rotation, e.family == QStringLiteral("Miller") ? 270 : 0);
    }
    // hasChanges stays false only if the import saved the recognised fields.
    EXPECT_FALSE(window->managedObjectContext()->hasChanges()) << "the import saves the recognised fields";
}

TEST_F(ImportRecognition, WithoutTheJapaneseDataCardsAreReadAndTheMissingPackageNamed)
{
    // Tesseract's data as installed without tesseract-ocr-jpn.
    const QDir installed(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata"));
    // A tessdata folder holding only links to the English and orientation models.
    const QString tessdata = temp.filePath(QStringLiteral("tessdata"));
    QDir().mkpath(tessdata);
    for (const char* model : {"eng", "osd"})
        ASSERT_TRUE(QFile::link(installed.filePath(QString::fromLatin1(model) + ".traineddata"), tessdata + "/" + model + ".traineddata"));
    // The running child is quit before TESSDATA_PREFIX is set, so the one launched for the import
    // sees only the restricted folder.
    QuitOCRApplication();
    qputenv("TESSDATA_PREFIX", QFile::encodeName(tessdata));

    const QStringList paths{writeCard(QStringLiteral("english.pdf"), englishCard(0)),
                            writeCard(QStringLiteral("japanese.pdf"), japaneseCard())};
    const struct {
        const char* name;
        int languageBit; // the preference "recognize language"
    } cases[] = {{"Automatic", 0x800}, {"Japanese", 0x1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceDomain::standard().setValue(QStringLiteral("recognize language"), c.languageBit);
        // A fresh database per case keeps importedCards to this case's two cards.
        useDatabase(QString::fromLatin1(c.name));
        startWindow();
        presenter.clear();
        EXPECT_EQ(window->scanData(paths, kInputTypeScanner, nullptr), 95);
        // Exactly one message is shown for the whole import, not one per card.
        ASSERT_EQ(presenter.texts().size(), 1);
        EXPECT_TRUE(presenter.texts()[0].contains(QStringLiteral("the package tesseract-ocr-jpn"))) << presenter.texts()[0].toStdString();
        QStringList mails;
        for (const ManagedObjectPtr& card : importedCards())
            mails.append(card->stringValue(QStringLiteral("e_Mail")));
        mails.sort();
        // Both cards are read as far as English goes.
        EXPECT_EQ(mails, (QStringList{QStringLiteral("anna.lopez@acme-widgets.com"), QStringLiteral("taro.yamada@yamada-shoji.co.jp")}));
        // The controllers are released before the next case builds its own on the new database.
        app.reset();
        window.reset();
    }
    // The child started with the restricted data is quit and the variable cleared, so later tests
    // launch with the installed models.
    QuitOCRApplication();
    qunsetenv("TESSDATA_PREFIX");
}

} // namespace
