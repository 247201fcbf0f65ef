// The main window's toolbar: item templates by identifier, the stored item order and display
// mode, enabling by the card list's and the image pane's state, the export and recognise bars
// from the preferences, and the card tables' layout saved when the window closes.
//
// Items that show a view of the window hold it in a container with a caption; in the label-only
// mode the view gives way to a button with the label, which switches back to icon and label, but
// for the search field, which stays with its label.
// The toolbar's context menu chooses the display mode and opens the customisation window; the
// item order and display mode are stored as soon as the user changes them.
#include "app/core/ApplicationLookup.h"
#include "app/core/BundleImage.h"
#include "app/core/Globals.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "app/export/PLExporter.h"
#include "app/export/PhotoApplications.h"
#include "app/ui/PLCardListController.h"
#include "app/ui/PLImageController.h"
#include "app/ui/PLMainWindowController.h"
#include "app/ui/PLOutlineViewController.h"
#include "app/ui/ToolbarCustomiseWindow.h"
#include "app/ui/logic/PLArrayController.h"
#include "app/ui/logic/ToolbarItems.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferenceDomain.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace ToolbarItems;

namespace {

// Preference key for a dictionary that holds the item order under kItemIdentifiersKey and the
// display mode under kDisplayModeKey. createToolbar reads it and storeToolbarConfiguration writes
// it.
constexpr const char* kToolbarConfigurationKey = "NSToolbar Configuration Pelmora Toolbar Identifier";
constexpr const char* kItemIdentifiersKey = "TB Item Identifiers";
constexpr const char* kDisplayModeKey = "TB Display Mode";
// Numeric preferences read through numberPreference; the mask functions turn them into an export
// row and a recognise state.
constexpr const char* kExportModeKey = "export mode";
constexpr const char* kRecognizeLanguageKey = "recognize language";
// Written only by saveUIConifguration, from _bIsSynchronous.
constexpr const char* kSynchronizationStateKey = "synchronization state";
// Keys into the userInfo of the notification handled by responseToPreferencesWindowClosed.
constexpr const char* kRecognizeStateKey = "Pelmora userinfo key of preferences recognize state";
constexpr const char* kExportStateKey = "Pelmora userinfo key of preferences export state";
// Dynamic property names on each view item's container, so setToolbarDisplayMode can find the
// view, caption and menu-form button without keeping other pointers.
constexpr const char* kMenuFormProperty = "menuForm";
constexpr const char* kCaptionProperty = "caption";
constexpr const char* kViewProperty = "itemView";

// With proper set, the key goes through getProperKey before lookup; otherwise the key is used as
// given.
QString localised(const char* key, bool proper = false)
{
    const QString name = QString::fromLatin1(key);
    return getLocalString(proper ? getProperKey(name) : name);
}

// Gives nullopt when the preference is absent or is not a number, e.g. a string, so the bar
// initialisers fall back to their defaults.
std::optional<qint64> numberPreference(const char* key)
{
    const PlistValue value = PreferenceDomain::standard().value(QString::fromLatin1(key));
    return value.isNumber() ? std::optional<qint64>(value.toInteger()) : std::nullopt;
}

} // namespace

