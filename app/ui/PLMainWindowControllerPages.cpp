// The page operations on the selected card's image files: turning the shown page, swapping front
// and back, removing the back, and the merge window that adds backs to cards.
#include "app/ui/PLMainWindowController.h"

#include "app/core/DatabaseFolder.h"
#include "app/core/DiskUtilities.h"
#include "app/core/Logging.h"
#include "app/core/Globals.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "app/images/CardImageFiles.h"
#include "app/images/ManagedCardRecord.h"
#include "app/images/merge/PLCardMergerWindowController.h"
#include "app/ui/MainWindowMergeHost.h"
#include "app/ui/PLImageController.h"
#include "app/ui/logic/PLArrayController.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Whitespace-only text counts as blank, so a field holding "  " is treated like an empty one.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Joins a card's file name onto the database's card images folder; an empty name yields the folder
// itself, which the isDir checks in the handlers turn away.
QString imageFilePath(const QString& databaseFolder, const QString& name)
{
    return QDir(cardImagesFolder(databaseFolder)).filePath(name);
}

} // namespace

// Only kDBAttributesOK passes. Otherwise the lock controller first gets to explain through its own
// sheet, and the general message with the unusable-folder cause appears only when it showed none;
// callers skip their operation on false.
bool PLMainWindowController::passesFolderGuard()
{
    if (checkDBAttributes(m_database.folder()) == kDBAttributesOK)
        return true;
    if (!PLNetDBLockController::ShowErrorMessageAlertSheetByPathType(m_window.get()))
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), 48, MessageCause::databaseFolderUnusable());
    return false;
}

// Passes only when isInsideCardImagesFolder holds for the database folder; otherwise the path is
// logged and the message with the images-folder-is-link cause is shown.
bool PLMainWindowController::passesImagesFolderGuard()
{
    if (isInsideCardImagesFolder(m_database.folder()))
        return true;
    PLNSLog(QStringLiteral("The Images folder of the database is a link: nothing is written there. Path:[%@]"), m_database.folder());
    PLMessage::ShowPLErrorMessageBySheet(m_window.get(), 48, MessageCause::imagesFolderIsLink());
    return false;
}

// The volume holding path must have room for size plus the g_lDiskSize margin; checkDiskSize
// returning 0 passes, and any other result shows the error sheet and fails.
bool PLMainWindowController::passesSpaceGuard(const QString& path, uint64_t size)
{
    if (checkDiskSize(path, size + g_lDiskSize) == 0)
        return true;
    PLMessage::ShowPLErrorMessageBySheet(m_window.get(), 11);
    return false;
}

// The shared ending of a successful page change: the merge host's field rectangles for the card
// are cleaned (skipped for a null card), the change is saved, and the image pane reloads the
// selection in paneMode.
void PLMainWindowController::pageOperationDone(const ManagedObjectPtr& card, int paneMode)
{
    if (card)
        m_mergeHost->cleanRecordRect(card);
    saveAction();
    _imageController->setCardData(getSeleteRecords(), paneMode);
}

void PLMainWindowController::onRotateBar()
{
    endFolderNameEditing();
    // A shortcut or toolbar click can come while the item's enabling is stale.
    if (!validateMenuItem(QStringLiteral("onRotateBar")) || !passesFolderGuard() || !passesImagesFolderGuard())
        return;
    const ManagedObjectList selected = _acWndCard->selectedObjects();
    if (selected.isEmpty())
        return;
    const ManagedObjectPtr card = selected.first();
    // Any page other than 1 counts as the other side. Example: with page 2 shown and back "B.pdf",
    // B.pdf is turned at index 0; with page 2 shown and no back, index 1 of the face file; with
    // page 1 shown, index 0 of the face file.
    const bool otherPage = _imageController->getCurrentDisplayPage() != 1;
    const QString back = card->stringValue(QStringLiteral("back_Image_File"));
    // The shown back is its own file, or the second page of an older two-page front file.
    const bool backIsPageOfFront = otherPage && isBlank(back);
    const QString path = imageFilePath(m_database.folder(), otherPage && !isBlank(back) ? back : card->stringValue(QStringLiteral("face_Image_File")));
    if (QFileInfo(path).isDir() || !passesSpaceGuard(path))
        return;
    const int pages = GetPDFPageCount(path);
    if (pages < 1)
        return;
    ManagedCardRecord record(card.get());
    const int pageIndex = backIsPageOfFront ? 1 : 0;
    // A file of two or more pages goes through RotateMultiPageCard, which also gets the card
    // record; a one-page file is turned with RotatePDFPage.
    const int result = pages >= 2 ? RotateMultiPageCard(path, &record, pageIndex) : RotatePDFPage(path, pageIndex, 90);
    // A failed turn leaves the card and the pane as they were, without a message.
    if (result == 0)
        pageOperationDone(card, PLImageController::kModeRedisplay);
}

