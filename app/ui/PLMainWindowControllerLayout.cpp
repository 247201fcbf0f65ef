// The main window's panes, geometry and status line: restoring and saving the frame and the split
// positions, showing and hiding the folder tree and the detail editor, the window resize, the
// status texts and the keyboard focus. The arithmetic is MainWindowLayout's; this applies it.
#include "app/ui/PLMainWindowController.h"

#include "app/core/MessageCauses.h"
#include "app/core/PLMessage.h"
#include "app/ui/PLCardListController.h"
#include "app/ui/PLImageController.h"
#include "app/ui/PLOutlineViewController.h"
#include "app/ui/logic/MainWindowLayout.h"
#include "app/ui/logic/PLArrayController.h"
#include "app/ui/logic/StatusTexts.h"
#include "app/ui/logic/ToolbarItems.h"
#include "app/ui/views/PLSplitView.h"
#include "app/ui/views/PLView.h"
#include "platform/foundation/PreferenceDomain.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace MainWindowLayout;

namespace {

// Fallback frame for a start with no saved frame: SetWindowsize bounds it to the available screen
// and centres it there, so a 1024x700 screen gets a 1024x700 window.
constexpr QSize kBuiltWindowSize(1100, 720);
// Built widths of the detail editor and folder tree, handed to planRestore as the values to use
// where the saved layout gives none.
constexpr int kBuiltDetailWidth = 350;
constexpr int kBuiltFolderWidth = 200;

// Uses the window's own screen, else the primary screen, and answers an empty rectangle when
// neither exists; SetWindowsize treats empty as no screen and keeps the built size uncentred.
QRect availableScreen(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A split pane squeezed to one pixel or less counts as hidden even while its widget is still
// visible in the window.
bool paneShown(const QWidget* pane)
{
    return pane->isVisibleTo(pane->window()) && pane->width() > 1;
}

} // namespace

void PLMainWindowController::SetWindowsize()
{
    // An already shown window is never moved or resized by a restore.
    if (m_window->isVisible())
        return;
    const SavedLayout saved = readSavedLayout(PreferenceDomain::standard());
    const RestorePlan plan = planRestore(saved, kBuiltDetailWidth, kBuiltFolderWidth, availableScreen(m_window.get()));

    // A planned frame is taken as it is; otherwise the built size is bounded to the screen and
    // centred on it.
    if (plan.frame) {
        m_window->setGeometry(*plan.frame);
    } else {
        const QRect screen = availableScreen(m_window.get());
        const QSize size = kBuiltWindowSize.boundedTo(screen.isEmpty() ? kBuiltWindowSize : screen.size());
        QRect frame(QPoint(), size);
        if (!screen.isEmpty())
            frame.moveCenter(screen.center());
        m_window->setGeometry(frame);
    }
    // The panes get their sizes once the window is laid out (applyLayout, again after showing).
    const int windowWidth = m_window->width();
    m_ui._detailSideView->setVisible(plan.detailWidth > 0);
    m_pendingSizes.clear();
    if (plan.detailWidth > 0)
        m_pendingSizes.append({m_ui._hSplitView, {windowWidth - plan.detailWidth - kDividerWidth, plan.detailWidth}});
    setSelectedSegment(m_ui._dataEditBarSegControl, plan.detailSegment);
    _editBarSegControlSeletedItem = plan.detailSegment;

    // When either saved height is missing, the image height is not restored here; applyLayout
    // derives it from the card list's minimum once the window is visible.
    m_imageHeightFromList = !(plan.imageHeight && plan.listHeight);
    if (!m_imageHeightFromList)
        m_pendingSizes.append({m_ui._vSplitView, {*plan.imageHeight, *plan.listHeight}});

    _outlineViewController->setHiddenFolderListViewWidth(plan.hiddenFolderWidth);
    m_ui._folderListView->setVisible(plan.folderWidth > 0);
    if (plan.folderWidth > 0) {
        // Without a saved data width, the data area is the window less the detail editor; the card
        // area never gets less than kCardAreaMinWidth.
        const int dataWidth = saved.dataWidth.value_or(windowWidth - plan.detailWidth);
        m_pendingSizes.append({m_ui._dataAreaSplitView, {plan.folderWidth, std::max(kCardAreaMinWidth, dataWidth - plan.folderWidth - kDividerWidth)}});
    }
    setSelectedSegment(m_ui._folderListViewSegControl, plan.folderSegment);
    applyLayout();
    _cardListContronller->showTrash();
    _imageController->showAttachView();
    // windowDidResize does nothing until this is set, so geometry changes made while restoring
    // cannot alter the remembered detail width.
    m_layoutApplied = true;
}

void PLMainWindowController::applyLayout()
{
    // m_pendingSizes is not cleared here, so calling again after the window is shown reapplies the
    // same restored sizes to the laid-out splits.
    for (const auto& [split, sizes] : std::as_const(m_pendingSizes))
        split->setSizes(sizes);
    // At a first start the card list keeps its rows and the card gets all the room above them.
    if (m_imageHeightFromList && m_window->isVisible()) {
        SetImgViewHeight(_cardListContronller->minimumListPaneHeight());
        m_imageHeightFromList = false;
    }
    _cardListContronller->changeSplitMaxHeight();
    // The width windowDidResize tries to keep for the detail editor; 0 means it is hidden and
    // resizes leave it alone.
    _PreRightSplitWidth = paneShown(m_ui._detailSideView) ? m_ui._detailSideView->width() : 0;
}

void PLMainWindowController::SaveWindowsize()
{
    PreferenceDomain& preferences = PreferenceDomain::standard();
    // While minimized or full screen the normal geometry is saved, so the next start restores the
    // ordinary window rather than the full-screen one.
    const QRect frame = m_window->isMinimized() || m_window->isFullScreen() ? m_window->normalGeometry() : m_window->geometry();
    auto set = [&preferences](const char* key, int value) { preferences.setValue(QString::fromLatin1(key), value); };
    set(kMainWindowWidth, frame.width());
    set(kMainWindowHeight, frame.height());
    set(kMainWindowXPos, frame.x());
    set(kMainWindowYPos, frame.y());
    set(kImgViewWidth, m_ui._imageView->width());
    set(kImgViewHeight, m_ui._imageView->height());
    set(kDataViewWidth, m_ui._listView->width());
    set(kDataViewHeight, m_ui._listView->height());
    _imageController->SaveDetailViewWidth();
    // Whether the folder tree is shown is read from the segment control, not from the widget, and
    // folderWidthToSave is told when it is hidden.
    const bool folderShown = selectedSegment(m_ui._folderListViewSegControl) == 1;
    set(kShowFolderListView, folderShown ? 1 : 0);
    set(kFolderListViewWidth, folderWidthToSave(!folderShown, _outlineViewController->getFolderListViewWidth(), m_ui._dataAreaSplitView->width()));
    // Preferences that could not be written to disk are reported with message 3.
    if (!preferences.synchronize())
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), 3, MessageCause::preferencesNotSaved());
}

