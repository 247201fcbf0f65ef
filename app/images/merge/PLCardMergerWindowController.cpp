/*
 * Runs a modal dialog for picking a front and a back image for a card from a paged grid of
 * candidate thumbnails, and for merging and undoing merges. showModalWindow has the model prepare
 * the candidates, then builds the page: initWindow creates the fixed set of thumbnail views once,
 * fills them for the current page and lays them out from the zoom slider's scale. Drops, menu
 * actions and buttons change the model first, then call updatePreviewImages and
 * updateMergeButtonStatus to bring the two previews and the buttons in line with it. Zooming moves
 * a separate view between a thumbnail's frame and the scroll area, and the model's display status
 * tracks each step. Closing goes through closeEvent and windowShouldClose, which can ask a
 * question and save preferences first.
 */
#include "app/images/merge/PLCardMergerWindowController.h"

#include "app/core/ApplicationLookup.h"
#include "app/core/DiskUtilities.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/PLMessage.h"
#include "app/images/PLMergeHost.h"
#include "app/images/merge/PLMergeCardImageView.h"
#include "platform/appkit/ModalScope.h"
#include "platform/appkit/dialogs/ModalDialog.h"
#include "platform/foundation/FormatString.h"
#include "platform/foundation/Log.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

// The slider value is the scale factor times this. For example, a scale of 1.5 sits at 150, and
// setScaleFactor turns 150 back into 150 / 100 = 1.5.
constexpr int kSliderSteps = 100; // slider positions per unit of scale factor
constexpr char kHelpAnchor[] = "db_fusion.html";
const QString kCloseQuestion = QStringLiteral("IDS_MSG_CONFIRM_CLOSE_MERGE_CARD_WINDOW");
constexpr int kButtonYes = 2;
constexpr int kButtonNo = 3;

// A null lookup result falls back to the key itself, so a missing entry shows the key instead of a
// blank label. An empty but non-null translation is returned as it is.
QString localized(const char* key)
{
    const QString text = getLocalString(QString::fromLatin1(key));
    return text.isNull() ? QString::fromLatin1(key) : text;
}

// Auto-default is turned off so that Return in the dialog does not press whichever of these
// buttons has focus.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& title, const char* tooltipKey)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(localized(tooltipKey));
    // A button drawn with a sign only ("?") is announced by what its tool tip says.
    if (!title.isEmpty() && !title.front().isLetterOrNumber())
        button->setAccessibleName(button->toolTip());
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The widgets are built here, so every widget pointer is valid after construction. Candidates and
// page content arrive only later, through prepareWindow. The window registers itself with its undo
// manager.
PLCardMergerWindowController::PLCardMergerWindowController(QWidget* parent)
    : QDialog(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("CardMergerWindow"));
    setWindowModality(Qt::ApplicationModal);
    _undoManager.setCardMergerWindowController(this);
    m_model.setMessageWindow(this);
    buildWindow();
}

// Clears the undo manager's pointer back to this window, so it no longer points at a destroyed
// object.
PLCardMergerWindowController::~PLCardMergerWindowController()
{
    _undoManager.setCardMergerWindowController(nullptr);
}

// A null host is ignored, and the host set earlier stays in place for both the controller and the
// model.
void PLCardMergerWindowController::setMainWinController(PLMergeHost* host)
{
    if (!host)
        return;
    _mainWinController = host;
    m_model.setHost(host);
}

// Window ----------------------------------------------------------------------------------------

