/*
 * Runs the main window's image pane. It shows the selected card's front and back, either as a
 * whole PDF or as scanner bitmaps turned upright, and keeps _toolBarState in step with what is
 * shown, zoomed and available; the toolbar and menus read that bitmask. setCardData is the entry
 * point; its mode picks a reload, a redisplay, a field box or a back-page removal, and each path
 * ends by emitting toolBarStateChanged. The controller also handles the flip button, the side pane
 * that holds the editor and attachments with its saved width and visibility, and a View menu that
 * is validated both before showing and before acting.
 */
#include "app/ui/PLImageController.h"

#include "app/core/BundleImage.h"
#include "app/core/Globals.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLChecker.h"
#include "app/core/PLMainWindowHost.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "app/images/CardBitmapUtilities.h"
#include "app/images/CardImageFiles.h"
#include "app/images/CardPdfCheck.h"
#include "app/images/CardPdfDecoding.h"
#include "app/images/PLImageCreator.h"
#include "app/ui/PLAttachmentController.h"
#include "app/ui/PLExportItemController.h"
#include "app/ui/logic/ImagePaneState.h"
#include "app/ui/logic/MainWindowLayout.h"
#include "app/ui/logic/ToolbarValidation.h"
#include "app/ui/views/PLImageView.h"
#include "app/ui/views/PLScrollView.h"
#include "app/ui/views/PLTextField.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferenceDomain.h"
#include "platform/store/DatabaseLayout.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

using namespace ToolbarValidation;
using namespace ImagePaneState;

// The handlers ignore the notification's object, so a posting from anywhere moves this pane's
// button. The cursor source is kept as a function that showButton calls.
PLImageController::PLImageController(const OpenDatabase& database, QObject* parent) : QObject(parent), m_database(database)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(kHideButtonNotification), [this](const Notification&) { hideButton(); });
    center.addObserver(this, QString::fromLatin1(kShowButtonNotification), [this](const Notification&) { showButton(); });
    center.addObserver(this, QString::fromLatin1(kSetButtonPosNotification), [this](const Notification&) { setButtonPos(); });
    center.addObserver(this, QString::fromLatin1(kShowAttachmentsNotification), [this](const Notification&) { showAttachmentsBy(); });
    m_cursorPosition = [] { return QCursor::pos(); };
}

PLImageController::~PLImageController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // Cancels the zero-delay blocks that capture this, such as those from sideBar and
    // showAttachView.
    Scheduler::shared().cancelPreviousPerformRequests(this);
}

void PLImageController::awakeFromNib()
{
    const PlistValue width = PreferenceDomain::standard().value(QString::fromLatin1(MainWindowLayout::kDetailViewWidth));
    // Only a numeric saved width is used, raised to kDetailMinWidth.
    if (width.isNumber())
        _hSplitViewWidth = std::max(MainWindowLayout::kDetailMinWidth, int(width.toReal()));
    if (_switchViewButton) {
        _switchViewButton->setIcon(bundleImage(QStringLiteral("Front_Back.tiff")));
        // The icon is 12 pixels smaller than the button in each dimension. The button stays hidden
        // until a back side exists.
        _switchViewButton->setIconSize(_switchViewButton->size() - QSize(12, 12));
        _switchViewButton->hide();
        connect(_switchViewButton, &QToolButton::clicked, this, &PLImageController::switchViewButtonAction);
    }
    if (_detailSideView && _detailSideView->layout())
        _margin = _detailSideView->layout()->contentsMargins().right();
    if (_switchBtn)
        connect(_switchBtn, &QToolButton::clicked, this, &PLImageController::showAttachOrDetailView);
    createViewMenu();
}

// --- the shown cards

QString PLImageController::imagesFolder() const
{
    // In read-only mode, images are read from the read-only database path rather than the open
    // database's folder.
    const QString database = PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly ? g_strCurReadOnlyDBPath : m_database.folder();
    return DatabaseLayout::imagesFolderPath(database);
}

// Falls back to the cardID plus "_N1.pdf" when face_Image_File is empty; for example, card A12
// gives A12_N1.pdf in the images folder. Without either, the result is empty.
QString PLImageController::frontPathOf(const CardDict& card) const
{
    QString name = card.value(QStringLiteral("face_Image_File")).toString();
    if (name.isEmpty()) {
        const QString cardID = card.value(QStringLiteral("cardID")).toString();
        if (cardID.isEmpty())
            return {};
        name = cardID + QStringLiteral("_N1.pdf");
    }
    return QDir(imagesFolder()).filePath(name);
}