// Builds every toolbar item once as a template in _toolbarItems, reads the stored order and mode,
// fills the export and recognise pop-ups, and only then calls rebuildToolbar. rebuildToolbar needs
// both the templates and the order. The bars are set up after it, since applyExportRow changes the
// export item's tooltip through _toolbarItems.
void PLMainWindowController::createToolbar()
{
    m_toolbar = new QToolBar(m_window.get());
    m_toolbar->setObjectName(QString::fromLatin1(kToolbarIdentifier));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_window->addToolBar(m_toolbar);

    // Maps the outlet names used in the item table to this window's widgets, so an item's
    // viewOutlet picks its view.
    const QMap<QString, QWidget*> views = {
        {QStringLiteral("_exportBarView"), m_ui._exportBarView},     {QStringLiteral("_searchView"), m_ui._searchView},
        {QStringLiteral("_recognizeBarView"), m_ui._recognizeBarView}, {QStringLiteral("_imageOperationBarView"), m_ui._imageOperationBarView},
        {QStringLiteral("_imageEditBarView"), m_ui._imageEditBarView}, {QStringLiteral("_dataEditBarView"), m_ui._dataEditBarView},
        {QStringLiteral("_syncPopupView"), m_ui._syncPopupView},     {QStringLiteral("_viewIphoto"), m_ui._viewIphoto},
        {QStringLiteral("_viewApp"), m_ui._viewApp},
    };
    for (const Item& item : items()) {
        const QString identifier = QString::fromLatin1(item.identifier);
        const QString label = localised(item.labelKey, item.properKeys);
        QAction* action = nullptr;
        // A view item stacks its view, a caption and a hidden button in one container;
        // setToolbarDisplayMode later decides which of the three are visible.
        if (item.viewOutlet) {
            auto* widgetAction = new QWidgetAction(m_toolbar);
            auto* container = new QWidget(m_toolbar);
            container->setObjectName(identifier);
            auto* layout = new QVBoxLayout(container);
            layout->setContentsMargins(2, 0, 2, 0);
            layout->setSpacing(0);
            QWidget* view = views.value(QString::fromLatin1(item.viewOutlet));
            auto* caption = new QLabel(label, container);
            caption->setAlignment(Qt::AlignHCenter);
            auto* menuForm = new QToolButton(container);
            menuForm->setText(label);
            menuForm->setAutoRaise(true);
            menuForm->setAccessibleName(label);
            // The menu-form button shows only in label-only mode (3), and never for the search
            // item. Clicking it runs onToolbarItemMenuItem, which goes back to mode 1.
            menuForm->hide();
            connect(menuForm, &QToolButton::clicked, this, &PLMainWindowController::onToolbarItemMenuItem);
            // Buttons inside the view take the auto-raise look and the toolbar's icon size, so
            // they match the plain action items beside them.
            for (QToolButton* button : view->findChildren<QToolButton*>()) {
                button->setAutoRaise(true);
                button->setIconSize(m_toolbar->iconSize());
            }
            layout->addWidget(view, 0, Qt::AlignHCenter);
            layout->addWidget(caption);
            layout->addWidget(menuForm);
            // The pointers are stored as QObject* and cast back to QWidget* in
            // setToolbarDisplayMode.
            container->setProperty(kViewProperty, QVariant::fromValue(static_cast<QObject*>(view)));
            container->setProperty(kCaptionProperty, QVariant::fromValue(static_cast<QObject*>(caption)));
            container->setProperty(kMenuFormProperty, QVariant::fromValue(static_cast<QObject*>(menuForm)));
            widgetAction->setDefaultWidget(container);
            action = widgetAction;
        } else {
            // A plain item gets its icon from the bundle. It reports a click as
            // toolbarItemTriggered, with the identifier captured by value.
            action = new QAction(bundleImage(QString::fromLatin1(item.image)), label, m_toolbar);
            connect(action, &QAction::triggered, this, [this, identifier] { emit toolbarItemTriggered(identifier); });
        }
        action->setObjectName(identifier);
        // Text and icon text both carry the label, so the label shows under the icon and in
        // text-only style alike.
        action->setText(label);
        action->setIconText(label);
        if (item.toolTipKey)
            action->setToolTip(localised(item.toolTipKey, item.properKeys));
        _toolbarItems.insert(identifier, action);
    }
    // The label of the menu item that shows the data-edit view.
    m_ui._displayDataEditViewMenuItem->setText(localised("IDS_SITE_BAR"));
    createToolbarMenu();

    // The stored order and display mode; a fresh user gets the defaults.
    const PlistValue stored = PreferenceDomain::standard().value(QString::fromLatin1(kToolbarConfigurationKey));
    // Only stored identifiers that are allowed, or one of the three retired ones, are kept in the
    // stored order. Unknown identifiers are dropped. rebuildToolbar shows nothing for an
    // identifier that has no template and no space or separator meaning.
    m_toolbarIdentifiers.clear();
    const QStringList allowed = allowedItemIdentifiers();
    const QStringList retired{QString::fromLatin1(kSwap), QString::fromLatin1(kSynchronization), QString::fromLatin1(kCloudConnect)};
    for (const PlistValue& id : stored.value(QString::fromLatin1(kItemIdentifiersKey)).toArray()) {
        const QString identifier = id.toString();
        if (allowed.contains(identifier) || retired.contains(identifier))
            m_toolbarIdentifiers.append(identifier);
    }
    // An empty result, whether nothing was stored or everything was filtered out, falls back to
    // the default order.
    if (m_toolbarIdentifiers.isEmpty())
        m_toolbarIdentifiers = defaultItemIdentifiers();
    // Mode 1 is icon and label, 2 is icon only and 3 is label only. A missing value is read as 1,
    // and any value outside 1..3 becomes 1; a stored 7, for example, becomes 1.
    const int mode = int(stored.value(QString::fromLatin1(kDisplayModeKey)).toInteger(1));
    m_toolbarDisplayMode = mode >= 1 && mode <= 3 ? mode : 1;

    // The export and recognise pop-ups choose a format and a language.
    QMenu* formats = m_ui._exportBarPopUpButton->menu();
    // Export format states run from 1 to 4. Choosing one applies that exact row, never the default
    // row.
    for (int state = 1; state <= 4; ++state) {
        const ExportFormat& format = exportFormat(state);
        QAction* choice = formats->addAction(bundleImage(QString::fromLatin1(format.image)), localised(format.statusTextKey));
        connect(choice, &QAction::triggered, this, [this, state] { applyExportRow(state, false); });
    }
    QMenu* languages = m_ui._recognizeBarPopUpButton->menu();
    // kRecognizeMenuOrder sets the order of the languages in the menu. Each choice passes its
    // language text key unlocalised; updateRecognizingToolBarItemToolTip localises it.
    for (int state : kRecognizeMenuOrder) {
        const Language& row = language(state);
        QAction* choice = languages->addAction(bundleImage(QString::fromLatin1(row.image)), localised(row.languageTextKey));
        connect(choice, &QAction::triggered, this, [this, state] { applyRecognizeRow(state, QString::fromLatin1(language(state).languageTextKey)); });
    }

    // The pull-downs' commands, validated as the menus' items are when they open.
    const struct {
        QToolButton* button;
        int index;
        const char* action;
        void (PLMainWindowController::*slot)();
    } commands[] = {
        {m_ui._syncPopupBtn, 1, "connectAddOnly", &PLMainWindowController::connectAddOnly},
        {m_ui._syncPopupBtn, 2, "connectAddressBook", &PLMainWindowController::connectAddressBook},
        {m_ui._IphotoPopButton, 1, "exportPhotos", &PLMainWindowController::exportPhotos},
        {m_ui._IphotoPopButton, 2, "exportiPhoto", &PLMainWindowController::exportiPhoto},
    };
    for (const auto& command : commands) {
        QAction* item = pullDownItem(command.button, command.index);
        adoptMenuItem(item, QString::fromLatin1(command.action));
        connect(item, &QAction::triggered, this, command.slot);
    }
    // Items are validated each time a menu opens, so their enabled state follows the selection at
    // that moment rather than at startup.
    for (QToolButton* button : {m_ui._syncPopupBtn, m_ui._IphotoPopButton, m_ui._popUpBtnApp}) {
        QMenu* menu = button->menu();
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenuItems(menu); });
    }

    // Order matters here. The toolbar is rebuilt before the bars are initialised, and images come
    // last, over the pop-ups' items set up above.
    rebuildToolbar();
    initailizeExportBar();
    initailizeRecognizeBar();
    addImageForToolBarItem();
}

