#include "outside/ocr/lines/ContactBarRereading.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// The paper under the type is told in cells of this many pixels, over a window of this many cells
// (7.5 mm at 300 dpi), as the clean-up tells dark paper.
constexpr int kCell = 8;
constexpr int kPaperWindow = 11;
// A bar of a mid tone is this dark somewhere, and spreads as far as its paper stays darker than
// the next. Dark paper the clean-up turned is white by now.
constexpr int kBarPaper = 150;
constexpr int kBarSpread = 170;
// A bar is at least this many cells high (5 mm), as a row of type and paper round it is.
constexpr int kLeastBarCells = 8;
// Letters stand out this much lighter than the bar's paper, in this many cells at least (a short
// number covers a few dozen).
constexpr int kLightTypeOver = 64;
constexpr int kLeastLightTypeCells = 12;
// The bar's edge cells hold the card's paper beside it, which the turn would make a dark line.
constexpr int kEdgeCells = 2;
// Paper round the bar's type when it is read alone.
constexpr int kMargin = 16;
// A gap between columns is wider than a word's (1.3 mm at 300 dpi) and lies in the bar's middle.
constexpr int kLeastColumnGap = 15;

using Kind = SlotGroup;
constexpr std::array<Kind, 3> kNumberKinds{kTelephoneSlots, kFaxSlots, kMobileSlots};

bool insideBar(const SlotFill& slot, const RecognizedLine& bar)
{
    const int x = (slot.left + slot.right) / 2, y = (slot.top + slot.bottom) / 2;
    return x >= bar.left && x <= bar.right && y >= bar.top && y <= bar.bottom;
}

// The first number's digits, as the card's other fields hold it.
QString firstNumberDigits(const QString& text)
{
    const std::vector<NumberOnLine> numbers = numbersOfLine(text);
    return numbers.empty() ? QString() : numbers.front().digits;
}

QString mailOf(const QString& text)
{
    return mailAddressIn(text).toLower();
}

QString webOf(const QString& text)
{
    bool social = false;
    return webAddressIn(text, &social).toLower();
}

// A number of a length its country's numbers have; an e-mail or web address whole within the
// slot's text (the label or scraps beside it are dropped later).
bool soundNumber(const QString& text, const QString& country)
{
    const std::vector<NumberOnLine> numbers = numbersOfLine(text);
    return std::any_of(numbers.begin(), numbers.end(),
                       [&country](const NumberOnLine& n) { return hasLengthOfItsCountry(n.digits, country); });
}

bool soundMail(const QString& text)
{
    return mailOf(text).section(u'@', 1).contains(u'.');
}

bool soundWeb(const QString& text)
{
    return webOf(text).contains(u'.');
}

// A kind of which the card's reading holds no sound value takes the first sound one of `again`
// that no slot of `kinds` holds yet (told by `valueOf`): in place of one read as nonsense on the
// bar, or in its first slot where that is empty. A kind read soundly keeps its values: a second
// reading's digit off is no second number. A value the card holds only as another kind's second
// (a fax whose label the engine lost, taken for a second telephone) moves to the kind the bar's
// reading names.
bool takeKind(const ResultSlots& again, Kind kind, const std::vector<Kind>& kinds, const std::function<QString(const QString&)>& valueOf,
              const std::function<bool(const QString&)>& sound, const RecognizedLine& bar, ResultSlots* fields)
{
    std::optional<size_t> into;
    for (size_t s = kind.first; s < kind.first + kind.count; ++s) {
        const SlotFill& slot = (*fields)[s];
        if (slot.filled && sound(slot.text))
            return false;
        if (slot.filled && !into && insideBar(slot, bar))
            into = s;
    }
    if (!into && (*fields)[kind.first].filled)
        return false;
    // The kind and slot that hold the value on the card; none where no slot does.
    const auto heldAt = [&](const QString& value) -> std::optional<std::pair<Kind, size_t>> {
        for (const Kind k : kinds) {
            for (size_t s = k.first; s < k.first + k.count; ++s) {
                if ((*fields)[s].filled && valueOf((*fields)[s].text) == value)
                    return std::pair{k, s};
            }
        }
        return std::nullopt;
    };
    for (size_t a = kind.first; a < kind.first + kind.count; ++a) {
        const SlotFill& value = again[a];
        if (!value.filled || !sound(value.text))
            continue;
        const auto held = heldAt(valueOf(value.text));
        if (held && (held->first.first == kind.first || held->second == held->first.first))
            continue;
        if (held) {
            const auto [other, at] = *held;
            std::move(fields->begin() + ptrdiff_t(at) + 1, fields->begin() + ptrdiff_t(other.first + other.count),
                      fields->begin() + ptrdiff_t(at));
            (*fields)[other.first + other.count - 1] = {};
        }
        (*fields)[into.value_or(kind.first)] = value;
        return true;
    }
    return false;
}

} // namespace