void PLMainWindowController::onSwapBar()
{
    endFolderNameEditing();
    if (!validateMenuItem(QStringLiteral("onSwapBar")) || !passesFolderGuard() || !passesImagesFolderGuard())
        return;
    const ManagedObjectList selected = _acWndCard->selectedObjects();
    if (selected.isEmpty() || !passesSpaceGuard(cardImagesFolder(m_database.folder())))
        return;
    const ManagedObjectPtr card = selected.first();
    ManagedCardRecord record(card.get());
    // Stays -1 when there is neither a back file name nor an existing face file, so nothing is
    // saved or redrawn.
    int result = -1;
    if (!isBlank(card->stringValue(QStringLiteral("back_Image_File")))) {
        result = ReverseCard(m_database.folder(), &record);
    } else {
        const QString face = card->stringValue(QStringLiteral("face_Image_File"));
        if (!isBlank(face) && QFileInfo::exists(imageFilePath(m_database.folder(), face)))
            result = ReverseMultiPageCard(m_database.folder(), &record);
    }
    if (result == 0)
        pageOperationDone(card, PLImageController::kModeNewImages);
}

void PLMainWindowController::onRemoveBar()
{
    endFolderNameEditing();
    if (!validateMenuItem(QStringLiteral("onRemoveBar")) || !passesFolderGuard() || !passesImagesFolderGuard())
        return;
    const auto failed = [this] {
        if (!PLNetDBLockController::ShowErrorMessageAlertSheetByPathType(m_window.get()))
            PLMessage::ShowPLErrorMessageBySheet(m_window.get(), 104);
    };
    const ManagedObjectList selected = _acWndCard->selectedObjects();
    // Only a single selection is acted on; none or several go to the failure sheet.
    const ManagedObjectPtr card = selected.size() == 1 ? selected.first() : nullptr;
    const QString face = card ? card->stringValue(QStringLiteral("face_Image_File")) : QString();
    const QString facePath = imageFilePath(m_database.folder(), face);
    if (!card || isBlank(face) || QFileInfo(facePath).isDir()) {
        failed();
        return;
    }
    if (!passesSpaceGuard(facePath))
        return;
    // Any answer other than 1 from the confirmation cancels.
    if (PLMessage::ShowPLInfoMessageBySheet(m_window.get(), QStringLiteral("IDS_MSG_IS_DELETEIMAGE"), 2, 3, QString()) != 1)
        return;
    // The question may have stood open a long while: the folder and the volume are looked at again.
    if (!passesFolderGuard() || !passesSpaceGuard(facePath))
        return;
    ManagedCardRecord record(card.get());
    // Without a back file name, RemovePDFPage takes index 1 out of the face file, the index
    // onRotateBar uses for a back kept inside the face file; otherwise DelBackImageInfo handles
    // the separate back.
    const int result = isBlank(card->stringValue(QStringLiteral("back_Image_File"))) ? RemovePDFPage(facePath, 1)
                                                                                   : DelBackImageInfo(m_database.folder(), &record);
    if (result != 0) {
        failed();
        return;
    }
    saveAction();
    _imageController->setCardData(getSeleteRecords(), PLImageController::kModeBackRemoved);
}

void PLMainWindowController::onMergeBar()
{
    if (!passesFolderGuard() || !passesImagesFolderGuard())
        return;
    endFolderNameEditing();
    if (!validateMenuItem(QStringLiteral("onMergeBar")))
        return;
    // The merge window runs modally on the stack, with the main window's merge host as its way
    // back into this controller; the image pane reloads only when the window reports the selected
    // card changed.
    PLCardMergerWindowController controller(m_window.get());
    controller.setMainWinController(m_mergeHost.get());
    controller.showModalWindow(PLMergeModel::kModeSearch, {});
    if (controller.isSelectedCardBeChanged())
        _imageController->setCardData(getSeleteRecords(), PLImageController::kModeReload);
}
