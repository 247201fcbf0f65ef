// Mail and web page commands: the URLs made from card text (a table of ordinary, blank and
// hostile values), and the toolbar items handing them to the desktop through the window.
#include "app/ui/logic/CardUrls.h"
#include "app/ui/logic/ToolbarItems.h"
#include "tests/app/ui/ImagePaneFixture.h"
#include "tests/support/workspace/FakeWorkspace.h"

#include <QAction>

namespace {

// Each field is split on commas, semicolons and line breaks, trimmed, stripped of words that are
// not addresses, and every address is percent-encoded and joined by commas. So "bo.kim+cards"
// becomes "%2Bcards", and "?bcc=" becomes "%3Fbcc%3D", which keeps a would-be header inside the
// address.
TEST(CardUrls, MailUrlTakesEveryAddressOfTheFieldsEachEncoded)
{
    struct Case {
        const char* what;
        QStringList fields;
        // The empty expectation matches the empty QUrl, whose encoded form is the empty string.
        const char* url; // empty: no URL
    } cases[] = {
        {"one", {"ann@example.org"}, "mailto:ann@example.org"},
        {"several, trimmed, blanks left out",
         {" ann@example.org ", "", "  ", "bo.kim+cards@mail.example.co.jp"},
         "mailto:ann@example.org,bo.kim%2Bcards@mail.example.co.jp"},
        {"an apostrophe", {"o'brien@example.com"}, "mailto:o%27brien@example.com"},
        {"an ampersand and a percent sign", {"r&d@example.com", "100%@example.com"}, "mailto:r%26d@example.com,100%25@example.com"},
        {"two addresses in one field", {"ann@example.org, bo@example.org"}, "mailto:ann@example.org,bo@example.org"},
        {"separated by semicolons and line breaks",
         {"ann@example.org;bo@example.org\ncy@example.org"},
         "mailto:ann@example.org,bo@example.org,cy@example.org"},
        {"words without an address left out", {"Mail: ann@example.org (office)"}, "mailto:ann@example.org"},
        {"none", {"", " ", "no address"}, ""},
        {"a header smuggled in stays in the address",
         {"ann@example.org?bcc=eve@evil.example"},
         "mailto:ann@example.org%3Fbcc%3Deve@evil.example"},
        {"a parameter stays in the address", {"ann@example.org&body=hi"}, "mailto:ann@example.org%26body%3Dhi"},
        {"a header line loses its name", {"ann@example.org\r\nBcc: eve@evil.example"}, "mailto:ann@example.org,eve@evil.example"},
        {"a fragment stays in the address", {"ann@example.org#x"}, "mailto:ann@example.org%23x"},
        {"letters beyond ASCII", {"ünal@exämple.de"}, "mailto:%C3%BCnal@ex%C3%A4mple.de"},
    };
    for (const Case& c : cases) {
        const QUrl url = CardUrls::mailUrl(c.fields);
        EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QString::fromUtf8(c.url)) << c.what;
        // Only a URL that was produced is checked for validity and for having no query or
        // fragment, which shows the encoding left no separator live.
        if (!url.isEmpty()) {
            EXPECT_TRUE(url.isValid()) << c.what;
            EXPECT_FALSE(url.hasQuery()) << c.what;
            EXPECT_FALSE(url.hasFragment()) << c.what;
        }
    }
}

TEST(CardUrls, WebPageUrlGetsItsSchemeAndNeedsAHost)
{
    struct Case {
        const char* address;
        const char* url; // empty: no URL
    } cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"  www.example.org/about  ", "http://www.example.org/about"},
        {"HTTPS://Example.org/Path", "https://example.org/Path"},
        {"http://example.org/a b", "http://example.org/a%20b"},
        {"例え.jp", "http://xn--r8jz45g.jp"},
        {"javascript:alert(1)", ""},
        {"", ""},
        {"http://", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(CardUrls::webPageUrl(QString::fromUtf8(c.address)).toEncoded()), QString::fromLatin1(c.url)) << c.address;
}