// Sets the icons and tooltips of the buttons and pull-down items inside the view items. In each
// table row, index 0 means the button itself and a higher index means that item of its pull-down.
void PLMainWindowController::addImageForToolBarItem()
{
    struct Decoration {
        QToolButton* button;
        int index;
        const char* image;
        const char* toolTipKey;
        bool proper;
    };
    const Decoration decorations[] = {
        {m_ui._dataEditBarSegControl, 0, "TB_detail", nullptr, false},
        {m_ui._imageEditPopButton, 0, "image_sosa.png", nullptr, false},
        {m_ui._imageEditPopButton, 1, "Exchange.png", "IDS_SWAP_BAR_TOOLTIP", false},
        {m_ui._imageEditPopButton, 2, "ura_tuika.png", "IDS_IMAGEEDIT_ADD_IMAGE_TOOLTIP", false},
        {m_ui._imageEditPopButton, 3, "ura_sakujyo.png", "IDS_IMAGEEDIT_DEL_IMAGE_TOOLTIP", false},
        {m_ui._syncPopupBtn, 0, "address_renkei.png", nullptr, false},
        {m_ui._syncPopupBtn, 1, nullptr, "IDS_CONNECT_MENU_ADD_TOOLTIP", true},
        {m_ui._syncPopupBtn, 2, nullptr, "IDS_CONNECT_MENU_TOOLTIP", true},
        {m_ui._IphotoPopButton, 0, "toolbar_photo.png", nullptr, false},
    };
    for (const Decoration& d : decorations) {
        const QIcon icon = d.image ? bundleImage(QString::fromLatin1(d.image)) : QIcon();
        // Index 0 sets only the button's icon. No tooltip is read for it, even if the row had one.
        if (d.index == 0) {
            d.button->setIcon(icon);
            continue;
        }
        QAction* item = pullDownItem(d.button, d.index);
        // Rows with no image keep the item's icon and change only its tooltip.
        if (d.image)
            item->setIcon(icon);
        if (d.toolTipKey)
            item->setToolTip(localised(d.toolTipKey, d.proper));
    }
    // The image-operation segments and the search field's menu show images of their own.
    const char* segments[] = {"TB_select", "TB_move"};
    // Segments 0 and 1 get their images, and their tooltip is the segment's own text.
    for (int segment = 0; segment < 2; ++segment) {
        QAbstractButton* button = m_ui._segImageOperator->button(segment);
        button->setIcon(bundleImage(QString::fromLatin1(segments[segment])));
        button->setToolTip(button->text());
    }
    m_ui._searchMenuAction->setIcon(bundleImage(QStringLiteral("search")));
    // The photo pull-down offers the photo applications that are installed.
    const struct {
        int index;
        int installedBit;
        int appType;
        const char* toolTipKey;
    } photos[] = {{1, 2, PLExporter::kPhotoAppType2, "IDS_PHOTOS_BAR_TOOLTIP"}, {2, 1, PLExporter::kPhotoAppType1, "IDS_IPHOTO_BAR_TOOLTIP"}};
    for (const auto& photo : photos) {
        // _iPhotosInstuallInfo is a bit mask. Bit 2 shows pull-down item 1 and bit 1 shows item 2,
        // so a mask of 1 shows only item 2 and a mask of 3 shows both.
        const bool installed = _iPhotosInstuallInfo & photo.installedBit;
        // Each setting goes to both the pull-down item and m_photoMenu's action at one lower
        // index. A missing m_photoMenu, or too few actions, gives nullptr, which is skipped.
        for (QAction* item : {pullDownItem(m_ui._IphotoPopButton, photo.index), m_photoMenu ? m_photoMenu->actions().value(photo.index - 1) : nullptr}) {
            if (!item)
                continue;
            item->setVisible(installed);
            if (installed) {
                // A shown item takes the installed application's 16 by 16 icon. A hidden item
                // keeps its old icon and tooltip.
                item->setIcon(QIcon(getAppIconFrombundleID(photoApplicationIdentifier(photo.appType), QSize(16, 16))));
                item->setToolTip(localised(photo.toolTipKey));
            }
        }
    }
}

