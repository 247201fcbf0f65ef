/*
 * Builds a card's placeholder front image. writeCardImage checks the database folder and file
 * name, and MyCreatePDFFile paints the card's fields into an in-memory PDF page the size of the
 * template's first page. That page is reopened, the template is laid under it as a form, and the
 * result is written to the card images folder. The file is then checked with CheckPDF, deleted
 * when not recognised, and a notification is posted on success. Each field from cardTexts has a
 * unit limit, font size, baseline and line count, and DrawUniChar2PDFPage breaks and shortens
 * lines to a fixed width.
 */
#include "app/images/PLImageCreator.h"

#include "app/core/DatabaseFolder.h"
#include "app/core/Logging.h"
#include "app/core/StringUtilities.h"
#include "app/images/CardImageFiles.h"
#include "app/images/CardPdfCheck.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>
#include <QTextLayout>

namespace {

// Only its address matters: it identifies this sender in notifications.
const char kNotificationSender = 0;
// Put before the postal code only when the preferred language starts with "ja".
const QString kPostalMark = QString(QChar(0x3012));
// Tried in order, so a system without the Japanese families falls back to the next.
const QString kFontFamilies[] = {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                                 QStringLiteral("DejaVu Sans")};
// Maximum line width in points for every text on the card.
constexpr double kLineWidth = 225;

std::function<QString()>& languageFunction()
{
    // Default: the first of the system locale's UI languages, or empty when there is none.
    static std::function<QString()> language = [] {
        const QStringList languages = QLocale::system().uiLanguages();
        return languages.isEmpty() ? QString() : languages.first();
    };
    return language;
}


QString value(const CardDict& card, const char* key)
{
    return StrNullToEmpty(card.value(QLatin1String(key)));
}

QString prefixed(const char* prefix, const QString& text)
{
    // An empty field stays empty, so no bare label is printed.
    return text.isEmpty() ? QString() : QLatin1String(prefix) + text;
}

// Font size is in points; x and y are the first baseline measured from the page's bottom-left.
struct CardText {
    QString text;
    int maxUnits;
    double size;
    double x;
    double y;
    int lines;
};

std::vector<CardText> cardTexts(const CardDict& card)
{
    const bool japanese = languageFunction()().startsWith(QLatin1String("ja"));
    const QString mark = japanese ? kPostalMark : QString();
    const QString zip = value(card, "zip_PostalCode");
    // The postal code is cut to 40 units and followed by two spaces; with no code, trimming leaves
    // the address at the start.
    const QString postal = zip.isEmpty() ? QString() : mark + getUniChar(zip, 40) + QStringLiteral("  ");
    QString address = value(card, "address");
    if (address.size() >= 256)
        address = getUniChar(address, 255);
    QString postalAddress = postal + address;
    replaceLineSeparatorCharacter(postalAddress);
    postalAddress = stringByTrimmingCharactersFromStart(postalAddress);
    QString company = value(card, "company");
    replaceLineSeparatorCharacter(company);

    return {
        {value(card, "web_Page_Address"), 128, 7, 15, 6, 1},
        {prefixed("E-mail:", value(card, "e_Mail")), 135, 7, 15, 14, 1},
        {prefixed("FAX.", value(card, "fax_Number")), 44, 7, 15, 22, 1},
        {prefixed("TEL.", value(card, "telephone_Number")), 44, 7, 15, 30, 1},
        {postalAddress, mark.isEmpty() ? 296 : 297, 7, 15, 46, 2},
        {company, 128, 11, 15, 66, 2},
        {value(card, "full_Name"), 64, 16, 15, 90, 1},
        {value(card, "job_Title"), 128, 7, 15, 112, 1},
        {value(card, "department"), 128, 7, 15, 120, 1},
        {QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), 32, 6, 215, 135, 1},
    };
}

QFont cardFont(double size)
{
    QFont font;
    QStringList families;
    for (const QString& family : kFontFamilies)
        families << family;
    font.setFamilies(families);
    font.setPointSizeF(size);
    return font;
}

