/*
 * Manages each card's PDF files in a database's Images folder, named <cardID>_N1.pdf for the front
 * and <cardID>_N2.pdf for the back. importCardImageFile reads the arriving PDF, then
 * writeImportedCardFiles checks the target again and writes one page as the front or splits two
 * pages into front and back, and recordImportedCardFiles stores the names on the card.
 * exportCardImageFile joins a front and a back into one PDF elsewhere. RotateMultiPageCard,
 * ReverseMultiPageCard and RemovePDFPage first save an older two-page front whole as <cardID>.pdf,
 * then rewrite it. ReverseCard swaps files through the rename held by renameFunction, which
 * setCardFileRename replaces.
 */
#include "app/images/CardImageFiles.h"

#include "app/core/DiskUtilities.h"
#include "app/core/PLChecker.h"
#include "app/images/CardPdfCheck.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathCompare.h"
#include "platform/foundation/TemporaryWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Keys read from and written to a card record; the back page key is spelled with a lowercase
// "page", unlike the face page key.
const QString kFaceFile = QStringLiteral("face_Image_File");
const QString kFacePage = QStringLiteral("face_Image_Page");
const QString kOtherPage = QStringLiteral("other_Image_Page");
const QString kBackFile = QStringLiteral("back_Image_File");
const QString kBackPage = QStringLiteral("back_Image_page");
const QString kCardID = QStringLiteral("cardID");
// Log format whose %@ placeholder takes the folder that lacked space.
const QString kNoDiskSpace = QStringLiteral("No enough disk space! [%@]");

// The default rename, which std::rename reports as done only when it returns 0.
bool posixRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

CardFileRename& renameFunction()
{
    // A function-local static, made on first use, so setCardFileRename and ReverseCard share one
    // rename for the whole program.
    static CardFileRename rename = posixRename;
    return rename;
}

QString text(const CardRecord& card, const QString& key)
{
    QVariant value = card.valueForKey(key);
    return value.isNull() ? QString() : value.toString();
}