void PLMainWindowController::windowDidResize()
{
    // Only after the layout is applied, with a remembered width and the editor shown;
    // detailWidthAfterResize answers nothing when the editor can keep its width, and any narrowed
    // width is floored at kDetailMinWidth.
    if (m_layoutApplied && _PreRightSplitWidth != 0 && paneShown(m_ui._detailSideView)) {
        // The detail editor keeps its width; it narrows only when the left pane would fall under 350.
        if (const std::optional<int> detail = detailWidthAfterResize(_PreRightSplitWidth, m_ui._hSplitView->width())) {
            const int width = std::max(*detail, kDetailMinWidth);
            m_ui._hSplitView->setSizes({m_ui._hSplitView->width() - width - kDividerWidth, width});
        }
        _imageController->SetDetailViewWidth();
    }
    // The list's height limit and the status line are recomputed on every resize, whether or not
    // the detail editor moved.
    _cardListContronller->changeSplitMaxHeight();
    resetBottomFolderStatusLayout();
}

void PLMainWindowController::setDetailViewShown(bool shown)
{
    // Asking for the state the editor is already in changes nothing, not even the segment or the
    // focus.
    if (shown == paneShown(m_ui._detailSideView))
        return;
    _imageController->sideBar();
    _PreRightSplitWidth = shown ? m_ui._detailSideView->width() : 0;
    setSelectedSegment(m_ui._dataEditBarSegControl, shown ? 1 : 0);
    _editBarSegControlSeletedItem = shown ? 1 : 0;
    updateFirstResponder();
}

void PLMainWindowController::setFolderListViewShown(bool shown)
{
    // Showing takes the width the outline controller gives and leaves the rest to the data area;
    // hiding first stores the current width so the next show can use it.
    if (shown != m_ui._folderListView->isVisibleTo(m_window.get())) {
        if (shown) {
            const int width = _outlineViewController->shownFolderListViewWidth(m_ui._dataAreaSplitView->width(), kDividerWidth);
            m_ui._folderListView->show();
            m_ui._dataAreaSplitView->setSizes({width, m_ui._dataAreaSplitView->width() - width - kDividerWidth});
        } else {
            _outlineViewController->setHiddenFolderListViewWidth(m_ui._folderListView->width());
            m_ui._folderListView->hide();
        }
    }
    // The segment and the focus are updated even when the tree's visibility already matched.
    setSelectedSegment(m_ui._folderListViewSegControl, shown ? 1 : 0);
    updateFirstResponder();
}

void PLMainWindowController::SetSplitMaxHeight(int listHeight)
{
    // The split keeps its divider where the list pane is at least `listHeight` high.
    m_ui._listView->setMinimumHeight(listHeight);
}