void PLCardMergerWindowController::buildWindow()
{
    setWindowTitle(localized("IDS_MERGECARD_WINDOW_TITLE"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // The stretch factors 3 and 2 give the candidate column three fifths of any extra width, and
    // the preview column two fifths.
    outer->addLayout(left, 3);

    _scrollView = new QScrollArea(this);
    _scrollView->setAccessibleName(localized("IDS_MERGECARD_CANDIDATES"));
    _scrollView->setObjectName(QStringLiteral("_scrollView"));
    // Not widget-resizable: scaleImageView sets the document view's size from the computed layout.
    // The horizontal bar is off because that layout is fitted to the viewport width.
    _scrollView->setWidgetResizable(false);
    _scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scrollView->setMinimumSize(520, 330);
    m_documentView = new QWidget;
    m_documentView->setObjectName(QStringLiteral("documentView"));
    _scrollView->setWidget(m_documentView);
    left->addWidget(_scrollView, 1);

    _footerBox = new QFrame(this);
    _footerBox->setObjectName(QStringLiteral("_footerBox"));
    auto* bar = new QHBoxLayout(_footerBox);
    bar->setContentsMargins(0, 0, 0, 0);
    _firstPageButton = makeButton(_footerBox, "_firstPageButton", QStringLiteral("|<"), "IDS_MERGECARD_FIRST_PAGE_TOOLTIP");
    _previousPageButton = makeButton(_footerBox, "_previousPageButton", QStringLiteral("<"), "IDS_MERGECARD_PREV_PAGE_TOOLTIP");
    _pageInfoTextField = new QLabel(_footerBox);
    _pageInfoTextField->setObjectName(QStringLiteral("_pageInfoTextField"));
    _pageInfoTextField->setAlignment(Qt::AlignCenter);
    _nextPageButton = makeButton(_footerBox, "_nextPageButton", QStringLiteral(">"), "IDS_MERGECARD_NEXT_PAGE_TOOLTIP");
    _lastPageButton = makeButton(_footerBox, "_lastPageButton", QStringLiteral(">|"), "IDS_MERGECARD_LAST_PAGE_TOOLTIP");
    // The slider's parent is the dialog, not the footer box. So the footer-children loop in
    // setWindowEnable does not reach it, and it is switched on and off separately.
    _zoomSlider = new QSlider(Qt::Horizontal, this);
    _zoomSlider->setObjectName(QStringLiteral("_zoomSlider"));
    // The range is the scale limits in slider steps. For example, a minimum of 0.5 would give a
    // low end of 50.
    _zoomSlider->setRange(int(kSliderMinimum * kSliderSteps), int(kSliderMaximum * kSliderSteps));
    _zoomSlider->setToolTip(localized("IDS_MERGECARD_ZOOM_SLIDER_TOOLTIP"));
    _zoomSlider->setAccessibleName(_zoomSlider->toolTip());
    _rotateButton = makeButton(_footerBox, "_rotateButton", localized("IDS_MERGECARD_ROTATE"), "IDS_MERGECARD_ROTATE_TOOLTIP");
    // The order in which the widgets are added is their left-to-right order in the footer bar.
    for (QWidget* w : {static_cast<QWidget*>(_firstPageButton), static_cast<QWidget*>(_previousPageButton),
                       static_cast<QWidget*>(_pageInfoTextField), static_cast<QWidget*>(_nextPageButton),
                       static_cast<QWidget*>(_lastPageButton), static_cast<QWidget*>(_rotateButton)})
        bar->addWidget(w);
    left->addWidget(_footerBox);
    left->addWidget(_zoomSlider);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 2);
    _noFaceImageHint = new QLabel(localized("IDS_MERGECARD_NO_FACE_HINT"), this);
    _noFaceImageHint->setObjectName(QStringLiteral("_noFaceImageHint"));
    _noFaceImageHint->hide();
    _noBackImageHint = new QLabel(localized("IDS_MERGECARD_NO_BACK_HINT"), this);
    _noBackImageHint->setObjectName(QStringLiteral("_noBackImageHint"));
    _noBackImageHint->hide();
    _faceImageView = new PLMergeCardImageView(this);
    _faceImageView->setObjectName(QStringLiteral("_faceImageView"));
    _faceImageView->setAccessibleName(localized("IDS_MERGECARD_FRONT_PREVIEW"));
    _faceImageView->setAccessibleDescription(_noFaceImageHint->text());
    _faceImageView->setMinimumSize(300, 160);
    _backImageView = new PLMergeCardImageView(this);
    _backImageView->setObjectName(QStringLiteral("_backImageView"));
    _backImageView->setAccessibleName(localized("IDS_MERGECARD_BACK_PREVIEW"));
    _backImageView->setAccessibleDescription(_noBackImageHint->text());
    _backImageView->setMinimumSize(300, 160);
    right->addWidget(_faceImageView, 1);
    right->addWidget(_backImageView, 1);

    auto* buttons = new QHBoxLayout;
    // The "cancel" button carries the undo label and is wired to undo below. Its enabled state
    // depends on the model's undo records.
    _cancelButton = makeButton(this, "_cancelButton", localized("IDS_MERGECARD_UNDO"), "IDS_MERGECARD_CANCEL_TOOLTIP");
    _mergeButton = makeButton(this, "_mergeButton", localized("IDS_MERGECARD_MERGE"), "IDS_MERGECARD_CREATE_TOOLTIP");
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_mergeButton);
    right->addLayout(buttons);
    _willOpenNextTimeCheckBox = new QCheckBox(localized("IDS_MERGECARD_NOT_OPEN_NEXT_TIME"), this);
    _willOpenNextTimeCheckBox->setObjectName(QStringLiteral("_willOpenNextTimeCheckBox"));
    right->addWidget(_willOpenNextTimeCheckBox);
    auto* closeRow = new QHBoxLayout;
    m_helpButton = makeButton(this, "helpButton", QStringLiteral("?"), "IDS_MERGECARD_HELP");
    m_closeButton = makeButton(this, "closeButton", localized("IDS_MERGECARD_CLOSE"), "IDS_MERGECARD_CLOSE");
    closeRow->addWidget(m_helpButton);
    closeRow->addStretch();
    closeRow->addWidget(m_closeButton);
    right->addLayout(closeRow);
    // The merge and undo buttons sit beside the previews but are disabled with the footer's.
    _cancelButton->setProperty("footer", true);
    _mergeButton->setProperty("footer", true);

    // The zoom view is a child of the dialog itself, not of the scroll area. It can therefore be
    // animated from a thumbnail's frame to cover the whole scroll area. It stays hidden until a
    // zoom starts.
    _animationImageView = new PLMergeCardImageView(this);
    _animationImageView->setObjectName(QStringLiteral("_animationImageView"));
    _animationImageView->setAccessibleName(localized("IDS_MERGECARD_ZOOMED_CARD"));
    _animationImageView->hide();

    _menuOfPreviewCardFace = new QMenu(this);
    m_clearFaceAction = _menuOfPreviewCardFace->addAction(localized("IDS_MERGECARD_CLEAR_FACE"), this, &PLCardMergerWindowController::clearPreviewFace);
    _menuOfPreviewCardBack = new QMenu(this);
    m_clearBackAction = _menuOfPreviewCardBack->addAction(localized("IDS_MERGECARD_CLEAR_BACK"), this, &PLCardMergerWindowController::clearPreviewBack);
    _menuOfThumbnail = new QMenu(this);
    m_setFaceAction = _menuOfThumbnail->addAction(localized("IDS_MERGECARD_SET_FACE"), this, &PLCardMergerWindowController::setPreviewFace);
    m_setBackAction = _menuOfThumbnail->addAction(localized("IDS_MERGECARD_SET_BACK"), this, &PLCardMergerWindowController::setPreviewBack);
    m_rotateAction = _menuOfThumbnail->addAction(localized("IDS_MERGECARD_ROTATE"), this, &PLCardMergerWindowController::rotate);
    // Each menu's actions are re-enabled or disabled from validateMenuItem just before the menu
    // shows, so they follow the current focus, previews and modal depth.
    for (QMenu* menu : {_menuOfPreviewCardFace, _menuOfPreviewCardBack, _menuOfThumbnail})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction* action : menu->actions())
                action->setEnabled(validateMenuItem(action));
        });

    // The merge and undo actions are added to the dialog so that their shortcuts work while it has
    // focus. updateMergeButtonStatus keeps them enabled or disabled together with the buttons.
    m_mergeAction = new QAction(localized("IDS_MERGECARD_MERGE"), this);
    m_mergeAction->setObjectName(QStringLiteral("mergeAction"));
    m_mergeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(m_mergeAction, &QAction::triggered, this, &PLCardMergerWindowController::merge);
    m_undoAction = new QAction(localized("IDS_MERGECARD_UNDO"), this);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    connect(m_undoAction, &QAction::triggered, this, &PLCardMergerWindowController::undo);
    addAction(m_mergeAction);
    addAction(m_undoAction);

    connect(_firstPageButton, &QPushButton::clicked, this, &PLCardMergerWindowController::firstPage);
    connect(_previousPageButton, &QPushButton::clicked, this, &PLCardMergerWindowController::prevPage);
    connect(_nextPageButton, &QPushButton::clicked, this, &PLCardMergerWindowController::nextPage);
    connect(_lastPageButton, &QPushButton::clicked, this, &PLCardMergerWindowController::lastPage);
    // Every slider move re-lays out the grid. initWindow blocks this signal while it restores the
    // saved scale, so that restore does not write the scale back or lay out early.
    connect(_zoomSlider, &QSlider::valueChanged, this, &PLCardMergerWindowController::setScaleFactor);
    connect(_rotateButton, &QPushButton::clicked, this, &PLCardMergerWindowController::rotate);
    connect(_mergeButton, &QPushButton::clicked, this, &PLCardMergerWindowController::merge);
    connect(_cancelButton, &QPushButton::clicked, this, &PLCardMergerWindowController::undo);
    connect(m_helpButton, &QPushButton::clicked, this, &PLCardMergerWindowController::showHelp);
    // Close goes through close(), so it takes the same confirmation path in closeEvent as the
    // title bar and Escape.
    connect(m_closeButton, &QPushButton::clicked, this, &PLCardMergerWindowController::cancel);

    // The animation drives the zoom view's geometry. When it finishes, animationDidEnd lets the
    // model move on from its zooming state.
    m_animation = new QPropertyAnimation(_animationImageView, "geometry", this);
    m_animation->setDuration(kZoomAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QPropertyAnimation::finished, this, &PLCardMergerWindowController::animationDidEnd);
    resize(900, 480);
}

