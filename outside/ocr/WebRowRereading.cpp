#include "outside/ocr/WebRowRereading.h"

#include "outside/ocr/TesseractEngine.h"

#include <QRegularExpression>

#include <algorithm>
#include <leptonica/allheaders.h>

bool rereadCyrillicWebRows(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, std::vector<RecognizedLine>* lines)
{
    // "http", "www." or a label before it, ".com" or ".ru" read in Cyrillic letters at its end.
    static const QRegularExpression webRow(
        QString::fromUtf8(R"((?:^|\s)(?:https?:|www\.)|\.(?:сот|соm|ги|гu|rи)/?$|^[^\p{L}\p{N}]{0,3}\s*(?:сайт|веб-сайт|web)(?![\p{L}\p{N}]))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression label(QString::fromUtf8(R"(^[^\p{L}\p{N}]{0,3}\s*(?:сайт|веб-сайт|web)\s*[:.]?\s*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    bool changed = false;
    for (RecognizedLine& line : *lines) {
        const QString text = line.text.trimmed();
        // A web address read in Latin letters after a Cyrillic label ("Сайт: https://…") stays.
        const QString address = QString(text).remove(label);
        const bool cyrillic = std::any_of(address.begin(), address.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
        if (!cyrillic || text.contains(u'@') || !webRow.match(text).hasMatch())
            continue;
        // A margin of paper round the row, as the engine wants to see it.
        const int h = std::max(1, line.bottom - line.top);
        const RecognizedLine again = engine.recognizeLine(pix, dpi, data, std::max(0, line.left - h / 2), std::max(0, line.top - h / 4),
                                                          std::min(width - 1, line.right + h / 2), std::min(height - 1, line.bottom + h / 4));
        bool social = false;
        if (webAddressIn(again.text, &social).isEmpty())
            continue;
        line.text = again.text;
        changed = true;
    }
    return changed;
}