// Clears the toolbar and adds it again from m_toolbarIdentifiers. It then reapplies the display
// mode, which saves nothing because the mode is unchanged, and revalidates every item.
void PLMainWindowController::rebuildToolbar()
{
    const QList<QAction*> templates = _toolbarItems.values();
    // removeAction does not delete the action. Templates are kept for reuse, while actions the
    // toolbar made itself for separators and spaces are deleted and made again.
    for (QAction* action : m_toolbar->actions()) {
        m_toolbar->removeAction(action);
        // Spaces and separators are made again; templates stay for the next order.
        if (!templates.contains(action))
            delete action;
    }
    for (const QString& identifier : std::as_const(m_toolbarIdentifiers)) {
        if (QAction* item = _toolbarItems.value(identifier)) {
            m_toolbar->addAction(item);
        } else if (identifier == QLatin1String(kSeparator)) {
            m_toolbar->addSeparator();
        } else if (identifier == QLatin1String(kFlexibleSpace) || identifier == QLatin1String(kSpace)) {
            auto* space = new QWidget(m_toolbar);
            if (identifier == QLatin1String(kFlexibleSpace))
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            else
                space->setFixedWidth(16);
            m_toolbar->addWidget(space);
        }
    }
    setToolbarDisplayMode(m_toolbarDisplayMode);
    validateToolbarItems();
}