// Toolbar items are looked up through the window by identifier. URLs handed to the desktop are
// read back from the workspace's openedUrls.
class MailAndWebPage : public ImagePaneFixture {
protected:
    FakeWorkspace workspace;
    QAction* item(const char* identifier) { return window->toolbarItem(QString::fromLatin1(identifier)); }
};

TEST_F(MailAndWebPage, ToolbarItemsOpenTheSelectedCardsAddresses)
{
    writeScanner(QStringLiteral("a.pdf"), 1);
    writeScanner(QStringLiteral("b.pdf"), 1);
    writeScanner(QStringLiteral("c.pdf"), 1);
    addCard(QStringLiteral("A"), {{QStringLiteral("face_Image_File"), QStringLiteral("a.pdf")},
                                  {QStringLiteral("e_Mail"), QStringLiteral(" ann@example.org ")},
                                  {QStringLiteral("web_Page_Address"), QStringLiteral("www.example.org")}});
    addCard(QStringLiteral("B"),
            {{QStringLiteral("face_Image_File"), QStringLiteral("b.pdf")},
             {QStringLiteral("e_Mail"), QStringLiteral("o'brien@example.com; eve@example.org?bcc=all@example.org")}});
    addCard(QStringLiteral("C"),
            {{QStringLiteral("face_Image_File"), QStringLiteral("c.pdf")}, {QStringLiteral("e_Mail"), QStringLiteral("see the back")}});
    QAction* mail = item(ToolbarItems::kMail);
    QAction* web = item(ToolbarItems::kExplorer);

    // C's field has text but no address, so mail stays off. B has addresses but no web page, so
    // only mail is on.
    select({QStringLiteral("C")});
    EXPECT_FALSE(mail->isEnabled()) << "no address in the field";
    select({QStringLiteral("B")});
    ASSERT_TRUE(mail->isEnabled());
    EXPECT_FALSE(web->isEnabled());
    // B's field is split at the semicolon, and its "?bcc=" is encoded into the second address;
    // this is the first URL expected below.
    mail->trigger();
    // C adds nothing, so this URL holds only A's trimmed address.
    select({QStringLiteral("A"), QStringLiteral("C")});
    ASSERT_TRUE(mail->isEnabled());
    mail->trigger();
    select({QStringLiteral("A")});
    web->trigger();
    // The list follows trigger order: B's mail, then A and C's mail, then A's web page.
    EXPECT_EQ(workspace.openedUrls,
              (QList<QUrl>{QUrl::fromEncoded("mailto:o%27brien@example.com,eve@example.org%3Fbcc%3Dall@example.org"),
                           QUrl(QStringLiteral("mailto:ann@example.org")), QUrl(QStringLiteral("http://www.example.org"))}));
    EXPECT_TRUE(presenter.texts().isEmpty());

    // An address typed away after the item was enabled: the command says so.
    select({QStringLiteral("C")});
    // Forcing the item on skips the enabling check, so the command itself meets the card without
    // an address and must report E45 instead of opening anything.
    mail->setEnabled(true);
    mail->trigger();
    EXPECT_EQ(presenter.texts(), QStringList{QStringLiteral("E45")});
    // A desktop without a handler, or one whose handler finds no browser and ends with an error:
    // message 45, in the second case once the handler has ended.
    select({QStringLiteral("A")});
    // Presenter texts are collected at once, before the handler ends and after it ends. A handler
    // that is missing is reported at once, and one that ends with an error only after it ends.
    const HandlerFailures failures = workspace.tryFailingHandlers([&] { web->trigger(); }, [&] { return presenter.texts(); });
    EXPECT_EQ(failures.atOnce, QStringList{QStringLiteral("E45")});
    EXPECT_TRUE(failures.beforeEnd.isEmpty());
    EXPECT_EQ(failures.afterEnd, QStringList{QStringLiteral("E45")});
}

} // namespace