QString PLImageController::backPathOf(const CardDict& card) const
{
    const QString name = card.value(QStringLiteral("back_Image_File")).toString();
    // There is no fallback name: a blank back file name means no back path.
    return PLChecker::isBlank(name) ? QString() : QDir(imagesFolder()).filePath(name);
}

void PLImageController::setCardData(const QList<CardDict>& cards, int mode)
{
    if (cards.isEmpty())
        clearPane();
    else {
        // With two or more cards, the m_currentSelected callback may pick which card drives the
        // pane. If it is unset or gives nothing, the first card is used, as it always is for a
        // single card.
        std::optional<CardDict> chosen;
        if (cards.size() >= 2 && m_currentSelected)
            chosen = m_currentSelected();
        _dicCardInfo = chosen.value_or(cards.first());
        switch (mode) {
        case kModeClearBoxes:
            clearBox();
            if (cards.size() >= 2)
                setToolBarState(someCardHasMail(cards) ? _toolBarState | kSomeMail : _toolBarState & ~kSomeMail);
            updateRecognizeBox();
            break;
        case kModeRedisplay:
            redisplayVisibleSide();
            break;
        case kModeNewImages:
            loadNewImages();
            break;
        case kModeSelected:
        case kModeReload:
            showSelectedCards(cards, mode);
            break;
        case kModeBackRemoved:
            backPageRemoved();
            break;
        default:
            // A field tag within range, other than kTagNoBox, shows that field's box; any other
            // mode reaches only the common end.
            if (mode >= kFirstFieldTag && mode <= kLastFieldTag && mode != kTagNoBox)
                showFieldBox(mode);
            break;
        }
    }
    // The common end: the toolbar validates, the editor shows the selected card.
    if (PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly)
        setEditorEnabled(false);
    if (_exportController)
        _exportController->reloadFields();
    emit toolBarStateChanged();
}

void PLImageController::clearPane()
{
    _dicCardInfo.clear();
    _cardId.clear();
    // Set directly, without a signal, since setCardData emits toolBarStateChanged at its end.
    _toolBarState = 0;
    setEditorEnabled(false);
    if (_faceImageView)
        _faceImageView->setImage(QImage());
    if (_backImageView)
        _backImageView->setImage(QImage());
    if (_switchViewButton)
        _switchViewButton->hide();
    setAttachmentCard(QString());
    setBothMoveImage(false);
}

void PLImageController::showSelectedCards(const QList<CardDict>& cards, int mode)
{
    const bool several = cards.size() >= 2;
    // A single card always counts as having mail.
    const bool mail = !several || someCardHasMail(cards);
    setToolBarState(mail ? _toolBarState | kSomeMail : _toolBarState & ~kSomeMail);
    const QString cardID = _dicCardInfo.value(QStringLiteral("cardID")).toString();
    // Reselecting the card already shown in kModeSelected keeps the images and updates only the
    // state; kModeReload always reloads.
    if (mode == kModeSelected && !_cardId.isEmpty() && _cardId == cardID) {
        // With several cards the front is shown, flipping back if the back is up.
        if (several && !frontShown())
            switchViewButtonAction();
        // No image was reloaded, so the state saved by the last display is reused.
        UptateToolBarState(cards, _stateForCurPDF);
        if (several) {
            setAttachmentCard(QString());
            setEditorEnabled(false);
            setBothMoveImage(true);
            clearBox();
        } else {
            setAttachmentCard(_cardId);
            setEditorEnabled(_imageType == kImageOwnPdf || (_imageType == kImageScanner && frontShown()));
            if (_imageType == kImageScanner && _operatorState == 1) {
                setBothMoveImage(false);
                clearBox();
            }
        }
    } else {
        setEditorEnabled(!several);
        _cardId = cardID;
        setAttachmentCard(several ? QString() : _cardId);
        const QString front = frontPathOf(_dicCardInfo);
        int state = kStateNothing;
        if (front.isEmpty()) {
            _imageType = kImageMissing;
            setBothMoveImage(false);
        } else {
            _imageType = frontImageTypeWritingPlaceholder(front);
            // Move mode is off only for a single card that is not its own PDF while _operatorState
            // is nonzero. For example, a single scanner card with operator state 1 gets move
            // false.
            setBothMoveImage(!(!several && _imageType != kImageOwnPdf && _operatorState != 0));
            state = pdfImageDisplay(front, backPathOf(_dicCardInfo));
        }
        UptateToolBarState(cards, state);
        showFront(true);
    }
    // Without a back side the flip button hides; otherwise the posted notification lets showButton
    // decide by the pointer position.
    if (!(_toolBarState & kBackSide)) {
        if (_switchViewButton)
            _switchViewButton->hide();
    } else
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kShowButtonNotification));
    // UptateToolBarState replaces the whole state, so the mail bit is set again here.
    if (mail)
        setToolBarState(_toolBarState | kSomeMail);
    updateRecognizeBox();
}