// Fills the window, then centres it on its parent's top-level window. Without a parent the
// position is left as it is.
void PLCardMergerWindowController::awakeFromNib()
{
    initWindow();
    if (QWidget* screenOwner = parentWidget() ? parentWidget()->window() : nullptr)
        move(screenOwner->geometry().center() - rect().center());
}

// Returns early when the model has no candidates, which leaves the previews, thumbnails and slider
// unset. The preview views are reset to empty and made drop targets before any page is shown.
void PLCardMergerWindowController::initWindow()
{
    if (!m_model.hasCandidateCards())
        return;
    _faceImageView->setCardImageType(PLMergeCardImageView::kFacePreview);
    _backImageView->setCardImageType(PLMergeCardImageView::kBackPreview);
    for (PLMergeCardImageView* preview : {_faceImageView, _backImageView}) {
        preview->setImageRep(QImage());
        preview->setMergeInfo(nullptr);
        preview->setController(this);
        preview->setAcceptDrops(true);
    }
    _animationImageView->hide();
    _animationImageView->setController(this);
    _animationImageView->setCardImageType(PLMergeCardImageView::kZoomView);

    PageInfo& page = m_model.pageInfo();
    // Whether a selection was passed in is recorded before it defaults to 0. Only a selection
    // given by the caller leads to the automatic front preview further down.
    const bool hadSelection = page.selectedIndex != -1;
    if (!hadSelection)
        page.selectedIndex = 0;

    m_model.readPreferences(kSliderMinimum, kSliderMaximum);
    {
        const QSignalBlocker block(_zoomSlider);
        // Rounding, not truncating, keeps a stored scale such as 1.25 at 125 even when its float
        // value is a little below that. Signals are blocked, so setScaleFactor does not run.
        _zoomSlider->setValue(int(std::lround(m_model.scaleFactor() * kSliderSteps)));
    }
    // The page info must be set before the cells are created and filled, because changePage reads
    // the candidates for the current page from it.
    m_model.initPage();
    makeSubViews();
    changePage();
    _faceImageView->setMenu(_menuOfPreviewCardFace);
    _backImageView->setMenu(_menuOfPreviewCardBack);
    _animationImageView->setMenu(_menuOfThumbnail);

    // Outside scan data, a preselected candidate becomes the front preview. The thumbnail's bitmap
    // is used when the card is on the current page; otherwise the image is loaded from its PDF
    // path. value() gives a null pointer for an index out of range, and then nothing is dropped.
    // The next-time check box is hidden here.
    if (!m_model.isFromScanData()) {
        if (hadSelection) {
            const PLMergeInfoPtr selected = m_model.arrangedCandidates().value(page.selectedIndex);
            if (PLMergeCardImageView* thumbnail = getImageViewWithInfo(selected))
                m_model.doDrop(selected, thumbnail->imageRep(), PLMergeInfo::kFacePreview);
            else if (selected)
                m_model.doDrop(selected, PLMergeModel::loadImageRepWith(selected->pdfFilePath()), PLMergeInfo::kFacePreview);
            updatePreviewImages();
        }
        _willOpenNextTimeCheckBox->hide();
    }
    updateMergeButtonStatus();
}