int PLMainWindowController::splitMaxHeight() const
{
    // The largest height the image pane may take: the split's height less the list's minimum and
    // the divider.
    return m_ui._vSplitView->height() - m_ui._listView->minimumHeight() - kDividerWidth;
}

void PLMainWindowController::SetImgViewHeight(int listHeight)
{
    // The argument is the list pane's height; the image pane gets the remainder above the divider.
    m_ui._vSplitView->setSizes({m_ui._vSplitView->height() - listHeight - kDividerWidth, listHeight});
    _imageController->updateImgView();
    m_ui._vSplitView->update();
}

int PLMainWindowController::getCardListViewHeight() const
{
    return m_ui._listView->height();
}

void PLMainWindowController::refreshSplitView()
{
    m_ui._listView->update();
}

void PLMainWindowController::resetBottomFolderStatusLayout()
{
    QLabel* label = m_ui._bottomFolderStatusLabel;
    QLabel* path = m_ui._bottomFolderStatusPath;
    QLabel* language = m_ui._recognizeLanguageText;
    QLabel* exportType = m_ui._fileExportTypeText;
    const int height = m_ui._statusLineView->height();
    const QToolButton* control = m_ui._folderListViewSegControl;
    // The segment control sits at the left at its preferred width, and the folder label starts 6
    // pixels after it.
    m_ui._folderListViewSegControl->setGeometry(0, 0, control->sizeHint().width(), height);
    const int labelX = control->sizeHint().width() + 6;
    label->setGeometry(labelX, 0, label->sizeHint().width(), height);
    StatusLineInput input;
    input.width = m_ui._statusLineView->width();
    input.labelX = labelX;
    input.labelWidth = label->sizeHint().width();
    // The path's width is measured from its full text, so layoutStatusLine can tell when it does
    // not fit; the tooltip carries the full path only when the layout asks for it.
    input.pathWidth = path->fontMetrics().horizontalAdvance(path->text());
    input.languageWidth = language->sizeHint().width();
    input.exportWidth = exportType->sizeHint().width();
    const StatusLineLayout layout = layoutStatusLine(input);
    path->setGeometry(layout.pathX, 0, layout.pathWidth, height);
    path->setToolTip(layout.pathToolTip ? path->text() : QString());
    language->setGeometry(layout.languageX, 0, input.languageWidth, height);
    exportType->setGeometry(layout.exportX, 0, input.exportWidth, height);
}

void PLMainWindowController::updateSelectStatus()
{
    _imageController->setCardData(getSeleteRecords(), PLImageController::kModeSelected);
    updateSelectCountText(int(_acWndCard->selectionIndexes().size()));
    // The list's current index is zero-based and shown one-based: the third of ten arranged cards
    // reads as 3 of 10.
    updateCurrentSelectText(_cardListContronller->currentSelected() + 1, _acWndCard->arrangedCount());
}

void PLMainWindowController::updateSelectCountText(int count)
{
    m_ui._selectCountText->setText(StatusTexts::selectCountText(count));
}

void PLMainWindowController::updateCurrentSelectText(int current, int total)
{
    m_ui._currentSelectText->setText(StatusTexts::currentSelectText(current, total));
}

void PLMainWindowController::updateFileExportTypeText(const QString& text)
{
    m_ui._fileExportTypeText->setText(StatusTexts::fileExportTypeText(text));
    // New text changes the label's width, so the whole status line is laid out again.
    resetBottomFolderStatusLayout();
}

void PLMainWindowController::updateRecognizeLanguageText(const QString& text)
{
    m_ui._recognizeLanguageText->setText(StatusTexts::recognizeLanguageText(text));
    resetBottomFolderStatusLayout();
}

void PLMainWindowController::updateFirstResponder()
{
    // The search field is the focus target only when the toolbar is visible and holds the search
    // item; otherwise it is the card table.
    const bool searchShown =
        m_toolbar && m_toolbar->isVisibleTo(m_window.get()) && m_toolbarIdentifiers.contains(QString::fromLatin1(ToolbarItems::kSearch));
    QWidget* target = searchShown ? static_cast<QWidget*>(m_ui._searchFiled) : static_cast<QWidget*>(m_ui._tvList);
    QWidget* focus = m_window->focusWidget();
    // Focus moves only when nothing has it, when it sits in a hidden detail editor, or when it
    // sits in a folder tree the segment marks as hidden, in which case it goes to that segment
    // control.
    if (!focus || focus == m_window.get()) {
        target->setFocus(Qt::OtherFocusReason);
    } else if (!paneShown(m_ui._detailSideView) && m_ui._detailSideView->isAncestorOf(focus)) {
        target->setFocus(Qt::OtherFocusReason);
    } else if (selectedSegment(m_ui._folderListViewSegControl) == 0 && m_ui._folderListView->isAncestorOf(focus)) {
        m_ui._folderListViewSegControl->setFocus(Qt::OtherFocusReason);
    }
}