std::optional<ContactBar> midToneContactBar(Pix* clean)
{
    const PixPtr cells(pixScaleAreaMap(clean, 1.0f / kCell, 1.0f / kCell));
    const PixPtr paper(cells ? pixRankFilterGray(cells.get(), kPaperWindow, kPaperWindow, 0.5f) : nullptr);
    const PixPtr seeds(paper ? pixThresholdToBinary(paper.get(), kBarPaper) : nullptr);
    const PixPtr spread(paper ? pixThresholdToBinary(paper.get(), kBarSpread) : nullptr);
    if (!seeds || !spread)
        return std::nullopt;
    const int cw = int(pixGetWidth(paper.get())), ch = int(pixGetHeight(paper.get()));
    const PixPtr across(pixSelectBySize(seeds.get(), cw / 2, kLeastBarCells, 8, L_SELECT_IF_BOTH, L_SELECT_IF_GTE, nullptr));
    l_int32 empty = 1;
    if (!across || pixZero(across.get(), &empty) != 0 || empty)
        return std::nullopt;
    const PixPtr grown(pixSeedfillBinary(nullptr, across.get(), spread.get(), 8));
    const PixPtr lightest(grown ? pixScaleGrayMinMax(clean, kCell, kCell, L_CHOOSE_MAX) : nullptr);
    const PixPtr inner(lightest ? pixErodeBrick(nullptr, grown.get(), 2 * kEdgeCells + 1, 2 * kEdgeCells + 1) : nullptr);
    if (!inner)
        return std::nullopt;
    // The bar holds type set light on it: shading and a picture of that tone hold none.
    const int lw = std::min(cw, int(pixGetWidth(lightest.get()))), lh = std::min(ch, int(pixGetHeight(lightest.get())));
    int light = 0;
    for (int y = 0; y < lh; ++y) {
        for (int x = 0; x < lw; ++x) {
            l_uint32 in = 0, high = 0, ground = 0;
            pixGetPixel(inner.get(), x, y, &in);
            pixGetPixel(lightest.get(), x, y, &high);
            pixGetPixel(paper.get(), x, y, &ground);
            light += in && int(high) - int(ground) >= kLightTypeOver;
        }
    }
    l_int32 bx = 0, by = 0, bw = 0, bh = 0;
    const BoxaPtr boxes(light >= kLeastLightTypeCells ? pixConnCompBB(inner.get(), 8) : nullptr);
    if (!boxes || boxaGetCount(boxes.get()) == 0)
        return std::nullopt;
    // The widest part of the bar left after its edge is the bar; paper of that tone over half the
    // card's height is a tinted card's own, its type dark.
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        if (w > bw) {
            bx = x, by = y, bw = w, bh = h;
        }
    }
    if (2 * bh > ch)
        return std::nullopt;
    const int w = int(pixGetWidth(clean)), h = int(pixGetHeight(clean)), wpl = int(pixGetWpl(clean));
    ContactBar bar;
    bar.box.left = bx * kCell;
    bar.box.top = by * kCell;
    bar.box.right = std::min(w, (bx + bw) * kCell) - 1;
    bar.box.bottom = std::min(h, (by + bh) * kCell) - 1;
    bar.turned.reset(pixCreate(w, h, 8));
    if (!bar.turned)
        return std::nullopt;
    pixSetAll(bar.turned.get());
    const int twpl = int(pixGetWpl(bar.turned.get()));
    const l_uint32* data = pixGetData(clean);
    l_uint32* turned = pixGetData(bar.turned.get());
    // The bar's paper becomes white and its lightest letters black, as the clean-up turns a dark band.
    for (int y = bar.box.top; y <= bar.box.bottom; ++y) {
        const l_uint32* line = data + size_t(y) * size_t(wpl);
        l_uint32* out = turned + size_t(y) * size_t(twpl);
        for (int x = bar.box.left; x <= bar.box.right; ++x) {
            const int cx = std::min(x / kCell, cw - 1), cy = std::min(y / kCell, ch - 1);
            l_uint32 in = 0, ground = 0;
            pixGetPixel(inner.get(), cx, cy, &in);
            if (!in)
                continue;
            pixGetPixel(paper.get(), cx, cy, &ground);
            const int v = GET_DATA_BYTE(line, x);
            SET_DATA_BYTE(out, x, std::clamp(255 * (255 - v) / (255 - std::min(int(ground), 254)), 0, 255));
        }
    }
    return bar;
}