// Creates kCellsPerPage views only on the first call; later calls return at once. The views start
// with an empty frame until scaleImageView places them. Their accessible names count from 1.
void PLCardMergerWindowController::makeSubViews()
{
    if (!m_thumbnails.isEmpty())
        return;
    for (int i = 0; i < PLMergeModel::kCellsPerPage; ++i) {
        auto* view = new PLMergeCardImageView(m_documentView);
        view->setObjectName(QStringLiteral("thumbnail%1").arg(i));
        view->setAccessibleName(formatText(localized("IDS_MERGECARD_THUMBNAIL"), i + 1));
        view->setIndex(i);
        view->setGeometry(QRect());
        m_thumbnails.append(view);
    }
}

// Any nonzero result from prepareCandidates counts as failure, and the window is then neither
// filled nor shown.
bool PLCardMergerWindowController::prepareWindow(int mode, const ManagedObjectList& data)
{
    if (m_model.prepareCandidates(mode, data) != 0)
        return false;
    awakeFromNib();
    return true;
}

// Returns _stopModalReturnCode whether the window ran, failed to prepare, or threw. On an
// exception the error is logged and shown. The confirmed flag is set so that closing skips the
// close question.
int PLCardMergerWindowController::showModalWindow(int mode, const ManagedObjectList& data)
{
    try {
        if (prepareWindow(mode, data))
            execModal(*this);
    } catch (const std::exception& e) {
        PLNSLog(QStringLiteral("Exception: %@"), QString::fromUtf8(e.what()));
        PLMessage::ShowPLErrorMessageBySheet(nullptr, kExceptionMessage);
        m_closingConfirmed = true;
        close();
        done(_stopModalReturnCode);
    }
    return _stopModalReturnCode;
}

// Pages -----------------------------------------------------------------------------------------

bool PLCardMergerWindowController::pageCheck()
{
    // Every page move first checks the database folder. On failure, error 48 is shown and the page
    // stays as it was.
    if (m_model.checkDatabaseFolder() != 0) {
        m_model.showError(48);
        return false;
    }
    return true;
}

void PLCardMergerWindowController::firstPage()
{
    if (pageCheck()) {
        m_model.firstPage();
        changePage();
    }
}

void PLCardMergerWindowController::lastPage()
{
    if (pageCheck()) {
        m_model.lastPage();
        changePage();
    }
}

void PLCardMergerWindowController::nextPage()
{
    if (pageCheck()) {
        m_model.nextPage();
        changePage();
    }
}

void PLCardMergerWindowController::prevPage()
{
    if (pageCheck()) {
        m_model.prevPage();
        changePage();
    }
}

// The cells are filled before the layout, and the layout comes before the bar states. Re-selecting
// the focused cell at the end moves keyboard focus to it and scrolls it into view, but only if
// that cell holds a card on the new page.
void PLCardMergerWindowController::changePage()
{
    changeImages();
    scaleImageView();
    updatePageBarStatus();
    updateRotateButtonStatus();
    if (PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex))
        if (focused->mergeInfo())
            doSelected(focused);
}

// Cells past the last candidate are emptied, disabled and hidden. imageDidChanged runs for each
// cell, so previews and the zoom view pick up freshly loaded bitmaps. It does nothing for empty
// cells.
void PLCardMergerWindowController::changeImages()
{
    for (int i = 0; i < m_thumbnails.size(); ++i) {
        PLMergeCardImageView* view = m_thumbnails.at(i);
        const PLMergeInfoPtr candidate = m_model.candidateAtCell(i);
        if (candidate) {
            view->setImageRep(PLMergeModel::loadImageRepWith(candidate->pdfFilePath()));
            view->setCardImageType(PLMergeCardImageView::kThumbnail);
            view->setEnabled(true);
            view->setController(this);
            view->setMergeInfo(candidate);
            view->show();
        } else {
            view->setImageRep(QImage());
            view->setCardImageType(PLMergeCardImageView::kEmptySlot);
            view->setEnabled(false);
            view->setMergeInfo(nullptr);
            view->hide();
        }
        imageDidChanged(view);
    }
}

void PLCardMergerWindowController::scaleImageView()
{
    // The scroll bar width is passed separately because maximumViewportSize leaves the bars out.
    // The layout can then allow room for a vertical bar.
    const int scrollerWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _scrollView);
    const QSize viewport = _scrollView->maximumViewportSize();
    const PLMergeModel::Layout layout = PLMergeModel::layout(float(viewport.width()), float(viewport.height()),
                                                             float(scrollerWidth), m_model.scaleFactor(),
                                                             m_model.pageInfo().pageSize);
    m_model.setTableAttrs(layout.attrs);
    // Only as many frames as there are both layout frames and thumbnail views are applied. Extra
    // entries on either side are left as they are.
    for (int i = 0; i < layout.frames.size() && i < m_thumbnails.size(); ++i)
        m_thumbnails.at(i)->setGeometry(layout.frames.at(i));
    m_documentView->resize(layout.documentSize);
    if (PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex))
        if (focused->isVisible())
            _scrollView->ensureWidgetVisible(focused, 0, 0);
    m_documentView->update();
}

