// The OCR application's answers: 'OPEN' opens the engine, 'ISOK' tells whether it is ready,
// 'RUNO' recognises one image and answers the result slots and the orientation found.
#pragma once

#include "outside/ocr/chinese/ChineseWords.h"
#include "outside/ocr/engine/RecognitionRequest.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/japanese/NameReading.h"
#include "outside/ocr/japanese/PostalCodeDirectory.h"
#include "outside/ocr/lines/GlyphShapes.h"
#include "platform/events/OcrChannel.h"

class QuillantServer {
public:
    // The reply to a request; `quit` is set for the quit event, which has no reply.
    OcrMessage handle(const OcrMessage& request, bool* quit);
    // Serves the requests of a channel until it closes or a quit comes.
    void serve(OcrChannel& channel);
    // Opens the engine and makes the engines that Latin and Japanese cards read in the automatic
    // language need (the orientation and script detection, and the models its trials read with),
    // and the person names of Japanese cards, as the parent of the workers does once for all of them.
    void loadCommonEngines();

private:
    int32_t recognize(const RecognitionRequest& request, QByteArray* result, QByteArray* orientation);

    TesseractEngine m_engine;
    NameReading m_readings;
    PostalCodeDirectory m_postalCodes;
    GlyphShapes m_shapes;
    GlyphShapes m_koreanShapes{"ko"};
    GlyphShapes m_simplifiedShapes{"zh-cn"};
    GlyphShapes m_traditionalShapes{"zh-tw"};
    ChineseWords m_chineseWords;
};