// Returns CheckPDF's type unless the front is missing. A missing front gets a placeholder image
// written, and success (0) counts as the card's own PDF. On failure, each card ID is reported once
// for this controller's life, and kImageMissing is returned.
int PLImageController::frontImageTypeWritingPlaceholder(const QString& frontPath)
{
    const int type = CheckPDF(frontPath);
    if (type != kPdfMissing)
        return type;
    const int written = PLImageCreator::writeCardImage(m_database.folder(), _dicCardInfo);
    if (written == 0)
        return kImageOwnPdf;
    // A database that cannot take the placeholder would say so on every selection of the card.
    if (!m_placeholderReported.contains(_cardId)) {
        m_placeholderReported.insert(_cardId);
        if (written == 4)
            PLMessage::ShowPLErrorMessageBySheet(static_cast<QWidget*>(nullptr), kMsgPlaceholderText);
        else if (written == kCardImagesFolderRefused)
            PLMessage::ShowPLErrorMessageBySheet(static_cast<QWidget*>(nullptr), kMsgImagesFolderRefused, MessageCause::imagesFolderIsLink());
        else if (!PLNetDBLockController::ShowErrorMessageByPathType())
            PLMessage::ShowPLErrorMessageBySheet(static_cast<QWidget*>(nullptr), kMsgPlaceholderFailed);
    }
    return kImageMissing;
}

bool PLImageController::turnUpright(CardBitmap* side)
{
    // A null image or zero rotation succeeds without change. After a turn the rotation is reset to
    // 0, so a repeat is a no-op.
    if (side->image.isNull() || side->info.rotation == 0)
        return true;
    QImage turned;
    if (RotateBitmapImageRep(side->image, side->info.rotation, &turned) != 0)
        return false;
    side->image = turned;
    side->info.rotation = 0;
    return true;
}

// Own-PDF cards show the whole document in the face view. Scanner cards show the bitmaps and fall
// back to the whole PDF when the bitmaps cannot be read. Any other image type, or a failure,
// clears both views and turns the editor off. The resulting state is also kept in _stateForCurPDF
// for a later reselection.
int PLImageController::pdfImageDisplay(const QString& frontPath, const QString& backPath)
{
    if (frontPath.isEmpty())
        return kStateNothing;
    int state = kStateNothing;
    auto showWholePdf = [&](int shownState) {
        std::unique_ptr<PdfPageRenderer> pdf;
        // A document with no pages counts as a failure.
        if (AcquireCardImageFromAllPDF(frontPath, &pdf) != 0 || !pdf || pdf->pageCount() < 1)
            return false;
        // The renderer's ownership moves into a shared_ptr that the view keeps.
        _faceImageView->setTextPdfImage(std::shared_ptr<PdfPageRenderer>(std::move(pdf)));
        _backImageView->setImage(QImage());
        state = shownState;
        return true;
    };
    bool shown = false;
    if (_imageType == kImageOwnPdf)
        shown = showWholePdf(kStateOwnPdf);
    else if (_imageType == kImageScanner) {
        CardBitmap front, back;
        if (AcquireCardImages(frontPath, backPath, &front, &back) != 0)
            shown = showWholePdf(kStateScannerAsPdf);
        else {
            shown = true;
            // A failed turn shows what was turned so far, with nothing offered for it.
            if (turnUpright(&front) && turnUpright(&back))
                state = back.image.isNull() ? kStateScannerFront : kStateScannerFrontAndBack;
            _faceImageView->setImage(front.image);
            _backImageView->setImage(back.image);
        }
    }
    if (!shown) {
        _faceImageView->setImage(QImage());
        _backImageView->setImage(QImage());
        setEditorEnabled(false);
        state = kStateNothing;
    }
    _stateForCurPDF = state;
    return state;
}