// Turns the slider position back into a scale. For example, 75 becomes 0.75, which the model
// stores before the grid is laid out again.
void PLCardMergerWindowController::setScaleFactor()
{
    m_model.setScaleFactor(float(_zoomSlider->value()) / kSliderSteps);
    scaleImageView();
}

void PLCardMergerWindowController::updatePageBarStatus()
{
    const PageInfo& page = m_model.pageInfo();
    // Page indexes count from 1. With 3 pages on page 1, first and previous are off while next and
    // last are on; on page 3 it is the other way round. With a single page, all four are off.
    const bool paging = page.pageCount > 1;
    _firstPageButton->setEnabled(paging && page.pageIndex > 1);
    _previousPageButton->setEnabled(paging && page.pageIndex > 1);
    _nextPageButton->setEnabled(paging && page.pageIndex < page.pageCount);
    _lastPageButton->setEnabled(paging && page.pageIndex < page.pageCount);
    _zoomSlider->setEnabled(!m_model.arrangedCandidates().isEmpty());
    const QString unit = getLocalString(QStringLiteral("IDS_MSG_LABEL_UNIT"));
    // The unit counts as missing both when the lookup is null and when it gives back its own key.
    // In that case the page label gets an empty unit.
    const bool hasUnit = !unit.isNull() && unit != QLatin1String("IDS_MSG_LABEL_UNIT");
    _pageInfoTextField->setText(m_model.pageLabel(hasUnit ? unit : QString()));
}

// Focus and keys --------------------------------------------------------------------------------

void PLCardMergerWindowController::doSelected(PLMergeCardImageView* view)
{
    if (!view)
        return;
    view->setFocus(Qt::OtherFocusReason);
    PageInfo& page = m_model.pageInfo();
    if (view->cardImageType() == PLMergeCardImageView::kThumbnail && view->mergeInfo() && view->index() != page.focusCellIndex) {
        PLMergeCardImageView* previous = getImageViewWith(page.focusCellIndex);
        page.focusCellIndex = view->index();
        if (previous)
            previous->update();
        _scrollView->ensureWidgetVisible(view, 0, 0);
    }
    updateResponderOrder();
    view->update();
    updateRotateButtonStatus();
}

// Returns false for keys other than arrows, or when the model finds no target, so the caller can
// handle the key itself. The predicate lets the model skip cells that are missing or disabled.
bool PLCardMergerWindowController::moveArrowKey(int key)
{
    PLMergeModel::Arrow arrow;
    switch (key) {
    case Qt::Key_Up: arrow = PLMergeModel::Arrow::Up; break;
    case Qt::Key_Down: arrow = PLMergeModel::Arrow::Down; break;
    case Qt::Key_Left: arrow = PLMergeModel::Arrow::Left; break;
    case Qt::Key_Right: arrow = PLMergeModel::Arrow::Right; break;
    default: return false;
    }
    // The model picks the next cell; this callback only tells it which cell indexes hold an
    // enabled view.
    const int target = m_model.arrowTarget(arrow, [this](int cell) {
        PLMergeCardImageView* view = getImageViewWith(cell);
        return view && view->isEnabled();
    });
    if (target < 0)
        return false;
    doSelected(getImageViewWith(target));
    return true;
}

// Tab order runs from the focused thumbnail through the footer controls and slider, then the check
// box when shown, then undo and merge. setTabOrder links each neighbouring pair: 10 widgets give 9
// calls.
void PLCardMergerWindowController::updateResponderOrder()
{
    QList<QWidget*> order;
    if (PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex))
        order.append(focused);
    order << _rotateButton << _firstPageButton << _previousPageButton << _nextPageButton << _lastPageButton << _zoomSlider;
    if (!_willOpenNextTimeCheckBox->isHidden())
        order << _willOpenNextTimeCheckBox;
    order << _cancelButton << _mergeButton;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
}

// Previews --------------------------------------------------------------------------------------

QString PLCardMergerWindowController::noImageHintString(int kind) const
{
    if (kind == PLMergeCardImageView::kFacePreview)
        return _noFaceImageHint->text();
    if (kind == PLMergeCardImageView::kBackPreview)
        return _noBackImageHint->text();
    return QString();
}

// The screen point is mapped into each preview's own coordinates, so it is true while the point
// lies over either the front or the back preview.
bool PLCardMergerWindowController::isInPreviewRect(const QPoint& globalPoint) const
{
    for (PLMergeCardImageView* preview : {_faceImageView, _backImageView})
        if (preview->rect().contains(preview->mapFromGlobal(globalPoint)))
            return true;
    return false;
}

void PLCardMergerWindowController::updatePreviewImages()
{
    // Kind 1 is the front and kind 2 the back, matching previewImageView. A preview without a
    // candidate gets a null image. Thumbnails are repainted only in normal display, where they are
    // visible.
    for (uint32_t kind : {1u, 2u}) {
        PLMergeCardImageView* preview = previewImageView(int(kind));
        const PLMergeInfoPtr candidate = m_model.previewCandidate(kind);
        preview->setMergeInfo(candidate);
        preview->setImageRep(candidate ? m_model.previewBitmap(kind) : QImage());
        preview->update();
    }
    if (m_model.displayStatus() == PLMergeModel::kDisplayNormal)
        for (PLMergeCardImageView* view : std::as_const(m_thumbnails))
            view->update();
}