// Removes only the first occurrence of the identifier. An identifier not in the order is a no-op
// and causes no rebuild. The new order is not saved here.
void PLMainWindowController::removeUnsedToolBarItem(const QString& identifier)
{
    const qsizetype index = m_toolbarIdentifiers.indexOf(identifier);
    if (index < 0)
        return;
    m_toolbarIdentifiers.removeAt(index);
    rebuildToolbar();
}

QAction* PLMainWindowController::toolbarItem(const QString& identifier) const
{
    return _toolbarItems.value(identifier);
}

// Does nothing before the toolbar exists. For a view item the container gets the tooltip too,
// because the container is the widget under the pointer.
void PLMainWindowController::changeToolBarItemToolTip(const QString& toolTip, const QString& identifier)
{
    if (!m_toolbar)
        return;
    if (QAction* item = _toolbarItems.value(identifier)) {
        item->setToolTip(toolTip);
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(item))
            widgetAction->defaultWidget()->setToolTip(toolTip);
    }
}

// Mode 1 shows view and caption. Mode 2 shows only the view. Mode 3 hides view and caption and
// shows the menu-form button, except for search, which keeps view and caption. The configuration
// is saved only when the mode really changes.
void PLMainWindowController::setToolbarDisplayMode(int mode)
{
    const bool changed = m_toolbarDisplayMode != mode;
    m_toolbarDisplayMode = mode;
    m_toolbar->setToolButtonStyle(mode == 3 ? Qt::ToolButtonTextOnly : mode == 2 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    for (QAction* item : std::as_const(_toolbarItems)) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(item);
        if (!widgetAction)
            continue;
        QWidget* container = widgetAction->defaultWidget();
        // The search field is typed into in every mode; only its label follows the mode.
        const bool search = item->objectName() == QLatin1String(kSearch);
        const bool viewShown = mode != 3 || search;
        qobject_cast<QWidget*>(container->property(kViewProperty).value<QObject*>())->setVisible(viewShown);
        qobject_cast<QWidget*>(container->property(kCaptionProperty).value<QObject*>())->setVisible(mode == 1 || (mode == 3 && search));
        qobject_cast<QWidget*>(container->property(kMenuFormProperty).value<QObject*>())->setVisible(!viewShown);
    }
    if (changed)
        saveToolbarConfiguration();
}