// The end of the first line of text from `start`, as the line breaker suggests for the width.
int suggestedBreak(const QString& text, int start, const QFont& font, QPaintDevice* device, double width)
{
    // Laid out on the painter's device so the break matches the PDF's metrics.
    QTextLayout layout(text.mid(start), font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    int length = 0;
    if (line.isValid()) {
        line.setLineWidth(width);
        length = line.textLength();
    }
    layout.endLayout();
    // At least one character advances, so the caller's loop always moves forward.
    return start + std::max(length, 1);
}

// Drops the last character of a line, a surrogate pair whole.
int shorter(const QString& text, int start, int end)
{
    int cut = end - 1;
    // Both units of a trailing surrogate pair go, unless that would reach start.
    if (cut > start && text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
        --cut;
    return cut;
}

} // namespace

const void* PLImageCreator::notificationObject()
{
    return &kNotificationSender;
}

void PLImageCreator::setPreferredLanguage(std::function<QString()> language)
{
    if (language)
        languageFunction() = std::move(language);
}

int PLImageCreator::writeCardImage(const QString& databaseFolder, const CardDict& card)
{
    const int attributes = checkDBAttributes(databaseFolder);
    // Both results count as a missing or unreadable folder.
    if (attributes == 1 || attributes == -50)
        return -1;
    const QString templatePath = Bundle::main().pathForResource(kCardTemplateResource);
    std::unique_ptr<PdfDocument> cardTemplate = templatePath.isEmpty() ? nullptr : PdfDocument::open(templatePath);
    if (!cardTemplate || cardTemplate->pageCount() < 1)
        return -1;
    QString name = value(card, "face_Image_File");
    if (name.isEmpty())
        name = value(card, "cardID") + QLatin1String(kFrontSuffix);
    // A name with a slash or a leading dot is refused, so the file lands directly in the images
    // folder.
    if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return -20;
    // A received folder whose "Images" is a link: the placeholder would land outside the database.
    if (!isInsideCardImagesFolder(databaseFolder, name)) {
        PLNSLog(QStringLiteral("The Images folder of the database is a link: no card image was written. Path:[%@]"), databaseFolder);
        return kCardImagesFolderRefused;
    }
    const QString images = cardImagesFolder(databaseFolder);
    // The result is ignored: an existing folder is fine, and a failure surfaces when the PDF is
    // written.
    QDir().mkdir(images);
    const QString target = QDir(images).filePath(name);
    const int written = MyCreatePDFFile(*cardTemplate, target, card);
    if (written != 0)
        return written;
    // A file that CheckPDF does not class as this system's own is removed rather than left behind.
    if (CheckPDF(target) != kPdfOwnOrImageless) {
        QFile::remove(target);
        return -20;
    }
    NotificationCenter::defaultCenter().post(kDummyImageCreatedNotification, notificationObject(), card);
    return 0;
}

int MyCreatePDFFile(PdfDocument& cardTemplate, const QString& target, const CardDict& card)
{
    double width = 0, height = 0;
    try {
        // A missing, zero or negative size, or an exception reading it, gives -20.
        if (!cardTemplate.pages().at(0).mediaBox().boxSize(width, height) || width <= 0 || height <= 0)
            return -20;
    } catch (const std::exception&) {
        return -20;
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QLatin1String(kOwnCreator));
        // At 72 dpi one device unit is one point, matching the template's media box.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return -20;
        for (const CardText& text : cardTexts(card)) {
            const int drawn = DrawUniChar2PDFPage(getUniChar(text.text, text.maxUnits), painter, height, text.size,
                                                  text.x, text.y, text.lines, kLineWidth);
            // The first text that fails stops the page with its code, and no file is written.
            if (drawn != 0)
                return drawn;
        }
        painter.end();
    }
    std::unique_ptr<PdfDocument> page = PdfDocument::openBytes(bytes);
    if (!page)
        return -20;
    try {
        // The template lies under the texts as a form, so it stays vector art.
        if (!page->drawPageUnder(0, cardTemplate, "PLTemplate"))
            return -20;
        // The creator is set again on the reopened document before writing.
        page->setInfoText("/Creator", QLatin1String(kOwnCreator));
        return page->writeToFile(target) ? 0 : -20;
    } catch (const std::exception&) {
        return -20;
    }
}

int DrawUniChar2PDFPage(const QString& text, QPainter& painter, double pageHeight, double fontSize, double x,
                        double y, int maxLines, double lineWidth)
{
    // Empty text or a leading NUL draws nothing and counts as success.
    if (text.isEmpty() || text.at(0).unicode() == 0)
        return 0;
    if (!painter.isActive())
        return 4;
    const QFont font = cardFont(fontSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    // E.g. 7 pt text at y 46 puts its second baseline at 38 from the bottom.
    const double lineHeight = fontSize + 1;
    int start = 0;
    for (int i = 0; i < maxLines && start < text.size(); ++i) {
        const bool last = i == maxLines - 1;
        // The last allowed line takes all remaining text and is only shortened; earlier lines end
        // where the line breaker suggests.
        int end = last ? int(text.size())
                       : std::min<int>(int(text.size()), suggestedBreak(text, start, font, painter.device(), lineWidth));
        const int full = end;
        // The measured width is truncated to an int, then the line loses one character at a time
        // until it is narrower than lineWidth.
        while (end > start && int(metrics.horizontalAdvance(text.mid(start, end - start))) >= lineWidth)
            end = shorter(text, start, end);
        if (end <= start)
            end = full; // not even one character fits: the line is set as it is
        // Converts bottom-up y to the painter's top-down coordinates; each later line sits
        // lineHeight lower.
        painter.drawText(QPointF(x, pageHeight - (y - i * lineHeight)), text.mid(start, end - start));
        start = end;
    }
    return 0;
}

QString getUniChar(const QString& text, int maxUnits)
{
    if (maxUnits <= 0)
        return QString();
    if (text.size() <= maxUnits)
        return text;
    int cut = maxUnits;
    // E.g. maxUnits 3 where the third unit starts a surrogate pair returns two units.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

void replaceLineSeparatorCharacter(QString& text)
{
    for (QChar& c : text) {
        // Replaced in place, so the length and any unit limits applied later stay the same.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028)
            c = QLatin1Char(' ');
    }
}

QString stringByTrimmingCharactersFromStart(const QString& text, const QString& set)
{
    if (text.isEmpty())
        return text;
    int i = 0;
    // A null set uses isWhiteSpaceCharacter; an empty but non-null set trims nothing.
    while (i < text.size() && (set.isNull() ? isWhiteSpaceCharacter(text.at(i)) : set.contains(text.at(i))))
        ++i;
    return text.mid(i);
}