// Only a source holding a card, dropped on a preview, is taken. The model stores that card with
// the source's current bitmap under the destination's kind.
void PLCardMergerWindowController::doDrop(PLMergeCardImageView* source, PLMergeCardImageView* destination)
{
    if (!source || !destination || !destination->isPreview() || !source->mergeInfo())
        return;
    m_model.doDrop(source->mergeInfo(), source->imageRep(), uint32_t(destination->cardImageType()));
    updatePreviewImages();
    updateMergeButtonStatus();
}

void PLCardMergerWindowController::swapImageViewContents(PLMergeCardImageView* source, PLMergeCardImageView* destination)
{
    // Both views must be previews and different ones. The model swaps the two kinds, and both
    // previews are then redrawn from it.
    if (!source || !destination || !source->isPreview() || !destination->isPreview() || source == destination)
        return;
    m_model.swapPreviews(uint32_t(source->cardImageType()), uint32_t(destination->cardImageType()));
    updatePreviewImages();
    updateMergeButtonStatus();
}

void PLCardMergerWindowController::clearImageViewContents(PLMergeCardImageView* view)
{
    if (!view || !view->isPreview() || !view->mergeInfo())
        return;
    // Passes false where previewDraggedOut and the clear actions pass true, and leaves the merge
    // button state as it was.
    m_model.clearPreview(uint32_t(view->cardImageType()), false);
    updatePreviewImages();
}

void PLCardMergerWindowController::previewDraggedOut(PLMergeCardImageView* view)
{
    if (!view || !view->isPreview() || !view->mergeInfo())
        return;
    m_model.clearPreview(uint32_t(view->cardImageType()), true);
    updatePreviewImages();
    updateMergeButtonStatus();
}

void PLCardMergerWindowController::setPreviewFace()
{
    const int status = m_model.displayStatus();
    // In normal display the source is the focused thumbnail; during any zoom state it is the zoom
    // view. doDrop turns down a null or empty source.
    PLMergeCardImageView* source = status == PLMergeModel::kDisplayNormal
                                       ? getImageViewWith(m_model.pageInfo().focusCellIndex) : _animationImageView;
    doDrop(source, _faceImageView);
}

void PLCardMergerWindowController::setPreviewBack()
{
    const int status = m_model.displayStatus();
    PLMergeCardImageView* source = status == PLMergeModel::kDisplayNormal
                                       ? getImageViewWith(m_model.pageInfo().focusCellIndex) : _animationImageView;
    doDrop(source, _backImageView);
}

void PLCardMergerWindowController::clearPreviewFace()
{
    // Acts only while the front preview holds a card, so the merge and undo buttons are recomputed
    // only after a real change.
    if (m_model.previewCandidate(1)) {
        m_model.clearPreview(1, true);
        updatePreviewImages();
        updateMergeButtonStatus();
    }
}

void PLCardMergerWindowController::clearPreviewBack()
{
    if (m_model.previewCandidate(2)) {
        m_model.clearPreview(2, true);
        updatePreviewImages();
        updateMergeButtonStatus();
    }
}

// Keeps the previews and zoom view in line after a cell's bitmap changes. A non-null image
// replaces the preview bitmap of a card being previewed. It also refreshes the zoom view when that
// cell is shown zoomed.
void PLCardMergerWindowController::imageDidChanged(PLMergeCardImageView* view)
{
    if (!view || !view->mergeInfo())
        return;
    const PLMergeInfoPtr candidate = view->mergeInfo();
    if (!view->imageRep().isNull()) {
        if (candidate->isPreviewing()) {
            m_model.setPreviewBitmap(candidate->previewFlag(), view->imageRep());
            updatePreviewImages();
        }
        if (m_model.displayStatus() == PLMergeModel::kZoomed && isSelected(view->index())) {
            _animationImageView->setImageRep(view->imageRep());
            _animationImageView->update();
        }
    } else {
        // An empty image clears the preview only while that preview still holds this very card.
        // While zoomed, an empty image also starts the zoom out.
        if (candidate->isPreviewing() && m_model.previewCandidate(candidate->previewFlag()) == candidate) {
            m_model.clearPreview(candidate->previewFlag(), true);
            updatePreviewImages();
        }
        if (m_model.displayStatus() == PLMergeModel::kZoomed)
            startAnimations(_animationImageView);
    }
    view->update();
    updateRotateButtonStatus();
}

// Buttons and menus -----------------------------------------------------------------------------

void PLCardMergerWindowController::updateMergeButtonStatus()
{
    // The merge button and action follow the model's canMerge. The undo button follows the model's
    // undo records, while the undo action follows the undo manager.
    _mergeButton->setEnabled(m_model.canMerge());
    m_mergeAction->setEnabled(m_model.canMerge());
    _cancelButton->setEnabled(!m_model.undoRecords().isEmpty());
    m_undoAction->setEnabled(_undoManager.canUndo());
}

void PLCardMergerWindowController::updateRotateButtonStatus()
{
    const int status = m_model.displayStatus();
    PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex);
    // Rotation needs a settled display (normal or zoomed, not mid-animation), at least one page,
    // and a focused cell that has both an image and a card.
    _rotateButton->setEnabled((status == PLMergeModel::kDisplayNormal || status == PLMergeModel::kZoomed)
                              && m_model.pageInfo().pageCount > 0 && focused && !focused->imageRep().isNull()
                              && focused->mergeInfo());
}