// Builds the toolbar's context menu: three exclusive mode choices in mode order, then the
// customise command. The order matters because the menu's handler finds the current mode's choice
// at index mode minus 1.
void PLMainWindowController::createToolbarMenu()
{
    m_toolbarMenu = new QMenu(m_toolbar);
    m_toolbarMenu->setObjectName(QStringLiteral("toolbarMenu"));
    auto* modes = new QActionGroup(m_toolbarMenu);
    const char* modeKeys[] = {"IDS_TOOLBAR_MODE_ICON_AND_LABEL", "IDS_TOOLBAR_MODE_ICON_ONLY", "IDS_TOOLBAR_MODE_LABEL_ONLY"};
    for (int mode = 1; mode <= 3; ++mode) {
        QAction* choice = m_toolbarMenu->addAction(localised(modeKeys[mode - 1]));
        choice->setObjectName(QStringLiteral("toolbarDisplayMode%1").arg(mode));
        choice->setCheckable(true);
        modes->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, mode] { setToolbarDisplayMode(mode); });
    }
    m_toolbarMenu->addSeparator();
    QAction* customise = m_toolbarMenu->addAction(localised("IDS_TOOLBAR_CUSTOMIZE"));
    customise->setObjectName(QStringLiteral("runToolbarCustomizationPalette"));
    connect(customise, &QAction::triggered, this, &PLMainWindowController::runToolbarCustomizationPalette);
    // The check mark is set again each time the menu opens, since the customise window can change
    // the mode without going through these choices.
    connect(m_toolbarMenu, &QMenu::aboutToShow, this, [this, modes] { modes->actions().at(m_toolbarDisplayMode - 1)->setChecked(true); });
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolbar, &QToolBar::customContextMenuRequested, this,
            [this](const QPoint& point) { m_toolbarMenu->popup(m_toolbar->mapToGlobal(point)); });
}

// Keeps a single customise window; a second call only raises and activates the open one.
void PLMainWindowController::runToolbarCustomizationPalette()
{
    if (m_customiseWindow) {
        m_customiseWindow->raise();
        m_customiseWindow->activateWindow();
        return;
    }
    // Gives the customise window a label and icon for each identifier: fixed labels for spaces and
    // the separator, and the item's label and face image for known items. An unknown identifier
    // shows itself as its label, with no icon.
    auto look = [](const QString& identifier) {
        const struct {
            const char* identifier;
            const char* labelKey;
        } standard[] = {
            {kSpace, "IDS_TOOLBAR_SPACE"}, {kFlexibleSpace, "IDS_TOOLBAR_FLEXIBLE_SPACE"}, {kSeparator, "IDS_TOOLBAR_SEPARATOR"}};
        for (const auto& entry : standard) {
            if (identifier == QLatin1String(entry.identifier))
                return ToolbarCustomiseWindow::ItemLook{localised(entry.labelKey), QIcon()};
        }
        const Item* found = item(identifier);
        if (!found)
            return ToolbarCustomiseWindow::ItemLook{identifier, QIcon()};
        return ToolbarCustomiseWindow::ItemLook{localised(found->labelKey, found->properKeys),
                                                bundleImage(QString::fromLatin1(found->faceImage))};
    };
    // The window starts from the current order and mode and reports the user's changes through
    // configurationChanged.
    m_customiseWindow = new ToolbarCustomiseWindow(m_toolbarIdentifiers, m_toolbarDisplayMode, look, m_window.get());
    connect(m_customiseWindow, &ToolbarCustomiseWindow::configurationChanged, this, [this](const QStringList& identifiers, int mode) {
        // The mode is assigned before rebuildToolbar, so setToolbarDisplayMode sees no change and
        // does not save. The single save after it stores both order and mode at once.
        m_toolbarIdentifiers = identifiers;
        m_toolbarDisplayMode = mode;
        rebuildToolbar();
        saveToolbarConfiguration();
    });
    m_customiseWindow->show();
}

ToolbarCustomiseWindow* PLMainWindowController::toolbarCustomiseWindow() const
{
    return m_customiseWindow;
}

// Only puts the order and mode into the preference domain. Synchronising is left to the caller, so
// saveUIConifguration can write everything first and synchronise once.
void PLMainWindowController::storeToolbarConfiguration()
{
    PlistValue::Array identifiers;
    for (const QString& identifier : std::as_const(m_toolbarIdentifiers))
        identifiers.append(identifier);
    PlistValue::Dictionary configuration;
    configuration.insert(QString::fromLatin1(kItemIdentifiersKey), identifiers);
    configuration.insert(QString::fromLatin1(kDisplayModeKey), m_toolbarDisplayMode);
    PreferenceDomain::standard().setValue(QString::fromLatin1(kToolbarConfigurationKey), configuration);
}

