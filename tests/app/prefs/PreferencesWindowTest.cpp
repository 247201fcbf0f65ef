// The preferences window and the upload-items sheet: each control bound to its preference key with
// the key's type, the first start, values of the wrong type, and what a second opening shows.
#include "app/core/LocalString.h"
#include "app/core/PLMessage.h"
#include "app/export/PhotoApplications.h"
#include "app/linkage/prefs/PLPreferences.h"
#include "app/linkage/prefs/PLSalesforceWndCtrl.h"
#include "app/linkage/PLSalesforceClientController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PlistFile.h"
#include "platform/foundation/PreferenceDomain.h"
#include "tests/app/prefs/PrefsEnvironment.h"
#include "tests/support/appkit/AccessibleNames.h"
#include "tests/support/appkit/ScriptedMessagePresenter.h"
#include "tests/support/workspace/FakeWorkspace.h"
#include "tests/support/workspace/SmallVolume.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture shared by every test below. Members are built in declaration order, so the temporary
// directory exists before the environment is set up on it, and it is destroyed last. Tests read
// what the code under test showed through the presenter's texts() and shown().
class PreferencesWindow : public ::testing::Test {
protected:
    QTemporaryDir temp;
    PrefsEnvironment environment{temp};
    ScriptedMessagePresenter presenter;

    // The domain the window reads and writes. Tests reload it, clear it or seed it before they
    // build a PLPreferences.
    static PreferenceDomain& prefs() { return PreferenceDomain::standard(); }
    // What a later start reads: the file as written.
    static PlistValue stored(const char* key)
    {
        // A second domain object on the same domain name and folder as the standard one. A check
        // passes only if the value reached the file, not merely the standard domain's memory.
        PreferenceDomain fresh(prefs().domain(), QFileInfo(prefs().filePath()).absolutePath());
        return fresh.value(QString::fromLatin1(key));
    }
    // Finds a child by object name. It uses EXPECT rather than ASSERT because gtest's fatal
    // assertions only work in functions returning void. A missing widget is reported by name and
    // comes back as nullptr.
    template <typename T>
    static T* find(QWidget* window, const char* name)
    {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick.
    // Emitting it by hand makes the window react as if the user chose the item. The ASSERT ends
    // only this helper, not the calling test.
    static void choose(QComboBox* combo, int data)
    {
        const int index = combo->findData(data);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

// With nothing stored, the window shows its defaults: the photo pull-down and _checkCompanyS are
// disabled, and the export format is the item with data 1.
TEST_F(PreferencesWindow, FirstStartShowsTheDefaults)
{
    PLPreferences preferences;
    preferences.showWindow();
    QWidget* w = preferences.window();
    EXPECT_TRUE(find<QCheckBox>(w, "_checkDisplay")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(w, "_checkAutoRunMergeCardFunc")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(w, "_deleteBackImageCheckBox")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(w, "_checkAutoAddressbookSynchronous")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(w, "_checkAutoiPhoneRegister")->isChecked());
    EXPECT_FALSE(find<QComboBox>(w, "_PhotosButton")->isEnabled());
    EXPECT_EQ(find<QComboBox>(w, "_exportButton")->currentData().toInt(), 1);
    EXPECT_FALSE(find<QCheckBox>(w, "_checkCompanyS")->isEnabled());
    // Collects the checked boxes on the export-items page. The list is sorted so the order
    // findChildren returns does not matter.
    QStringList on;
    for (QCheckBox* box : find<QWidget>(w, "_ExportItemView")->findChildren<QCheckBox*>())
        if (box->isChecked())
            on.append(box->objectName());
    on.sort();
    EXPECT_EQ(on, (QStringList{"_checkCompany", "_checkMail", "_checkName", "_checkTelephone"}));
}

// Each control is changed, the window is closed, and then the file is checked key by key and read
// back by a fresh window.
TEST_F(PreferencesWindow, EveryControlStoresItsKeyWithItsTypeAndSurvivesARestart)
{
    // Captures the userInfo of the closed notification. Closing reports the chosen recognition and
    // export items by their pull-down data (5 and 2), not by their stored values.
    QVariantMap userInfo;
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kPreferencesClosedNotification),
                                                    [&](const Notification& n) { userInfo = n.userInfo; });
    {
        PLPreferences preferences;
        preferences.showWindow();
        QWidget* w = preferences.window();
        find<QCheckBox>(w, "_checkAutoAddressbookSynchronous")->setChecked(true);
        find<QCheckBox>(w, "_checkAutoiPhoneRegister")->click();
        choose(find<QComboBox>(w, "_PhotosButton"), 2);
        find<QCheckBox>(w, "_deleteBackImageCheckBox")->setChecked(false);
        choose(find<QComboBox>(w, "_connectButton"), 3);
        choose(find<QComboBox>(w, "_recognizeButton"), 5);
        choose(find<QComboBox>(w, "_exportButton"), 2);
        find<QCheckBox>(w, "_checkCompanyS")->setChecked(true);
        find<QCheckBox>(w, "_checkDate")->setChecked(true);
        find<QCheckBox>(w, "_checkMail")->setChecked(false);
        find<QCheckBox>(w, "_checkName")->setChecked(false);   // cannot be switched off
        preferences.closePreferencesWindow();
    }
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(userInfo.value(QString::fromLatin1(kPreferencesRecognizeStateKey)).toInt(), 5);
    EXPECT_EQ(userInfo.value(QString::fromLatin1(kPreferencesExportStateKey)).toInt(), 2);

    // Worked values: language item 5 is stored as 1 << 5 = 32. Export item 2 is stored as 4. The
    // export-items mask works out to 4613 - 4096 + 8 + 32768 = 33293.
    struct Case {
        const char* key;
        PlistValue value;
    } const cases[] = {
        {"General display items", PlistValue(true)},
        {"Auto addressbook synchronous items", PlistValue(true)},
        {"Auto iphone register items", PlistValue(true)},
        {"conncet to Photos state", PlistValue(2)},
        {"Auto run merge card function items", PlistValue(true)},
        {"Delete back image after merging operation items", PlistValue(false)},
        {"Export items", PlistValue(4613 - 0x1000 + 0x8 + 0x8000)},
        {"recognize language", PlistValue(1 << 5)},
        {"export mode", PlistValue(4)},
        {"conncet to addressBook state", PlistValue(3)},
    };
    // The type is compared separately so that a key written as a string or with another type fails
    // even where the values would otherwise match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(stored(c.key), c.value);
        EXPECT_EQ(stored(c.key).type(), c.value.type());
    }