// A file name taken from a card must name a file inside the Images folder, nothing else.
bool isPlainName(const QString& name)
{
    // Rejects empty names, names holding '/', and the two dot names, so a name joined to the
    // Images folder cannot climb out of it or name the folder itself; e.g. "../x.pdf" fails on
    // '/'.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// "<folder>/<cardID>_N1.pdf" with its "_N1.pdf" replaced; empty when the path lacks it.
QString siblingOfFront(const QString& frontPath, const QString& suffix)
{
    // E.g. "/db/Images/42_N1.pdf" with ".pdf" gives "/db/Images/42.pdf"; a path with any other
    // ending gives empty, which callers answer with -50.
    if (!frontPath.endsWith(QLatin1String(kFrontSuffix)))
        return {};
    return frontPath.left(frontPath.size() - int(qstrlen(kFrontSuffix))) + suffix;
}

// A one-page document holding a copy of `page`.
std::unique_ptr<PdfDocument> singlePage(PdfDocument& source, int page, const std::optional<QString>& creator)
{
    std::unique_ptr<PdfDocument> single = PdfDocument::createEmpty();
    // std::vector::at throws for a page beyond the source, and callers catch that as
    // std::exception.
    single->appendPage(source.pages().at(size_t(page)));
    // Without a creator the copy gets no Creator entry at all.
    if (creator)
        single->setInfoText("/Creator", *creator);
    return single;
}

// The Creator a written card file keeps, or the system's own when it has none.
QString creatorOrScanner(PdfDocument& document)
{
    std::optional<QString> creator = document.infoText("/Creator");
    return creator ? *creator : QString::fromLatin1(kScannerCreator);
}

// Copies a file to a new name that must not exist yet; with the durable kind the copy reaches
// the disk before it appears under its name.
bool copyToNewFile(const QString& source, const QString& target, PdfDocument::Durability durability)
{
    // An existing target refuses the copy, so a back already on disk is never replaced; an
    // unreadable or empty source fails too.
    if (QFileInfo::exists(target))
        return false;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return !bytes.isEmpty() && replaceFile(target, bytes, durability);
}

QString timeStamp()
{
    // Millisecond stamp appended to the front's name to park it under an unused name during a
    // swap.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

// Splits a two-page card document into its front and back files: the back first, then the
// front over the old two-page file; a failed front takes the new back away again.
bool writeSplitCard(PdfDocument& document, int frontPage, const QString& frontPath, const QString& backPath)
{
    std::optional<QString> creator = document.infoText("/Creator");
    // The page not chosen as front, 1 - frontPage, becomes the back; so frontPage 1 swaps the
    // sides. Both pages keep the source's Creator.
    std::unique_ptr<PdfDocument> reverse = singlePage(document, 1 - frontPage, creator);
    std::unique_ptr<PdfDocument> face = singlePage(document, frontPage, creator);
    // The back is written first: if that fails the front file is still the untouched two-page
    // original.
    if (!PLPDFWriteToFile(*reverse, backPath))
        return false;
    if (!PLPDFWriteToFile(*face, frontPath)) {
        // Removing the new back keeps the card from having a back while its front still holds both
        // pages.
        QFile::remove(backPath);
        return false;
    }
    return true;
}

} // namespace

QString cardImagesFolder(const QString& databaseFolder)
{
    return QDir(databaseFolder).filePath(QLatin1String(DatabaseLayout::kImagesFolderName));
}

bool isInsideCardImagesFolder(const QString& databaseFolder, const QString& file)
{
    const QString images = cardImagesFolder(databaseFolder);
    // An empty file name checks the Images folder itself.
    return isLinkFreeInside(file.isEmpty() ? images : QDir(images).filePath(file), databaseFolder);
}

void setCardFileRename(CardFileRename rename)
{
    // An empty function restores posixRename, so renameFunction never holds an empty callable.
    renameFunction() = rename ? std::move(rename) : CardFileRename(posixRename);
}

bool PLPDFWriteToFile(PdfDocument& document, const QString& target)
{
    return document.writeToFile(target);
}

// The arguments, the free space and the Images folder of an import: 0, -1001, -1002 or -4004.
static int checkImportTarget(const QString& cardID, const QString& pdfPath, const QString& databaseFolder, qint64 size)
{
    // -1001 for a blank ID or folder, a missing PDF or folder, or an ID that is not a plain name;
    // the free space must cover the file's size plus g_lDiskSize.
    if (PLChecker::isBlank(cardID) || PLChecker::isBlank(databaseFolder) || !PLChecker::isPathExists(pdfPath, PLChecker::kPathFile)
        || !PLChecker::isPathExists(databaseFolder, PLChecker::kPathFolder) || !isPlainName(cardID))
        return -1001;
    if (checkDiskSize(databaseFolder, uint64_t(size) + g_lDiskSize) != 0)
        return -1002;
    // An "Images" that is a link would put the card's files outside the database.
    return isInsideCardImagesFolder(databaseFolder) && PLChecker::makeDirectoryIfNotExists(cardImagesFolder(databaseFolder))
        ? 0
        : kCardImagesFolderRefused;
}

int importCardImageFile(CardRecord* card, const QString& cardID, const QString& pdfPath,
                        const QString& databaseFolder, int inputType)
{
    if (!card)
        return -1001;
    // Here the size comes from the file on disk; writeImportedCardFiles checks again with the size
    // of the bytes actually read.
    if (const int refused = checkImportTarget(cardID, pdfPath, databaseFolder, QFileInfo(pdfPath).size()))
        return refused;
    QFile file(pdfPath);
    // An unreadable or empty file gives no bytes, which ends as -4005 just like a PDF that does
    // not open.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::unique_ptr<PdfDocument> source = bytes.isEmpty() ? nullptr : PdfDocument::openBytes(bytes);
    if (!source)
        return -4005;
    int pages = 0;
    // Durable writes, so the files are on disk before the card names them.
    if (const int refused = writeImportedCardFiles(cardID, pdfPath, *source, bytes, databaseFolder, inputType,
                                                   PdfDocument::Durability::Durable, &pages))
        return refused;
    // The card is changed only after every file of the import stands.
    recordImportedCardFiles(card, cardID, pages);
    return 0;
}

int writeImportedCardFiles(const QString& cardID, const QString& pdfPath, PdfDocument& source, const QByteArray& bytes,
                           const QString& databaseFolder, int inputType, PdfDocument::Durability durability, int* pageCount)
{
    if (const int refused = checkImportTarget(cardID, pdfPath, databaseFolder, bytes.size()))
        return refused;
    const QString images = cardImagesFolder(databaseFolder);
    const QString front = QDir(images).filePath(cardID + QLatin1String(kFrontSuffix));
    const QString back = QDir(images).filePath(cardID + QLatin1String(kBackSuffix));
    // Any std::exception while reading or writing removes the front and returns -4005; the
    // existence check below has already refused a front that was there before.
    try {
        const int pages = source.pageCount();
        if (pages == 0)
            return -4005;
        // A card's existing files are never written over by an import.
        if (QFileInfo::exists(front) || (pages > 1 && QFileInfo::exists(back)))
            return -4006;
        const std::optional<QString> creator = source.infoText("/Creator");
        // A source without a Creator, or input types 2, 3 and 5, get the scanner Creator; other
        // sources keep their own.
        const bool ownCreator = !creator || inputType == 2 || inputType == 3 || inputType == 5;
        if (pages == 1) {
            if (!ownCreator) {
                // The scanner's file as it came, from the bytes already read.
                if (bytes.isEmpty() || QFileInfo::exists(front) || !replaceFile(front, bytes, durability))
                    return -4006;
            } else {
                // source is changed in place before being written as the front.
                source.setInfoText("/Creator", QString::fromLatin1(kScannerCreator));
                if (!source.writeToFile(front, durability))
                    return -4006;
            }
        } else {
            // A source of three or more pages yields files for its first two pages only.
            std::unique_ptr<PdfDocument> face = singlePage(
                source, 0, ownCreator ? std::optional<QString>(QString::fromLatin1(kScannerCreator)) : creator);
            if (!face->writeToFile(front, durability))
                return -4006;
            // The back keeps the source's own Creator even when the front took the scanner's; e.g.
            // input type 2 with Creator X gives a scanner front and an X back.
            std::unique_ptr<PdfDocument> reverse = singlePage(source, 1, creatorOrScanner(source));
            if (!reverse->writeToFile(back, durability)) {
                // Removing the new front lets a retry pass the existence check instead of failing
                // with -4006.
                QFile::remove(front);
                return -4006;
            }
        }
        *pageCount = pages;
        return 0;
    } catch (const std::exception&) {
        QFile::remove(front);
        return -4005;
    }
}

QStringList importedCardFilePaths(const QString& databaseFolder, const QString& cardID, int pages)
{
    const QDir images(cardImagesFolder(databaseFolder));
    QStringList paths{images.filePath(cardID + QLatin1String(kFrontSuffix))};
    // The back path is listed only for more than one page, matching what writeImportedCardFiles
    // wrote.
    if (pages > 1)
        paths << images.filePath(cardID + QLatin1String(kBackSuffix));
    return paths;
}

void addImportedCardFiles(CardFileBatch* batch, const QString& databaseFolder, const QString& cardID, int pages)
{
    for (const QString& path : importedCardFilePaths(databaseFolder, cardID, pages))
        batch->add(cardID, path);
}

void recordImportedCardFiles(CardRecord* card, const QString& cardID, int pages)
{
    // Both page keys are set to 1; for a single-page card the back keys are left as they were.
    card->setValueForKey(kFaceFile, cardID + QLatin1String(kFrontSuffix));
    card->setValueForKey(kFacePage, 1);
    card->setValueForKey(kOtherPage, 1);
    if (pages > 1) {
        card->setValueForKey(kBackFile, cardID + QLatin1String(kBackSuffix));
        card->setValueForKey(kBackPage, 1);
    }
}

// Builds the whole result in memory from the front plus the first page of the back, checks free
// space for it, then writes through a temporary file; -1001 for blank paths, -4008 for a missing
// front, -4004 when the destination folder cannot be made.
int exportCardImageFile(const QString& frontPath, const QString& backPath, const QString& destination)
{
    if (PLChecker::isBlank(frontPath) || PLChecker::isBlank(destination))
        return -1001;
    if (!PLChecker::isPathExists(frontPath, PLChecker::kPathFile))
        return -4008;
    const QString folder = QFileInfo(destination).absolutePath();
    if (!PLChecker::makeDirectoryIfNotExists(folder))
        return -4004;
    if (!QFileInfo(folder).isWritable())
        return -4006;
    std::unique_ptr<PdfDocument> document = PdfDocument::open(frontPath);
    if (!document)
        return -4005;
    try {
        // A named back that is missing is skipped and the front goes alone; one that exists but
        // does not open fails with -4005.
        if (!PLChecker::isBlank(backPath) && PLChecker::isPathExists(backPath, PLChecker::kPathFile)) {
            std::unique_ptr<PdfDocument> back = PdfDocument::open(backPath);
            if (!back)
                return -4005;
            std::vector<PdfPage> pages = back->pages();
            // Only the back's first page is used; an empty back adds nothing.
            if (!pages.empty())
                document->appendPage(pages.front());
        }
        const QByteArray bytes = document->toBytes();
        if (bytes.isEmpty())
            return -4006;
        // The same reserve g_lDiskSize as an import is kept free beyond the PDF's own size.
        if (checkDiskSize(folder, uint64_t(bytes.size()) + g_lDiskSize) != 0) {
            PLNSLog(kNoDiskSpace, folder);
            return -1002;
        }
        return writeThroughTemporary(destination, bytes) ? 0 : -4006;
    } catch (const std::exception&) {
        return -4005;
    }
}

int GetPDFPageCount(const QString& path)
{
    std::unique_ptr<PdfDocument> document = PdfDocument::open(path);
    // 0 both for a file that does not open and for a document without pages.
    return document ? document->pageCount() : 0;
}

int RotatePDFPage(const QString& path, int pageIndex, int degrees)
{
    // -50 for a blank path, any other angle, or an index below -1.
    if (PLChecker::isBlank(path) || (degrees != 90 && degrees != 180 && degrees != 270) || pageIndex < -1)
        return -50;
    std::unique_ptr<PdfDocument> document = PdfDocument::open(path);
    if (!document)
        return -38;
    try {
        std::vector<PdfPage> pages = document->pages();
        // A document without pages is left unchanged and counts as success.
        if (pages.empty())
            return 0;
        // -1 for an index past the last page; e.g. two pages and index 2.
        if (pageIndex >= int(pages.size()))
            return -1;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pageIndex == -1 || size_t(pageIndex) == i)
                pages[i].rotate(degrees);
        }
    } catch (const std::exception& e) {
        PLNSLog(QStringLiteral("%@"), QString::fromUtf8(e.what()));
        return -1;
    }
    // The turned document replaces the file it was read from; -20 when that write fails.
    return PLPDFWriteToFile(*document, path) ? 0 : -20;
}