// A failed synchronise is only logged; the user is never told.
void PLMainWindowController::saveToolbarConfiguration()
{
    // As the desktop keeps a customised toolbar: at once, without a word when it cannot.
    if (!m_toolbar)
        return;
    storeToolbarConfiguration();
    if (!PreferenceDomain::standard().synchronize())
        logLine(QStringLiteral("The toolbar's configuration could not be stored"));
}

// Restores icon and label when a menu-form button is clicked in label-only mode. In the other
// modes the button is hidden, so nothing changes.
void PLMainWindowController::onToolbarItemMenuItem()
{
    if (m_toolbarDisplayMode == 3)
        setToolbarDisplayMode(1);
}

// Takes one snapshot of the state used by ToolbarValidation, so every item in a pass is judged
// against the same values. The e-mail and web page are read only when exactly one card is
// selected. A missing folder selection counts as not the root.
ToolbarValidation::State PLMainWindowController::toolbarState() const
{
    ToolbarValidation::State state;
    state.readOnly = PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly;
    state.hasContext = m_database.isOpen();
    const ManagedObjectList selected = _acWndCard->selectedObjects();
    state.selectionCount = int(selected.size());
    if (selected.size() == 1) {
        state.singleEMail = selected.first()->stringValue(QStringLiteral("e_Mail"));
        state.singleWebPage = selected.first()->stringValue(QStringLiteral("web_Page_Address"));
    }
    state.toolBits = _imageController->getToolBarState();
    state.photosInstalled = _iPhotosInstuallInfo;
    // The count is one more than the number of actions in the application pop-up's menu.
    state.applicationMenuItems = 1 + int(m_ui._popUpBtnApp->menu()->actions().size());
    const TreeNode* folder = _outlineViewController->getSelectedItem();
    state.rootFolderSelected = folder && folder->folderType == 1;
    return state;
}

bool PLMainWindowController::validateToolbarItem(const QString& identifier) const
{
    return ToolbarValidation::validateToolbarItem(identifier, toolbarState());
}

// Enables each template by its identifier. Items 1 to 3 of the image-edit pull-down then follow
// swap sides, add back and remove back, in that order. A missing item is skipped.
void PLMainWindowController::validateToolbarItems()
{
    if (!m_toolbar)
        return;
    const ToolbarValidation::State state = toolbarState();
    for (auto it = _toolbarItems.cbegin(); it != _toolbarItems.cend(); ++it)
        it.value()->setEnabled(ToolbarValidation::validateToolbarItem(it.key(), state));
    const ToolbarValidation::ImageEditItems edit = ToolbarValidation::imageEditItems(state);
    const bool editItems[] = {edit.swapSides, edit.addBack, edit.removeBack};
    for (int i = 1; i <= 3; ++i) {
        if (QAction* item = pullDownItem(m_ui._imageEditPopButton, i))
            item->setEnabled(editItems[i - 1]);
    }
}

// With defaultRow set, the row comes from an empty mask and state is ignored. _iExportButtonState
// takes the row's state, which can differ from the argument.
void PLMainWindowController::applyExportRow(int state, bool defaultRow)
{
    const ExportFormat& row = defaultRow ? exportFormatFromMask(std::nullopt) : exportFormat(state);
    _iExportButtonState = row.state;
    m_ui._exportBarButton->setIcon(bundleImage(QString::fromLatin1(row.image)));
    m_ui._exportBarButton->setText(localised(row.statusTextKey));
    updateFileExportTypeText(localised(row.statusTextKey));
    changeToolBarItemToolTip(localised(row.toolTipKey), QString::fromLatin1(kExport));
}

void PLMainWindowController::applyRecognizeRow(int state, const QString& languageTextKey)
{
    const Language& row = language(state);
    _iRecognizeButtonState = row.state;
    updateRecognizingToolBarItemToolTip(QString::fromLatin1(row.toolTipKey), QString::fromLatin1(row.image), languageTextKey);
}

