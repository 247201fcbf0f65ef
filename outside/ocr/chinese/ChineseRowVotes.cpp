/*
 * Reads a row of large Chinese type again and lets the readings vote on each character. rowByVotes
 * scales the row to five heights and reads each with the card's own model and then the other
 * script's, mapping the other model's characters back into the card's script. votedCharacters then
 * settles the row's length and, place by place, its characters by summed confidence. The row's
 * first reading keeps a place unless another character outweighs it more than twice over.
 */
#include "outside/ocr/chinese/ChineseRowVotes.h"

#include "outside/ocr/chinese/HanTransliteration.h"
#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/lines/LineRereading.h"

#include <array>
#include <leptonica/allheaders.h>
#include <map>

namespace {

// The heights the row is read at: from small body type, which the engine parts best, to large
// type, whose strokes it tells best.
constexpr std::array<float, 5> kVoteHeights = {24.0f, 32.0f, 40.0f, 48.0f, 64.0f};
// A character read is outvoted by one given this many times its confidence.
constexpr int kOutvoted = 2;

} // namespace

QString votedCharacters(const std::vector<std::vector<TesseractEngine::Symbol>>& readings, const QString& asRead, int* confidence)
{
    // Only readings holding two or more single Han characters count; weightOfCount sums confidence
    // per length, so two 2-character readings worth 150 lose to one 3-character reading worth 200.
    std::vector<std::vector<std::pair<QChar, int>>> han;
    std::map<size_t, int> weightOfCount;
    for (const std::vector<TesseractEngine::Symbol>& reading : readings) {
        std::vector<std::pair<QChar, int>> characters;
        int sum = 0;
        for (const TesseractEngine::Symbol& s : reading) {
            if (s.text.size() == 1 && isHanCharacter(s.text.front())) {
                characters.emplace_back(s.text.front(), s.confidence);
                sum += s.confidence;
            }
        }
        if (characters.size() >= 2) {
            weightOfCount[characters.size()] += sum;
            han.push_back(std::move(characters));
        }
    }
    if (han.empty())
        return {};
    // weightOfCount cannot be empty here; on a tie max_element keeps the first, which is the
    // shorter length, as the map is sorted ascending.
    const size_t count =
        std::max_element(weightOfCount.begin(), weightOfCount.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    QString voted;
    int won = 0, total = 0;
    for (size_t at = 0; at < count; ++at) {
        std::map<QChar, int> votes;
        for (const auto& characters : han) {
            // Readings of another length are left out so that each place lines up across the
            // readings.
            if (characters.size() == count) {
                votes[characters[at].first] += characters[at].second;
                total += characters[at].second;
            }
        }
        // best always exists, since at least one reading has this length. When asRead has as many
        // characters, its character wins back the place with half the best's weight or more: with
        // best at 180, asRead's at 90 stays, but 80 does not.
        auto best = std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        // The character the card's own reading gave the place stays unless clearly outvoted.
        if (const auto read = qsizetype(count) == asRead.size() ? votes.find(asRead[qsizetype(at)]) : votes.end();
            read != votes.end() && kOutvoted * read->second >= best->second)
            best = read;
        voted += best->first;
        won += best->second;
    }
    // With 240 won of 300 in total, the confidence is 80.
    if (confidence)
        *confidence = total > 0 ? 100 * won / total : 0;
    return voted;
}

RecognizedLine rowByVotes(TesseractEngine& engine, Pix* pix, int language, const RecognizedLine& box, const QString& asRead)
{
    const bool traditional = language == kLanguageChineseTraditional;
    const std::string own = ownModelOfLanguage(language);
    const std::string other = ownModelOfLanguage(traditional ? kLanguageChineseSimplified : kLanguageChineseTraditional);
    std::vector<std::vector<TesseractEngine::Symbol>> readings;
    // A model the engine lacks is skipped; with neither present there are no readings and the text
    // comes back empty.
    for (const std::string& data : {own, other}) {
        if (!engine.hasLanguage(data))
            continue;
        for (const float height : kVoteHeights) {
            const PixPtr scaled = boxAtHeight(pix, box, height);
            if (!scaled)
                continue;
            // The region is the whole scaled image, with inclusive bounds.
            std::vector<TesseractEngine::Symbol> read = engine.recognizeSymbols(scaled.get(), 300, data, 0, 0, int(pixGetWidth(scaled.get())) - 1,
                                                                                int(pixGetHeight(scaled.get())) - 1);
            // The other script's model writes a character of the card's script in its own.
            if (data == other) {
                for (TesseractEngine::Symbol& s : read) {
                    if (s.text.size() == 1 && isHanCharacter(s.text.front()))
                        s.text = inOtherChineseScript(s.text.front(), !traditional);
                }
            }
            readings.push_back(std::move(read));
        }
    }
    int confidence = 0;
    const QString voted = votedCharacters(readings, asRead, &confidence);
    // The row keeps box's bounds whether or not the vote produced text.
    return {voted, box.left, box.top, box.right, box.bottom, confidence};
}
