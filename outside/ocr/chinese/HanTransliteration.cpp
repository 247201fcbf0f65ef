/*
 * Converts text through ICU transliterators named by id, keeping one per id per thread, and uses
 * that to switch a single Han character between simplified and traditional.
 */
#include "outside/ocr/chinese/HanTransliteration.h"

#include <map>
#include <memory>
#include <string>
#include <unicode/translit.h>
#include <unicode/unistr.h>

QString transliterated(const QString& text, const char* id)
{
    static thread_local std::map<std::string, std::unique_ptr<icu::Transliterator>> made;
    auto found = made.find(id);
    if (found == made.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
        // A failed creation is cached as null, so it is not retried and the text comes back
        // unchanged.
        found = made.emplace(id, U_SUCCESS(status) ? std::move(transliterator) : nullptr).first;
    }
    if (!found->second)
        return text;
    icu::UnicodeString written(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    found->second->transliterate(written);
    std::string utf8;
    written.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

QChar inOtherChineseScript(QChar han, bool toSimplified)
{
    const QString written = transliterated(QString(han), toSimplified ? "Traditional-Simplified" : "Simplified-Traditional");
    // A result that is not exactly one character keeps han.
    return written.size() == 1 ? written.front() : han;
}