bool PLCardMergerWindowController::validateMenuItem(const QAction* item) const
{
    // Every item is disabled while a nested modal run is open over this window, that is, at a
    // depth above 1.
    if (ModalScope::isOpen() && ModalScope::depth() > 1)
        return false;
    if (item == m_clearFaceAction)
        return !_faceImageView->imageRep().isNull();
    if (item == m_clearBackAction)
        return !_backImageView->imageRep().isNull();
    // Actions other than clear, set and rotate stay enabled.
    if (item != m_setFaceAction && item != m_setBackAction && item != m_rotateAction)
        return true;
    if ((item == m_setFaceAction || item == m_setBackAction) && !m_model.hasCandidateCards())
        return false;
    PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex);
    // Outside normal display the zoom view's bitmap decides, but the card checks below still use
    // the focused thumbnail.
    const QImage& bitmap = m_model.displayStatus() != PLMergeModel::kDisplayNormal ? _animationImageView->imageRep()
                                                                                   : (focused ? focused->imageRep() : QImage());
    if (bitmap.isNull() || !focused || !focused->mergeInfo())
        return false;
    // Set front is off when the focused card is already the front preview, and set back when it is
    // already the back preview.
    if (item == m_setFaceAction)
        return focused->mergeInfo()->previewFlag() != PLMergeInfo::kFacePreview;
    if (item == m_setBackAction)
        return focused->mergeInfo()->previewFlag() != PLMergeInfo::kBackPreview;
    return true;
}

// Merge, undo and turn --------------------------------------------------------------------------

void PLCardMergerWindowController::merge()
{
    // On failure only the buttons are refreshed. On success an undo step named after the merge
    // button is registered; it calls cancelMerge, and its result tells the undo manager whether
    // the undo worked.
    if (!m_model.merge()) {
        updateMergeButtonStatus();
        return;
    }
    _undoManager.registerUndo(_mergeButton->text(), [this] { return cancelMerge(); });
    updateCandidateCardsDisplay(nullptr);
    updateMergeButtonStatus();
}

bool PLCardMergerWindowController::cancelMerge()
{
    // The zoom out starts before the model undoes the merge, then the page is rebuilt from the
    // restored candidates.
    if (m_model.displayStatus() == PLMergeModel::kZoomed)
        startAnimations(_animationImageView);
    const bool undone = m_model.cancelMerge();
    if (undone)
        updateCandidateCardsDisplay(m_model.previewCandidate(1));
    updateMergeButtonStatus();
    return undone;
}

void PLCardMergerWindowController::undo()
{
    _undoManager.undo();
    updateMergeButtonStatus();
}

void PLCardMergerWindowController::updateCandidateCardsDisplay(const PLMergeInfoPtr&)
{
    // A zoomed view starts zooming out before the previews and the page are rebuilt from the
    // model.
    if (m_model.displayStatus() == PLMergeModel::kZoomed)
        startAnimations(_animationImageView);
    updatePreviewImages();
    changePage();
}

void PLCardMergerWindowController::rotate()
{
    PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex);
    if (!focused || !focused->mergeInfo() || focused->imageRep().isNull())
        return;
    // A nonzero rotate result leaves everything as it was. Otherwise the turned image is reloaded
    // from the card's PDF.
    if (m_model.rotate(focused->mergeInfo()) != 0)
        return;
    const QImage bitmap = PLMergeModel::loadImageRepWith(focused->mergeInfo()->pdfFilePath());
    // If the reload fails, error 82 is shown and the empty image is still set. imageDidChanged
    // then takes its empty-image path.
    if (bitmap.isNull())
        m_model.showError(82);
    focused->setImageRep(bitmap);
    imageDidChanged(focused);
}

// Zoom ------------------------------------------------------------------------------------------

QRect PLCardMergerWindowController::thumbnailFrameInWindow(PLMergeCardImageView* view) const
{
    // Dialog coordinates are used because the zoom view is a child of the dialog, not of the grid.
    return QRect(view->mapTo(this, QPoint(0, 0)), view->size());
}

void PLCardMergerWindowController::setWindowEnable(bool enable)
{
    // Only thumbnails holding a card are switched, so empty cells stay disabled when the window is
    // re-enabled.
    for (PLMergeCardImageView* view : std::as_const(m_thumbnails))
        if (view->mergeInfo())
            view->setEnabled(enable);
    _zoomSlider->setEnabled(enable);
    // The footer's buttons include the page buttons and rotate; the label is skipped. Undo and
    // merge are re-enabled only if their own conditions also hold.
    for (QAbstractButton* button : _footerBox->findChildren<QAbstractButton*>())
        button->setEnabled(enable);
    _cancelButton->setEnabled(enable && !m_model.undoRecords().isEmpty());
    _mergeButton->setEnabled(enable && m_model.canMerge());
}

void PLCardMergerWindowController::startAnimations(PLMergeCardImageView*)
{
    PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex);
    if (!focused)
        return;
    // The model decides the direction. Zooming in disables the rest of the window and places the
    // zoom view over the thumbnail with its image and card, then grows it to the scroll area.
    // Zooming out shrinks it back, and the window is re-enabled only when the animation ends. Any
    // other result starts nothing.
    const int direction = m_model.startZoom();
    if (direction == PLMergeModel::kZoomingIn) {
        setWindowEnable(false);
        updateRotateButtonStatus();
        _animationImageView->setImageRep(focused->imageRep());
        _animationImageView->setMergeInfo(focused->mergeInfo());
        _animationImageView->setGeometry(thumbnailFrameInWindow(focused));
        _animationImageView->show();
        _animationImageView->raise();
        zoomImageView(thumbnailFrameInWindow(focused), QRect(_scrollView->mapTo(this, QPoint(0, 0)), _scrollView->size()));
    } else if (direction == PLMergeModel::kZoomingOut) {
        updateRotateButtonStatus();
        zoomImageView(_animationImageView->geometry(), thumbnailFrameInWindow(focused));
    }
}