int RotateMultiPageCard(const QString& frontPath, CardRecord* card, int pageIndex)
{
    // E.g. "/db/Images/42_N1.pdf" gives "/db/Images/42.pdf" for the whole document and
    // "/db/Images/42_N2.pdf" for the back.
    const QString whole = siblingOfFront(frontPath, QStringLiteral(".pdf"));
    const QString back = siblingOfFront(frontPath, QLatin1String(kBackSuffix));
    if (PLChecker::isBlank(frontPath) || !card || whole.isEmpty())
        return -50;
    std::unique_ptr<PdfDocument> document = PdfDocument::open(frontPath);
    // The whole document is saved before any change, so both original pages stay available under
    // <cardID>.pdf.
    if (!document || !PLPDFWriteToFile(*document, whole))
        return -20;
    try {
        // An index outside the pages throws from at and ends as -20.
        document->pages().at(size_t(pageIndex)).rotate(90);
        // Page 0 stays the front and page 1 becomes the back.
        if (!writeSplitCard(*document, 0, frontPath, back))
            return -20;
    } catch (const std::exception& e) {
        PLNSLog(QStringLiteral("%@"), QString::fromUtf8(e.what()));
        return -20;
    }
    // Only the back's file name is stored, and only after both files were written.
    card->setValueForKey(kBackFile, QFileInfo(back).fileName());
    card->setValueForKey(kBackPage, 1);
    return 0;
}

