#include "outside/ocr/cyrillic/WebRowRereading.h"

#include "outside/ocr/lines/LineRereading.h"

#include <QRegularExpression>

#include <algorithm>

bool rereadCyrillicWebRows(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, std::vector<RecognizedLine>* lines)
{
    // "http", "www." or a label before it, ".com" or ".ru" read in Cyrillic letters at its end.
    static const QRegularExpression webRow(
        QString::fromUtf8(R"((?:^|\s)(?:https?:|www\.)|\.(?:сот|соm|ги|гu|rи)/?$|^[^\p{L}\p{N}]{0,3}\s*(?:сайт|веб-сайт|web)(?![\p{L}\p{N}]))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression label(QString::fromUtf8(R"(^[^\p{L}\p{N}]{0,3}\s*(?:сайт|веб-сайт|web)\s*[:.]?\s*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    bool changed = false;
    for (RecognizedLine& line : *lines) {
        const QString text = line.text.trimmed();
        // A web address read in Latin letters after a Cyrillic label ("Сайт: https://…") stays.
        const QString address = QString(text).remove(label);
        const bool cyrillic = std::any_of(address.begin(), address.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
        if (!cyrillic || text.contains(u'@') || !webRow.match(text).hasMatch())
            continue;
        const RecognizedLine again = readRowWithPaperMargin(engine, pix, dpi, data, line);
        bool social = false;
        if (webAddressIn(again.text, &social).isEmpty())
            continue;
        line.text = again.text;
        changed = true;
    }
    return changed;
}