    // The next start shows what was stored.
    prefs().reload();
    // No showWindow is needed here: window() alone builds the controls from the reloaded domain.
    PLPreferences again;
    QWidget* w = again.window();
    EXPECT_TRUE(find<QCheckBox>(w, "_checkAutoAddressbookSynchronous")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(w, "_checkAutoiPhoneRegister")->isChecked());
    EXPECT_EQ(find<QComboBox>(w, "_PhotosButton")->currentData().toInt(), 2);
    EXPECT_FALSE(find<QCheckBox>(w, "_deleteBackImageCheckBox")->isChecked());
    EXPECT_EQ(find<QComboBox>(w, "_connectButton")->currentData().toInt(), 3);
    EXPECT_EQ(find<QComboBox>(w, "_recognizeButton")->currentData().toInt(), 5);
    EXPECT_EQ(find<QComboBox>(w, "_exportButton")->currentData().toInt(), 2);
    EXPECT_TRUE(find<QCheckBox>(w, "_checkDate")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(w, "_checkMail")->isChecked());
}

// Each case seeds raw values and checks what the window makes of them. A language value with
// several bits set picks one tag: 0x801 (bits 0 and 11) gives 11, and 0x3 (bits 0 and 1) gives 0.
// A stored export mode of 16 shows item 4, and 1 shows item 0. Strings in place of numbers or
// booleans, and the conflict rule 7, fall back to the defaults.
TEST_F(PreferencesWindow, StoredValuesAreReadByTheirRules)
{
    struct Case {
        const char* name;
        PlistValue::Dictionary stored;
        int language;   // absent or unusable: the resources' language, English here
        int format;
        int connect;
        bool merge;
    } const cases[] = {
        {"two language bits: Auto is tested first", {{"recognize language", PlistValue(0x801)}}, 11, 1, 1, true},
        {"Japanese before English", {{"recognize language", PlistValue(0x3)}}, 0, 1, 1, true},
        {"the photo application as export format is kept", {{"export mode", PlistValue(1)}}, 1, 0, 1, true},
        {"ContactXML", {{"export mode", PlistValue(16)}}, 1, 4, 1, true},
        {"values of the wrong type",
         {{"recognize language", PlistValue("2")},
          {"export mode", PlistValue("4")},
          {"conncet to addressBook state", PlistValue("3")},
          {"Auto run merge card function items", PlistValue("NO")}},
         1, 1, 1, true},
        {"an unknown conflict rule", {{"conncet to addressBook state", PlistValue(7)}}, 1, 1, 1, true},
        {"merge off is kept", {{"Auto run merge card function items", PlistValue(false)}}, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reload, then delete every key, so each case starts from an empty domain and no value
        // carries over from the previous case.
        prefs().reload();
        for (const QString& key : prefs().dictionary().keys())
            prefs().remove(key);
        // Seeded in every case. With this key stored, the photo pull-down does not ask the
        // desktop, as it does when the key is absent.
        prefs().setValue(QStringLiteral("check Photos install info"), 3);
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            prefs().setValue(it.key(), it.value());
        PLPreferences preferences;
        QWidget* w = preferences.window();
        EXPECT_EQ(find<QComboBox>(w, "_recognizeButton")->currentData().toInt(), c.language);
        EXPECT_EQ(find<QComboBox>(w, "_exportButton")->currentData().toInt(), c.format);
        EXPECT_EQ(find<QComboBox>(w, "_connectButton")->currentData().toInt(), c.connect);
        EXPECT_EQ(find<QCheckBox>(w, "_checkAutoRunMergeCardFunc")->isChecked(), c.merge);
    }
}

// With this key at 0, the photo-register box is disabled. Turning display off disables the merge
// box. On close, all four related keys are stored off or 0.
TEST_F(PreferencesWindow, DisplayOffStoresMergeOffAndNoPhotoApplicationStoresNone)
{
    prefs().setValue(QStringLiteral("check Photos install info"), 0);
    {
        PLPreferences preferences;
        preferences.showWindow();
        QWidget* w = preferences.window();
        EXPECT_FALSE(find<QCheckBox>(w, "_checkAutoiPhoneRegister")->isEnabled());
        find<QCheckBox>(w, "_checkDisplay")->click();
        EXPECT_FALSE(find<QCheckBox>(w, "_checkAutoRunMergeCardFunc")->isEnabled());
        preferences.closePreferencesWindow();
    }
    EXPECT_EQ(stored("General display items"), PlistValue(false));
    EXPECT_EQ(stored("Auto run merge card function items"), PlistValue(false));
    EXPECT_EQ(stored("Auto iphone register items"), PlistValue(false));
    EXPECT_EQ(stored("conncet to Photos state"), PlistValue(0));
}

// With only type 2's entry installed, the pull-down keeps item 1 and hides item 2. With only type
// 1's entry, it is the reverse.
TEST_F(PreferencesWindow, ThePhotoPullDownOffersTheInstalledApplicationWhenNothingIsStored)
{
    // The window has not yet stored what is installed: the pull-down asks the desktop itself.
    struct Case {
        const char* name;
        int installedType; // the photo application type whose desktop entry exists
        int offered;       // the pull-down's item left, by its data
        int hidden;
    };
    const Case cases[] = {{"type 2 only", 2, 1, 2}, {"type 1 only", 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed at the start of each case so the pull-down must consult the fake desktop built
        // just after it.
        prefs().remove(QStringLiteral("check Photos install info"));
        // A new fake desktop per case, so each case sees only the one application inserted.
        FakeWorkspace workspace;
        workspace.applications.insert(photoApplicationIdentifier(c.installedType), ApplicationInfo{QStringLiteral("/usr/bin/true"), QString()});
        PLPreferences preferences;
        auto* photos = find<QComboBox>(preferences.window(), "_PhotosButton");
        auto* rows = qobject_cast<QListView*>(photos->view());
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(photos->currentData().toInt(), c.offered);
        EXPECT_FALSE(rows->isRowHidden(photos->findData(c.offered)));
        EXPECT_TRUE(rows->isRowHidden(photos->findData(c.hidden)));
    }
}

// The sheet's mask comes from the preference unless the administrator file holds a usable number.
// In that case the administrator's number wins and every control is disabled. Rejected values
// (0x10000, a string, 131072, -1) fall back to 127973. The administrator's string is ignored, so
// its preference 0x15 shows and stays editable.
TEST_F(PreferencesWindow, TheUploadItemsSheetKeepsItsMask)
{
    const QString key = QStringLiteral("SalesForce connect check box items display");
    struct Case {
        const char* name;
        std::optional<PlistValue> preference;
        std::optional<PlistValue> administrator;
        uint32_t shown;
        bool enabled;
    } const cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, 127973, true},
        {"images only lacks name and company", PlistValue(0x10000), std::nullopt, 127973, true},
        {"a string", PlistValue("5"), std::nullopt, 127973, true},
        {"bit 15 clear", PlistValue(127973 - 0x8000), std::nullopt, 127973 - 0x8000, true},
        {"the administrator's 5", PlistValue(127973), PlistValue(5), 5, false},
        {"the administrator's value too large", std::nullopt, PlistValue(131072), 127973, false},
        {"the administrator's negative value", std::nullopt, PlistValue(-1), 127973, false},
        {"the administrator's string is no value", PlistValue(0x15), PlistValue("5"), 0x15, true},
    };
    // One parent for all cases. The sheet itself is built per case so it reads the preference and
    // the administrator file anew.
    QWidget panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().remove(key);
        if (c.preference)
            prefs().setValue(key, *c.preference);
        const QString administrator = temp.filePath(QStringLiteral("app/SalesforceItem.plist"));
        // Removed each case so an administrator file from an earlier case cannot leak into this
        // one.
        QFile::remove(administrator);
        if (c.administrator)
            writePlistFile(administrator, PlistValue::Dictionary{{key, *c.administrator}});
        PLSalesforceWndCtrl sheet(&panel);
        sheet.showWindow();
        EXPECT_EQ(sheet.mask(), c.shown);
        const QList<QCheckBox*> boxes = sheet.window()->findChildren<QCheckBox*>();
        // Exactly 14 check boxes, and each must match the case's enabled state.
        ASSERT_EQ(boxes.size(), 14);
        for (QCheckBox* box : boxes)
            EXPECT_EQ(box->isEnabled(), c.enabled) << box->objectName().toStdString();
        EXPECT_EQ(find<QPushButton>(sheet.window(), "_btnSetSalesForceDefault")->isEnabled(), c.enabled);
        if (c.enabled)
            find<QCheckBox>(sheet.window(), "_cloudConnectCheckFax")->setChecked(true);
        find<QPushButton>(sheet.window(), "_btnCloseSheet")->click();
        // Checking the fax box adds 0x400 only where the sheet is editable. For example, 127973 |
        // 0x400 = 128997, 95205 | 0x400 = 96229, and 0x15 | 0x400 = 0x415.
        const uint32_t expected = c.enabled ? (c.shown | 0x400) : c.shown;
        EXPECT_EQ(stored("SalesForce connect check box items display"), PlistValue(static_cast<int64_t>(expected)));
        PlistValue copy;
        // A copy in the user's Documents preferences folder is written only when the sheet was
        // editable. With the administrator's value in force, only the preference is stored.
        const bool written = readPlistFile(temp.filePath(QStringLiteral("home/Documents/Pelmora/Preferences/SalesforceItem.plist")), copy);
        EXPECT_EQ(written, c.enabled);
        if (written) {
            EXPECT_EQ(copy.value(key), PlistValue(static_cast<int64_t>(expected)));
        }
        // Deleted so the next case's written check starts with no copy.
        QFile::remove(temp.filePath(QStringLiteral("home/Documents/Pelmora/Preferences/SalesforceItem.plist")));
    }
}