std::vector<RecognizedLine> readContactBar(TesseractEngine& engine, const ContactBar& bar, int dpi, const std::string& data,
                                           int milliseconds)
{
    const qint64 start = TesseractEngine::threadTimeMs();
    Pix* turned = bar.turned.get();
    const RecognizedLine& box = bar.box;
    // The ink's columns across the bar; the widest run of paper down the whole bar in its middle
    // half parts its columns.
    std::vector<int> ink(size_t(box.right - box.left + 1), 0);
    const int wpl = int(pixGetWpl(turned));
    for (int y = box.top; y <= box.bottom; ++y) {
        const l_uint32* line = pixGetData(turned) + size_t(y) * size_t(wpl);
        for (int x = box.left; x <= box.right; ++x)
            ink[size_t(x - box.left)] += GET_DATA_BYTE(line, x) < 128;
    }
    const int width = int(ink.size());
    int gapStart = 0, gapWidth = 0;
    for (int x = width / 4, run = 0; x < 3 * width / 4; ++x) {
        run = ink[size_t(x)] ? 0 : run + 1;
        if (run > gapWidth) {
            gapWidth = run;
            gapStart = x - run + 1;
        }
    }
    std::vector<std::pair<int, int>> columns;
    if (gapWidth >= kLeastColumnGap * dpi / 300) {
        columns = {{box.left, box.left + gapStart + gapWidth / 2}, {box.left + gapStart + gapWidth / 2 + 1, box.right}};
    } else {
        columns = {{box.left, box.right}};
    }
    std::vector<RecognizedLine> lines;
    for (const auto& [left, right] : columns) {
        // Each column has what the ones before it left of the bar's time; none given is no limit.
        const int remaining = milliseconds > 0 ? milliseconds - int(TesseractEngine::threadTimeMs() - start) : 0;
        if (milliseconds > 0 && remaining <= 0)
            break;
        BOX* clip = boxCreate(left, box.top, right - left + 1, box.bottom - box.top + 1);
        const PixPtr part(pixClipRectangle(turned, clip, nullptr));
        boxDestroy(&clip);
        const PixPtr framed(part ? pixAddBorder(part.get(), kMargin, 0xff) : nullptr);
        std::vector<RecognizedLine> read;
        if (!framed
            || !engine.recognize(framed.get(), dpi, data, 0, 0, int(pixGetWidth(framed.get())) - 1, int(pixGetHeight(framed.get())) - 1,
                                 &read, nullptr, remaining))
            continue;
        for (RecognizedLine& l : read) {
            l.left += left - kMargin;
            l.right += left - kMargin;
            l.top += box.top - kMargin;
            l.bottom += box.top - kMargin;
            lines.push_back(l);
        }
    }
    return lines;
}

bool lacksContactField(const ResultSlots& fields, const RecognizedLine& bar, const QString& country)
{
    const auto lacks = [&](Kind kind, const std::function<bool(const QString&)>& sound) {
        if (!fields[kind.first].filled)
            return true;
        for (size_t s = kind.first; s < kind.first + kind.count; ++s) {
            if (fields[s].filled && insideBar(fields[s], bar) && !sound(fields[s].text))
                return true;
        }
        return false;
    };
    const auto number = [&country](const QString& t) { return soundNumber(t, country); };
    return !fields[kAddressSlot].filled || lacks(kEmailSlots, soundMail) || lacks(kWebSlots, soundWeb)
        || std::any_of(kNumberKinds.begin(), kNumberKinds.end(), [&](Kind k) { return lacks(k, number); });
}

bool takeContactBarFields(const ResultSlots& again, const RecognizedLine& bar, const QString& country, ResultSlots* fields)
{
    const std::vector<Kind> numbers(kNumberKinds.begin(), kNumberKinds.end());
    const auto number = [&country](const QString& t) { return soundNumber(t, country); };
    bool taken = false;
    for (const Kind kind : kNumberKinds)
        taken = takeKind(again, kind, numbers, firstNumberDigits, number, bar, fields) || taken;
    taken = takeKind(again, kEmailSlots, {kEmailSlots}, mailOf, soundMail, bar, fields) || taken;
    taken = takeKind(again, kWebSlots, {kWebSlots}, webOf, soundWeb, bar, fields) || taken;
    if (SlotFill& address = (*fields)[kAddressSlot]; !address.filled && again[kAddressSlot].filled) {
        address = again[kAddressSlot];
        if (SlotFill& code = (*fields)[kPostalCodeSlot]; !code.filled)
            code = again[kPostalCodeSlot];
        taken = true;
    }
    return taken;
}