void PLImageController::UptateToolBarState(const QList<CardDict>& cards, int state)
{
    const QDir images(imagesFolder());
    // File names in the cards are checked for existence in the current images folder.
    setToolBarState(ImagePaneState::UptateToolBarState(cards, state, [&](const QString& name) { return QFile::exists(images.filePath(name)); }));
}

int PLImageController::getToolBarState() const
{
    // The returned bits are masked by the red-box state, while _toolBarState itself stays
    // unmasked.
    return maskedToolBarState(_toolBarState, _faceImageView && _faceImageView->getRedBoxState());
}

void PLImageController::setToolBarState(int state)
{
    // The signal fires only on a real change.
    if (state == _toolBarState)
        return;
    _toolBarState = state;
    emit toolBarStateChanged();
}

void PLImageController::redisplayVisibleSide()
{
    PLImageView* view = visibleView();
    // The zoom step is read before setImage and restored after it, so the redisplayed side keeps
    // its zoom. A failed read leaves the old image in place.
    const int step = view->currentRate();
    CardBitmap side;
    const bool front = view == _faceImageView;
    if (AcquireCardImages(frontPathOf(_dicCardInfo), backPathOf(_dicCardInfo), front ? &side : nullptr, front ? nullptr : &side) != 0
        || !turnUpright(&side))
        return;
    view->setImage(side.image);
    view->setCurrentRate(step);
    view->imageZoom();
}

void PLImageController::loadNewImages()
{
    CardBitmap front, back;
    if (AcquireCardImages(frontPathOf(_dicCardInfo), backPathOf(_dicCardInfo), &front, &back) != 0 || !turnUpright(&front)
        || !turnUpright(&back))
        return;
    _faceImageView->setImage(front.image);
    _backImageView->setImage(back.image);
    // Both zoom-limit bits are cleared for the new images, and the result is kept for a
    // reselection of the same card.
    setToolBarState(_toolBarState & ~(kZoomedInFully | kZoomedOutFully));
    _stateForCurPDF = _toolBarState;
}

void PLImageController::backPageRemoved()
{
    if (!frontShown())
        showFront(true);
    // The back bit gives way to back-addable. faceButtonAction then recomputes the zoom bits and
    // the editor state for the front.
    setToolBarState((_toolBarState & ~kBackSide) | kBackAddable);
    _backImageView->setImage(QImage());
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kHideButtonNotification));
    faceButtonAction();
}

// --- field boxes

bool PLImageController::chineseInterface() const
{
    return isChineseInterface(getLocalString(QStringLiteral("IDS_RESOURCE_LANG_ID")));
}

QRectF PLImageController::getBoxFromCardInfo(int tag) const
{
    if (_dicCardInfo.isEmpty())
        return {};
    // An empty card dictionary gives a null rectangle.
    return ImagePaneState::getBoxFromCardInfo(_dicCardInfo, tag, chineseInterface());
}

void PLImageController::showRecognationRect(const QRectF& rect)
{
    _faceImageView->setRecognizedBoxRect(rect);
}

void PLImageController::clearBox()
{
    _faceImageView->clearBox();
    _faceImageView->update();
}

void PLImageController::showFieldBox(int tag)
{
    showRecognationRect(getBoxFromCardInfo(tag));
}

void PLImageController::updateRecognizeBox()
{
    QWidget* window = _faceImageView ? _faceImageView->window() : nullptr;
    // Only when the window's focus is a PLTextField is its field's box shown, using type 1.
    if (auto* field = window ? qobject_cast<PLTextField*>(window->focusWidget()) : nullptr)
        recogniseAreaOrGetArea(field->tag(), 1);
}

bool PLImageController::getRedBoxState() const
{
    // The red box counts only while kImageOperationApplies is set.
    return (_toolBarState & kImageOperationApplies) && _faceImageView->getRedBoxState();
}

QRectF PLImageController::getRecognizeBox() const
{
    return _faceImageView->getRedBoxRect();
}

// Type 0 sends a drawn red box with the field tag through detailReg, or shows the stored box when
// none is drawn. Any other type shows the stored box, but clears it when it has zero width or
// height.
void PLImageController::recogniseAreaOrGetArea(int tag, int type)
{
    if (type == 0) {
        if (_faceImageView->getRedBoxState())
            emit detailReg(_faceImageView->getRedBoxRect(), tag);
        else
            showFieldBox(tag);
        return;
    }
    const QRectF rect = getBoxFromCardInfo(tag);
    if (rect.width() != 0 && rect.height() != 0)
        showRecognationRect(rect);
    else
        clearBox();
}