int ReverseCard(const QString& databaseFolder, CardRecord* card)
{
    if (!card)
        return -1;
    const QString faceName = text(*card, kFaceFile), backName = text(*card, kBackFile);
    // Equal names are refused, since the three renames below would then move a file onto itself.
    if (PLChecker::isBlank(faceName) || PLChecker::isBlank(backName) || !isPlainName(faceName)
        || !isPlainName(backName) || faceName == backName)
        return -1;
    const QDir images(cardImagesFolder(databaseFolder));
    const QString front = images.filePath(faceName), back = images.filePath(backName);
    if (!PLChecker::isPathExists(front, PLChecker::kPathFile) || !PLChecker::isPathExists(back, PLChecker::kPathFile))
        return -1;
    // Parking the front under its name plus a stamp lets three renames swap the files: front to
    // parked, back to front, parked to back. The card's keys stay as they are because both names
    // keep their files' roles.
    const QString parked = front + timeStamp();
    const CardFileRename& rename = renameFunction();
    if (!rename(front, parked))
        return -1;
    if (!rename(back, front)) {
        // Undo of the first rename.
        rename(parked, front);
        return -1;
    }
    if (!rename(parked, back)) {
        // Undoes the two earlier renames in reverse order.
        rename(front, back);
        rename(parked, front);
        return -1;
    }
    return 0;
}