// A stored mask whose row has bit 0 is treated as no choice, so the default row is applied.
void PLMainWindowController::initailizeExportBar()
{
    const ExportFormat& row = exportFormatFromMask(numberPreference(kExportModeKey));
    applyExportRow(row.state, row.bit == 0);
}

// A missing, non-numeric or unmatched mask falls back to the language of the application's
// resources.
void PLMainWindowController::initailizeRecognizeBar()
{
    if (const std::optional<int> state = recognizeStateFromMask(numberPreference(kRecognizeLanguageKey)))
        applyRecognizeRow(*state, QString::fromLatin1(language(*state).languageTextKey));
    else
        setRecognizeBarByDefault();
}

// If the lookup returns its own key or nothing, no translation exists. Then, like an unmatched
// language ID, it falls back to automatic language with the default text key.
void PLMainWindowController::setRecognizeBarByDefault()
{
    const QString key = QStringLiteral("IDS_RESOURCE_LANG_ID");
    const QString languageID = getLocalString(key);
    const std::optional<int> state = !languageID.isEmpty() && languageID != key ? recognizeStateFromLanguageID(languageID) : std::nullopt;
    if (state)
        applyRecognizeRow(*state, QString::fromLatin1(language(*state).languageTextKey));
    else
        applyRecognizeRow(kAutomaticLanguage, QString::fromLatin1(kDefaultLanguageTextKey));
}

// If any argument is empty, the whole call is dropped, and the icon, tooltip and texts keep their
// old values.
void PLMainWindowController::updateRecognizingToolBarItemToolTip(const QString& toolTipKey, const QString& image, const QString& languageTextKey)
{
    if (toolTipKey.isEmpty() || image.isEmpty() || languageTextKey.isEmpty())
        return;
    changeToolBarItemToolTip(getLocalString(toolTipKey), QString::fromLatin1(kRecognize));
    m_ui._recognizeBarButton->setIcon(bundleImage(image));
    m_ui._recognizeBarButton->setText(getLocalString(languageTextKey));
    updateRecognizeLanguageText(getLocalString(languageTextKey));
}

// A recognise state outside 0..kAutomaticLanguage, e.g. -1, becomes automatic. An export state
// outside 1..4 selects the default row. The application link menus are refreshed afterwards.
void PLMainWindowController::responseToPreferencesWindowClosed(const Notification& notification)
{
    const int recognize = notification.userInfo.value(QString::fromLatin1(kRecognizeStateKey)).toInt();
    const int state = recognize >= 0 && recognize <= kAutomaticLanguage ? recognize : kAutomaticLanguage;
    applyRecognizeRow(state, QString::fromLatin1(language(state).languageTextKey));
    const int exportState = notification.userInfo.value(QString::fromLatin1(kExportStateKey)).toInt();
    applyExportRow(exportState, exportState < 1 || exportState > 4);
    updateAllExtAppLinageMenu();
}

// Writes the synchronisation flag, the column layouts and sort order of both card tables, and the
// toolbar configuration, then synchronises once. A failure is reported to the user in an error
// sheet, unlike saveToolbarConfiguration, which only logs.
void PLMainWindowController::saveUIConifguration()
{
    PreferenceDomain& preferences = PreferenceDomain::standard();
    preferences.setValue(QString::fromLatin1(kSynchronizationStateKey), _bIsSynchronous);
    preferences.setValue(QString::fromLatin1(PLCardListController::kColumnInfoKey), _cardListContronller->returnTVColumnInfo());
    preferences.setValue(QString::fromLatin1(PLCardListController::kTrashColumnInfoKey), _cardListContronller->returnTrashTVColumnInfo());
    preferences.setValue(QStringLiteral("tableView Sort Descriptors"), returnTVSortr(*_acWndCard));
    preferences.setValue(QStringLiteral("trash tableView Sort Descriptors"), returnTVSortr(*_acWndCardInTrash));
    storeToolbarConfiguration();
    if (!preferences.synchronize())
        PLMessage::ShowPLErrorMessageBySheet(nullptr, 3, MessageCause::preferencesNotSaved());
}