// From a stored 5, the default button followed by close stores the default mask 127973.
TEST_F(PreferencesWindow, TheUploadItemsDefaultButtonRestoresTheDefault)
{
    const QString key = QStringLiteral("SalesForce connect check box items display");
    prefs().setValue(key, 5);
    QWidget panel;
    PLSalesforceWndCtrl sheet(&panel);
    sheet.showWindow();
    find<QPushButton>(sheet.window(), "_btnSetSalesForceDefault")->click();
    find<QPushButton>(sheet.window(), "_btnCloseSheet")->click();
    EXPECT_EQ(stored("SalesForce connect check box items display"), PlistValue(127973));
}

TEST_F(PreferencesWindow, EachPageTakesItsOwnSizeUnderTheSameTopEdge)
{
    PLPreferences preferences;
    preferences.showWindow();
    QWidget* w = preferences.window();
    // An empty name matches any object name, so this finds the window's first QStackedWidget.
    auto* pages = find<QStackedWidget>(w, "");
    ASSERT_NE(pages, nullptr);
    // Each page switch must leave the window's top-left corner here while the stack takes the
    // page's own size hint.
    const QPoint topLeft = w->geometry().topLeft();
    struct Case {
        const char* item;
        const char* page;
        const char* title;
    } const cases[] = {
        {"Pelmora Preferences Toolbar App List Identifier", "_viewAppListManage", "IDS_PREFERENCES_APP_LIST_ITEM"},
        {"Pelmora Toolbar ExportItem Identifier", "_ExportItemView", "IDS_PREFERENCES_EXPORT_ITEM"},
        {"Pelmora Toolbar General Identifier", "_GeneralView", "IDS_PREFERENCES_GENERAL_ITEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* page = find<QWidget>(w, c.page);
        // Triggering the toolbar action switches the stack to its page and sets the window title
        // from that page's string.
        find<QAction>(w, c.item)->trigger();
        EXPECT_EQ(pages->currentWidget(), page);
        EXPECT_EQ(pages->size(), page->sizeHint());
        EXPECT_EQ(w->geometry().topLeft(), topLeft);
        EXPECT_EQ(w->windowTitle(), getLocalString(QString::fromLatin1(c.title)));
    }
}

TEST_F(PreferencesWindow, HelpButtonsOpenTheirPages)
{
    // The fake desktop records each URL it is asked to open. Each help button must open exactly
    // one page and show no message.
    FakeWorkspace workspace;
    PLPreferences preferences;
    preferences.showWindow();
    QWidget* w = preferences.window();
    struct Case {
        const char* button;
        const char* page;
    } const cases[] = {
        {"OnSettingGeneralHelp", "db_setting_general.html"},
        {"OnSettingFileHelp", "db_setting_file_mac.html"},
        {"onAppListViewHelpClicked", "db_setting_app.html"},
        {"onConfigCustomAppViewHelpClicked", "db_setting_add_app.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        workspace.openedUrls.clear();
        find<QPushButton>(w, c.button)->click();
        ASSERT_EQ(workspace.openedUrls.size(), 1);
        EXPECT_EQ(workspace.openedUrls.first().fileName(), QString::fromLatin1(c.page));
        EXPECT_TRUE(presenter.shown().isEmpty());
    }
    // No browser takes the page, whether none starts or the desktop's handler fails once started:
    // message 3, saying so.
    const QString notShown = QStringLiteral("The operation could not be done. The help page could not be opened: no web browser took "
                                            "it. Check that the desktop has a web browser set up.");
    // The same click is run under each failing handler. Failing at once or after the handler ends
    // gives exactly one message. The beforeEnd case gives none.
    const HandlerFailures failures = workspace.tryFailingHandlers([&] { find<QPushButton>(w, "OnSettingGeneralHelp")->click(); },
                                                                  [&] { return presenter.texts(); });
    EXPECT_EQ(failures.atOnce, QStringList{notShown});
    EXPECT_TRUE(failures.beforeEnd.isEmpty());
    EXPECT_EQ(failures.afterEnd, QStringList{notShown});
}

TEST_F(PreferencesWindow, ToolbarItemsAndLanguagesShowTheirImages)
{
    PLPreferences preferences;
    QWidget* w = preferences.window();
    for (const char* item : {"Pelmora Toolbar General Identifier", "Pelmora Toolbar ExportItem Identifier",
                             "Pelmora Preferences Toolbar App List Identifier"}) {
        EXPECT_FALSE(find<QAction>(w, item)->icon().isNull()) << item;
    }
    auto* languages = find<QComboBox>(w, "_recognizeButton");
    // Tags 0 through 11 must each be present in the language pull-down and carry an icon.
    for (int tag = 0; tag <= 11; ++tag) {
        const int index = languages->findData(tag);
        ASSERT_GE(index, 0) << tag;
        EXPECT_FALSE(languages->itemIcon(index).isNull()) << tag;
    }
    auto* formats = find<QComboBox>(w, "_exportButton");
    // Only the ContactXML item (data 4) is checked for an icon among the formats.
    EXPECT_FALSE(formats->itemIcon(formats->findData(4)).isNull()) << "ContactXML";
}

TEST_F(PreferencesWindow, EveryControlHasAName)
{
    PLPreferences preferences;
    preferences.showWindow();
    QWidget* w = preferences.window();
    for (const char* item : {"Pelmora Toolbar General Identifier", "Pelmora Toolbar ExportItem Identifier",
                             "Pelmora Preferences Toolbar App List Identifier"}) {
        SCOPED_TRACE(item);
        // Triggering the action makes that page current, so the check covers the controls of each
        // page in turn.
        find<QAction>(w, item)->trigger();
        EXPECT_EQ(controlsWithoutName(w), QStringList());
    }
    // The custom-application sheet.
    QWidget* sheet = find<QWidget>(w, "_wndAppSetting");
    // The sheet is shown only for the check and hidden again so it does not stay open while the
    // window is destroyed.
    sheet->show();
    EXPECT_EQ(controlsWithoutName(sheet), QStringList());
    sheet->hide();
}

} // namespace

// A full disk under the preferences: closing the window says the settings were not saved, and the
// file keeps the settings it held, whole.
TEST_F(PreferencesWindow, AFullDiskKeepsTheStoredSettings)
{
    SmallVolume volume(1, QFileInfo(prefs().filePath()).absolutePath());
    SKIP_WITHOUT_VOLUME(volume);
    prefs().setValue(QStringLiteral("Auto addressbook synchronous items"), false);
    // A 200000-character value makes the settings file large before the volume is filled.
    prefs().setValue(QStringLiteral("Padding"), QString(200000, QLatin1Char('p')));
    // Writes the file, so the bytes captured below are what was on disk before the disk filled.
    ASSERT_TRUE(prefs().synchronize());
    const QByteArray before = [&] {
        QFile file(prefs().filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    volume.fill(64 * 1024);
    {
        PLPreferences preferences;
        preferences.showWindow();
        find<QCheckBox>(preferences.window(), "_checkAutoAddressbookSynchronous")->setChecked(true);
        preferences.closePreferencesWindow();
    }
    // Exactly one message, naming the preferences folder.
    EXPECT_EQ(presenter.texts().join('|').toStdString(),
              (QStringLiteral("The operation could not be done. The settings could not be saved in the folder “")
               + QFileInfo(prefs().filePath()).absolutePath() + QStringLiteral("”. Check that it exists and that you may write in it."))
                  .toStdString());
    QFile file(prefs().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is byte for byte as it was before, and a fresh read still gives false for the
    // changed key.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(stored("Auto addressbook synchronous items"), PlistValue(false));
    // Only the filler and the settings file remain in the folder, so no partial or extra file is
    // left behind.
    EXPECT_EQ(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".filler"), QFileInfo(prefs().filePath()).fileName()}));
}