int ReverseMultiPageCard(const QString& databaseFolder, CardRecord* card)
{
    if (!card)
        return -1;
    const QString faceName = text(*card, kFaceFile), cardID = text(*card, kCardID);
    if (!isPlainName(faceName) || !isPlainName(cardID))
        return -1;
    const QDir images(cardImagesFolder(databaseFolder));
    const QString front = images.filePath(faceName);
    const QString whole = images.filePath(cardID + QStringLiteral(".pdf"));
    const QString back = images.filePath(cardID + QLatin1String(kBackSuffix));
    std::unique_ptr<PdfDocument> document = PdfDocument::open(front);
    if (!document)
        return -1;
    try {
        // A front of one page has no second page to turn into a front.
        if (document->pageCount() <= 1)
            return -1;
        // frontPage 1 makes the old second page the front and the old first page the back, after
        // the whole original is kept as <cardID>.pdf.
        if (!PLPDFWriteToFile(*document, whole) || !writeSplitCard(*document, 1, front, back))
            return -1;
    } catch (const std::exception&) {
        return -1;
    }
    card->setValueForKey(kBackFile, cardID + QLatin1String(kBackSuffix));
    card->setValueForKey(kBackPage, 1);
    return 0;
}

int AddBackImageInfo(const QString& databaseFolder, const QString& sourcePath, CardRecord* card)
{
    if (PLChecker::isBlank(sourcePath) || !card)
        return -50;
    const QString cardID = text(*card, kCardID), faceName = text(*card, kFaceFile);
    if (PLChecker::isBlank(cardID) || PLChecker::isBlank(faceName) || !isPlainName(cardID) || !isPlainName(faceName))
        return -50;
    const QDir images(cardImagesFolder(databaseFolder));
    // Both the current front and the new back must pass isImagePdf with 1 before anything is
    // copied.
    if (!isImagePdf(images.filePath(faceName), 1) || !isImagePdf(sourcePath, 1))
        return -50;
    const QString backName = cardID + QLatin1String(kBackSuffix);
    const QString back = images.filePath(backName);
    // An existing back file refuses the add rather than being replaced.
    if (QFileInfo::exists(back))
        return -50;
    if (!copyToNewFile(sourcePath, back, PdfDocument::Durability::Durable))
        return -20;
    card->setValueForKey(kBackFile, backName);
    card->setValueForKey(kBackPage, 1);
    return 0;
}

int DelBackImageInfo(const QString& databaseFolder, CardRecord* card)
{
    if (!card)
        return -50;
    const QString cardID = text(*card, kCardID), backName = text(*card, kBackFile);
    if (PLChecker::isBlank(cardID) || PLChecker::isBlank(backName) || !isPlainName(backName))
        return -50;
    const QString back = QDir(cardImagesFolder(databaseFolder)).filePath(backName);
    QFileInfo info(back);
    // A dangling link is still removed: exists is false for it but isSymLink is true. A folder of
    // that name refuses with -20.
    if (info.exists() || info.isSymLink()) {
        if (info.isDir() || !QFile::remove(back))
            return -20;
    }
    // Cleared even when no file was there, so a card whose back file is gone loses the stale name.
    card->setValueForKey(kBackFile, QString());
    card->setValueForKey(kBackPage, 0);
    return 0;
}

int RemovePDFPage(const QString& frontPath, int pageIndex)
{
    const QString whole = siblingOfFront(frontPath, QStringLiteral(".pdf"));
    // A negative index is refused; any other index leaves page 0 as the one kept.
    if (pageIndex < 0 || whole.isEmpty())
        return -50;
    std::unique_ptr<PdfDocument> document = PdfDocument::open(frontPath);
    if (!document)
        return -50;
    // The whole document is saved beside the front before it loses pages.
    if (!PLPDFWriteToFile(*document, whole))
        return -20;
    try {
        // Only page 0 survives; an exception here is logged and the document is still written
        // back.
        if (document->pageCount() > 1)
            document->keepOnlyPage(0);
    } catch (const std::exception& e) {
        PLNSLog(QStringLiteral("%@"), QString::fromUtf8(e.what()));
    }
    return PLPDFWriteToFile(*document, frontPath) ? 0 : -20;
}