void PLCardMergerWindowController::zoomImageView(const QRect& from, const QRect& to)
{
    // Stopping first lets a new zoom replace a running one from the given start frame.
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

void PLCardMergerWindowController::animationDidEnd()
{
    // The state is read before the model moves it on, so the code knows which direction just
    // finished.
    const int before = m_model.displayStatus();
    m_model.zoomAnimationEnded();
    if (before == PLMergeModel::kZoomingIn) {
        updateRotateButtonStatus();
        _animationImageView->setFocus(Qt::OtherFocusReason);
    } else if (before == PLMergeModel::kZoomingOut) {
        // After zooming out, the window is re-enabled and focus returns to the thumbnail. The zoom
        // view is then hidden and let go of its card.
        setWindowEnable(true);
        if (PLMergeCardImageView* focused = getImageViewWith(m_model.pageInfo().focusCellIndex))
            doSelected(focused);
        updateRotateButtonStatus();
        updatePageBarStatus();
        _animationImageView->hide();
        _animationImageView->setMergeInfo(nullptr);
    }
}

// Views by index, card and kind -----------------------------------------------------------------

PLMergeCardImageView* PLCardMergerWindowController::getImageViewWith(int index) const
{
    // Gives null for -1, meaning no focus, and for any index past the created cells.
    return index >= 0 && index < m_thumbnails.size() ? m_thumbnails.at(index) : nullptr;
}

PLMergeCardImageView* PLCardMergerWindowController::getImageViewWithInfo(const PLMergeInfoPtr& info) const
{
    if (!info)
        return nullptr;
    // Cards are matched by cardId, not by pointer, and only the thumbnails of the current page are
    // searched.
    for (PLMergeCardImageView* view : m_thumbnails)
        if (view->mergeInfo() && view->mergeInfo()->cardId() == info->cardId())
            return view;
    return nullptr;
}

PLMergeCardImageView* PLCardMergerWindowController::previewImageView(int flag) const
{
    // 1 gives the front preview and 2 the back; any other value gives null.
    return flag == 1 ? _faceImageView : flag == 2 ? _backImageView : nullptr;
}

// Closing and help ------------------------------------------------------------------------------

void PLCardMergerWindowController::cancel()
{
    close();
}

void PLCardMergerWindowController::showHelp()
{
    // A nonzero result from the help lookup shows an error sheet over this window.
    if (LocateHelpPageByAnchor(QString::fromLatin1(kHelpAnchor)) != 0)
        PLMessage::ShowPLErrorMessageBySheet(this, 3, MessageCause::helpNotShown());
}

bool PLCardMergerWindowController::windowShouldClose()
{
    // The flag is set by closeWindow and by the exception path, and it lets a second close pass
    // without asking again.
    if (m_closingConfirmed)
        return true;
    // The question is asked only for scan data with at least two candidates. m_questionShowing
    // refuses further closes while the sheet is open.
    if (m_model.isFromScanData() && m_model.arrangedCandidates().size() >= 2) {
        if (m_questionShowing)
            return false;
        m_questionShowing = true;
        const int shown = PLMessage::ShowPLInfoMessageAlertSheet(
            this,
            [this](int answer, void*) {
                m_questionShowing = false;
                // Answer 1 closes through closeWindow, which saves preferences and sets the
                // confirmed flag, so the close that follows passes straight through.
                if (answer == 1)
                    closeWindow();
            },
            [this](int, void*) { m_questionShowing = false; }, nullptr, kCloseQuestion, kButtonYes, kButtonNo, QString());
        // A result of 0 refuses this close and leaves the decision to the callbacks. Any other
        // result clears the flag and lets the close go ahead.
        if (shown == 0)
            return false;
        m_questionShowing = false;
    }
    // Preferences, including the next-time check box, are saved on each close that is allowed
    // here.
    m_model.savePreferences(_willOpenNextTimeCheckBox->isChecked());
    return true;
}

void PLCardMergerWindowController::closeWindow()
{
    m_model.savePreferences(_willOpenNextTimeCheckBox->isChecked());
    m_closingConfirmed = true;
    close();
}

void PLCardMergerWindowController::reject()
{
    // Escape calls reject on a dialog. Routing it through close gives it the same confirmation
    // path as the other ways of closing.
    close();
}

void PLCardMergerWindowController::closeEvent(QCloseEvent* event)
{
    if (!windowShouldClose()) {
        event->ignore();
        return;
    }
    // The animation is stopped so that animationDidEnd cannot run after closing. done ends the
    // modal run with the stored return code.
    m_animation->stop();
    event->accept();
    done(_stopModalReturnCode);
}

void PLCardMergerWindowController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The layout is computed again once shown, when the scroll area's viewport has its real size.
    scaleImageView();
    updateResponderOrder();
}

void PLCardMergerWindowController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Skipped until the thumbnails exist, since before then there is nothing to lay out.
    if (!m_thumbnails.isEmpty())
        scaleImageView();
}