// --- zoom and flipping

bool PLImageController::frontShown() const
{
    // Without a face scroll view, the front counts as shown.
    return !_faceScrollView || !_faceScrollView->isHidden();
}

PLImageView* PLImageController::visibleView() const
{
    return frontShown() ? _faceImageView : _backImageView;
}

int PLImageController::getCurrentDisplayPage() const
{
    return frontShown() ? 1 : 2;
}

void PLImageController::zoomIn()
{
    PLImageView* view = visibleView();
    view->zoomIn();
    // The zoom-limit bits are recomputed from the view's new rate and kept for a reselection.
    setToolBarState(zoomBitsAfterZoomIn(_toolBarState, view->currentRate()));
    _stateForCurPDF = _toolBarState;
}

void PLImageController::zoomOut()
{
    PLImageView* view = visibleView();
    view->zoomOut();
    setToolBarState(zoomBitsAfterZoomOut(_toolBarState, view->currentRate()));
    _stateForCurPDF = _toolBarState;
}

void PLImageController::moveImageOrDrawBox(int flag)
{
    // Flag 0 means moving the image; any other value means drawing a box, which showSelectedCards
    // also reads.
    _operatorState = flag;
    setBothMoveImage(flag == 0);
}

void PLImageController::setBothMoveImage(bool move)
{
    for (PLImageView* view : {_faceImageView, _backImageView})
        if (view)
            view->setIsMoveImage(move);
}

void PLImageController::showFront(bool front)
{
    // Needs both scroll views. Only the side made visible recomputes its frame.
    if (!_faceScrollView || !_backScrollView)
        return;
    _faceScrollView->setVisible(front);
    _backScrollView->setVisible(!front);
    (front ? _faceImageView : _backImageView)->updateViewFrame();
}

void PLImageController::switchViewButtonAction()
{
    if (!frontShown())
        faceButtonAction();
    else
        backButtonAction();
    _stateForCurPDF = _toolBarState;
}

void PLImageController::faceButtonAction()
{
    showFront(true);
    // The front is recognizable and the back is not. The editor follows read-only mode on the
    // front but is always off on the back. toolBarStateChanged is emitted even when
    // setToolBarState saw no change.
    setToolBarState(zoomBitsForStep(_toolBarState, _faceImageView->currentRate()) | kRecognizable);
    setEditorEnabled(PLNetDBLockController::dbOpenMode() != PLNetDBLockController::kOpenModeReadOnly);
    _stateForCurPDF = _toolBarState;
    emit toolBarStateChanged();
}

void PLImageController::backButtonAction()
{
    showFront(false);
    setToolBarState(zoomBitsForStep(_toolBarState, _backImageView->currentRate()) & ~kRecognizable);
    setEditorEnabled(false);
    _stateForCurPDF = _toolBarState;
    emit toolBarStateChanged();
}

void PLImageController::setEditorEnabled(bool enabled)
{
    if (_exportController)
        _exportController->setControlEnabled(enabled);
}

void PLImageController::setAttachmentCard(const QString& cardID)
{
    if (_attachmentController)
        _attachmentController->setCardID(cardID);
}

// --- the flip button

void PLImageController::hideButton()
{
    if (_switchViewButton)
        _switchViewButton->hide();
}

void PLImageController::showButton()
{
    // Only with a back side. The pointer is mapped into the scroll views' parent and tested
    // against the visible one.
    if (!_switchViewButton || !_faceScrollView || !(_toolBarState & kBackSide))
        return;
    const QWidget* host = _faceScrollView->parentWidget();
    const QPoint mouse = host ? host->mapFromGlobal(m_cursorPosition()) : QPoint();
    // Either side's scroll view fills the same place; the visible one holds the pointer.
    PLScrollView* shown = frontShown() ? _faceScrollView : _backScrollView;
    if (shown->geometry().contains(mouse)) {
        setButtonPos();
        _switchViewButton->show();
        _switchViewButton->raise();
    }
}

void PLImageController::setButtonPos()
{
    if (!_switchViewButton || !_faceScrollView)
        return;
    const PLScrollView* shown = frontShown() ? _faceScrollView : _backScrollView;
    const QRect frame = shown->geometry();
    _switchViewButton->resize(48, 48);
    // A 48 by 48 button sits 15 pixels inside the bottom-right corner; a frame at (0, 0) sized 600
    // by 400 moves it to (537, 337).
    _switchViewButton->move(frame.x() + frame.width() - 48 - 15, frame.y() + frame.height() - 48 - 15);
}

// --- side pane

bool PLImageController::sidePaneOpen() const
{
    // A pane collapsed to 1 pixel or less counts as closed even while visible.
    return _detailSideView && _detailSideView->isVisibleTo(_detailSideView->window()) && _detailSideView->width() > 1;
}

void PLImageController::sideBar()
{
    if (!_detailSideView || !_hSplitView)
        return;
    if (sidePaneOpen()) {
        // Collapsing first records the current width for reopening.
        collapseImageViewAtIndex(kCloseSidePane);
        // A name being edited in the attachments is committed before its list goes away.
        const QWidget* focus = _detailSideView->window()->focusWidget();
        if (_attachTableScrollView && focus && focus != _attachTableScrollView && _attachTableScrollView->isAncestorOf(focus))
            _attachTableScrollView->setFocus(Qt::OtherFocusReason);
        _detailSideView->hide();
        // The zero-delay perform lets the hide settle before the focus update is requested.
        Scheduler::shared().performAfterDelay(this, QStringLiteral("updateFirstResponder"), 0, [this] { emit firstResponderUpdateRequested(); });
    } else {
        _detailSideView->show();
        collapseImageViewAtIndex(kOpenSidePane);
        setRightGrayMarginSize();
    }
    _hSplitView->update();
}

// Opening clamps the saved width so the image keeps kImageRoomBesideSidePane of the window, and
// gives the image side whatever remains after the pane and the divider. Closing records a width
// above 1 pixel before collapsing the pane to 0, so the next opening restores it.
void PLImageController::collapseImageViewAtIndex(int index)
{
    if (!_detailSideView || !_hSplitView)
        return;
    const int divider = _hSplitView->handleWidth();
    if (index == kOpenSidePane) {
        const int windowWidth = _detailSideView->window()->width();
        if (_hSplitViewWidth + kImageRoomBesideSidePane > windowWidth)
            _hSplitViewWidth = windowWidth - kImageRoomBesideSidePane;
        _hSplitView->setSizes({_hSplitView->width() - _hSplitViewWidth - divider, _hSplitViewWidth});
    } else if (index == kCloseSidePane) {
        if (_detailSideView->width() > 1)
            _hSplitViewWidth = _detailSideView->width();
        _hSplitView->setSizes({_hSplitView->width() - divider, 0});
    }
}

bool PLImageController::attachmentsShown() const
{
    return _attachTableScrollView && !_attachTableScrollView->isHidden();
}

void PLImageController::showAttachOrDetailView()
{
    if (!_attachTableScrollView)
        return;
    // Toggles the list, stores the choice as 1 or 0, and shows the Down icon while the list is
    // visible.
    const bool show = !attachmentsShown();
    // The bar stays below the editor: at the pane's foot alone, on top of the list with it.
    _attachTableScrollView->setVisible(show);
    PreferenceDomain::standard().setValue(QString::fromLatin1(kShowAttach), show ? 1 : 0);
    if (_switchBtn)
        _switchBtn->setIcon(bundleImage(show ? QStringLiteral("Down.png") : QStringLiteral("Up.png")));
    if (_exportController)
        _exportController->setFrameRect(PLExportItemController::kFormHeight);
    if (_detailSideView)
        _detailSideView->update();
}

void PLImageController::showAttachmentsBy()
{
    // Opens the pane through a signal if needed, then shows the attachments; it never hides them.
    if (!sidePaneOpen())
        emit editViewStatusRequested(true);
    if (!attachmentsShown())
        showAttachOrDetailView();
}

void PLImageController::setRightGrayMarginSize()
{
    if (!_detailSideView || !_detailCardView || !_detailSideView->layout())
        return;
    // The layout is reactivated only when the gap between the side view and the card view differs
    // from the margin saved in awakeFromNib.
    if (_detailSideView->width() - _detailCardView->width() != _margin)
        _detailSideView->layout()->activate();
}

void PLImageController::SaveDetailViewWidth()
{
    PreferenceDomain& preferences = PreferenceDomain::standard();
    // An open pane stores its current width; a closed one stores the saved width, clamped to leave
    // the image its room.
    const bool shown = sidePaneOpen();
    if (shown)
        _hSplitViewWidth = _detailSideView->width();
    else if (_detailSideView)
        _hSplitViewWidth = std::min(_hSplitViewWidth, _detailSideView->window()->width() - kImageRoomBesideSidePane);
    preferences.setValue(QString::fromLatin1(MainWindowLayout::kShowDetailView), shown ? 1 : 0);
    preferences.setValue(QString::fromLatin1(MainWindowLayout::kDetailViewWidth), _hSplitViewWidth);
}

void PLImageController::SetDetailViewWidth()
{
    if (sidePaneOpen())
        _hSplitViewWidth = _detailSideView->width();
}

void PLImageController::updateImgView()
{
    for (PLImageView* view : {_faceImageView, _backImageView})
        if (view)
            view->updateViewFrame();
}

void PLImageController::showAttachView()
{
    // Only shows the attachments when the saved choice is 1; it never hides them.
    if (PreferenceDomain::standard().value(QString::fromLatin1(kShowAttach)).toInteger(0) == 1 && !attachmentsShown())
        showAttachOrDetailView();
    // The scroll views' frame updates and the editor's placement wait a turn of the event loop,
    // while the image views are reinitialised now.
    Scheduler::shared().performAfterDelay(this, QStringLiteral("framechanged:"), 0, [this] {
        for (PLScrollView* scroll : {_faceScrollView, _backScrollView})
            if (scroll)
                scroll->framechanged();
    });
    Scheduler::shared().performAfterDelay(this, QStringLiteral("setdetailviewpos"), 0, [this] {
        if (_exportController)
            _exportController->setdetailviewpos();
    });
    for (PLImageView* view : {_faceImageView, _backImageView}) {
        if (!view)
            continue;
        view->imageInitializationDisplay();
        view->updateViewFrame();
        view->update();
    }
}

// --- the View menu

void PLImageController::createViewMenu()
{
    QWidget* window = _faceScrollView ? _faceScrollView->window() : nullptr;
    // Without the face scroll view's window, no menu is built.
    if (!window)
        return;
    m_viewMenu = new QMenu(getLocalString(QStringLiteral("IDS_MENU_VIEW")), window);
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));
    struct Item {
        const char* action;
        const char* titleKey;
        void (PLImageController::*slot)();
    };
    const Item items[] = {
        {"faceButtonAction", "IDS_MENU_SHOW_FRONT", &PLImageController::faceButtonAction},
        {"backButtonAction", "IDS_MENU_SHOW_BACK", &PLImageController::backButtonAction},
        {"showAttachOrDetailView", "IDS_MENU_SHOW_ATTACHMENTS", &PLImageController::showAttachOrDetailView},
    };
    for (const Item& item : items) {
        QAction* action = m_viewMenu->addAction(getLocalString(QString::fromLatin1(item.titleKey)));
        // The object name is what validateMenuItem matches on.
        action->setObjectName(QString::fromLatin1(item.action));
        const auto slot = item.slot;
        // A shortcut can fire while the item shows a stale state: the rule is checked again.
        connect(action, &QAction::triggered, this, [this, action, slot] {
            if (validateMenuItem(action))
                (this->*slot)();
        });
    }
    // Only the attachments item, which is added last, is checkable.
    m_viewMenu->actions().last()->setCheckable(true);
    connect(m_viewMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : m_viewMenu->actions())
            action->setEnabled(validateMenuItem(action));
    });
}

bool PLImageController::validateMenuItem(QAction* item) const
{
    // Each validation ends any folder-name editing in progress.
    if (_mainWinController)
        _mainWinController->endFolderNameEditing();
    const QString action = item->objectName();
    if (action == QLatin1String("showAttachOrDetailView"))
        item->setChecked(attachmentsShown());
    if (_mainWinController && _mainWinController->hasAttachedSheet())
        return false;
    const bool backSide = _toolBarState & kBackSide;
    // Flipping to the front needs a back side that is currently shown, and flipping to the back
    // needs the front shown; any unknown name is disabled.
    if (action == QLatin1String("faceButtonAction"))
        return backSide && !frontShown();
    if (action == QLatin1String("backButtonAction"))
        return backSide && frontShown();
    if (action == QLatin1String("showAttachOrDetailView"))
        return sidePaneOpen();
    return false;
}
