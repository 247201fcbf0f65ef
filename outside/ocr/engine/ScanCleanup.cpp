#include "outside/ocr/engine/ScanCleanup.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;
// The engine reads lines askew by a few degrees as well as straight ones, better than after a
// turn that costs the letters their sharpness; further askew it runs the lines together.
constexpr float kLeastSkew = 5.0f;
// Below this the corners of bed are too thin to matter.
constexpr float kLeastBed = 0.2f;
constexpr float kSkewSweep = 10.0f;
// The skew finder is only sure of an angle with this confidence.
constexpr float kLeastSkewConfidence = 3.0f;
// A column leaning less than this reads as a straight one. A card's few columns give the skew
// finder less to go on than its rows: their lean is found right with less confidence.
constexpr float kLeastColumnLean = 1.0f;
constexpr float kLeastColumnLeanConfidence = 1.0f;
// Paper and the letters on a dark band are at least this light.
constexpr int kLight = 128;
// A hole in a dark area this many pixels across or more is a letter's (or a counter's), not a speck.
constexpr int kLeastLetterHole = 4;
// The paper round the type is told in cells of this many pixels, over a window of this many cells
// (7.5 mm at 300 dpi): wider than a heavy character, so that only a band, bar or card of dark
// paper reads as dark. A dark area narrower than the least cells across holds no line of type.
constexpr int kCell = 8;
constexpr int kPaperWindow = 11;
constexpr int kLeastDarkCells = 8;
// Paper this dark is a dark band's, whatever light falls on the card.
constexpr int kDarkPaper = 100;
// Letters stand out this much lighter than the dark paper they are set on, in this many cells at
// least (a short line of body type covers a few dozen).
constexpr int kLightTypeOver = 90;
constexpr int kLeastLightTypeCells = 12;
// A hole in a dark area narrower than this many cells either way is paper between its lines.
constexpr int kLargestBlockCells = 48;
// The cells either side of a dark area's edge in which each pixel is told dark paper or light.
constexpr int kEdgeCells = 2;
// Light paper is at least this much lighter than the dark paper of a band.
constexpr int kEdgeContrast = 60;
// A light hole in a dark area smaller than this either way (pixels) is a letter.
constexpr int kLargestLetter = 160;
// The pixels of blurred rim round a dark area's paper.
constexpr int kRim = 2;
// A dark shape holding a square this share of the card's length across (1.8 mm on a card of 90 mm)
// is too solid to be a letter: the stroke of bold display type is some 1.5 mm.
constexpr int kCardLengthsPerSolidPicture = 50;

// The grey levels below which `share` of the pixels lie.
int percentile(const std::array<long, 256>& histogram, long total, double share)
{
    long seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[size_t(v)];
        if (double(seen) >= share * double(total))
            return v;
    }
    return 255;
}

// Ink (the darkest hundredth) becomes black and paper (the bulk of the card) white, so that a
// faint or tinted scan reads like a crisp one; a crisp scan is left as it is.
PixPtr stretchContrast(Pix* grey)
{
    std::array<long, 256> histogram{};
    const int w = int(pixGetWidth(grey)), h = int(pixGetHeight(grey)), wpl = int(pixGetWpl(grey));
    const l_uint32* data = pixGetData(grey);
    for (int y = 0; y < h; y += 2) {
        const l_uint32* line = data + size_t(y) * size_t(wpl);
        for (int x = 0; x < w; x += 2)
            ++histogram[GET_DATA_BYTE(line, x)];
    }
    const long total = long((w + 1) / 2) * long((h + 1) / 2);
    const int ink = percentile(histogram, total, 0.01);
    const int paper = percentile(histogram, total, 0.5);
    // A card with next to no contrast is blank, and a dark card has its letters light: stretching
    // either would make noise into ink.
    if (paper - ink < 24 || paper < kLight)
        return PixPtr(pixCopy(nullptr, grey));
    return PixPtr(pixGammaTRC(nullptr, grey, 1.0f, ink, paper));
}

// The dark areas (a mask of cells) in which letters stand out light from the paper: the scanner bed
// round a card and a dark picture hold none, and stay as they are.
PixPtr areasHoldingLightType(Pix* dark, Pix* paper, Pix* pix)
{
    const PixPtr lightest(pixScaleGrayMinMax(pix, kCell, kCell, L_CHOOSE_MAX));
    if (!lightest)
        return nullptr;
    const int w = std::min(int(pixGetWidth(lightest.get())), int(pixGetWidth(paper)));
    const int h = std::min(int(pixGetHeight(lightest.get())), int(pixGetHeight(paper)));
    PixPtr letters(pixCreate(int(pixGetWidth(dark)), int(pixGetHeight(dark)), 1));
    if (!letters)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            l_uint32 light = 0, ground = 0;
            pixGetPixel(lightest.get(), x, y, &light);
            pixGetPixel(paper, x, y, &ground);
            if (int(light) - int(ground) >= kLightTypeOver)
                pixSetPixel(letters.get(), x, y, 1);
        }
    }
    Pixa* parts = nullptr;
    BoxaPtr boxes(pixConnComp(dark, &parts, 8));
    PixPtr kept(pixCreate(int(pixGetWidth(dark)), int(pixGetHeight(dark)), 1));
    if (!boxes || !parts || !kept) {
        pixaDestroy(&parts);
        return nullptr;
    }
    for (int i = 0; i < pixaGetCount(parts); ++i) {
        l_int32 x = 0, y = 0, bw = 0, bh = 0;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        PixPtr part(pixaGetPix(parts, i, L_CLONE));
        // Cells at the area's edge hold the light paper beside it (a card on the bed), not letters.
        PixPtr core(part ? pixErodeBrick(nullptr, part.get(), 5, 5) : nullptr);
        PixPtr inside(pixCreate(bw, bh, 1));
        if (!core || !inside)
            continue;
        pixRasterop(inside.get(), 0, 0, bw, bh, PIX_SRC, letters.get(), x, y);
        pixAnd(inside.get(), inside.get(), core.get());
        l_int32 count = 0;
        pixCountPixels(inside.get(), &count, nullptr);
        if (count >= kLeastLightTypeCells)
            pixRasterop(kept.get(), x, y, bw, bh, PIX_SRC | PIX_DST, part.get(), 0, 0);
    }
    pixaDestroy(&parts);
    return kept;
}

// Whether the 1-bit image is set at (x, y).
bool isSet(Pix* bits, int x, int y)
{
    l_uint32 set = 0;
    pixGetPixel(bits, x, y, &set);
    return set != 0;
}

// The paper's grey level of the dark areas (or, `beside`, of the light paper round them) in the
// cells within the edge's reach: the darkest (lightest) of that paper near each cell.
PixPtr levelNear(Pix* paper, Pix* areas, bool beside)
{
    PixPtr level(pixCopy(nullptr, paper));
    if (!level)
        return nullptr;
    const int w = std::min(int(pixGetWidth(level.get())), int(pixGetWidth(areas)));
    const int h = std::min(int(pixGetHeight(level.get())), int(pixGetHeight(areas)));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (isSet(areas, x, y) == beside)
                pixSetPixel(level.get(), x, y, beside ? 0 : 255);
        }
    }
    const int size = 2 * kEdgeCells + 1;
    return PixPtr(beside ? pixDilateGray(level.get(), size, size) : pixErodeGray(level.get(), size, size));
}

// The pixels along a dark area's edge that are its own: its dark paper reached from the area's
// core, with the blurred rim where it meets the light paper beside it, and the letters set on it.
// The edge falls inside a cell and the cell's paper is a blend of both sides: turning the light
// paper beside the area would leave a dark hairline along it, and its rim a grey one.
struct EdgePixels {
    PixPtr paper;
    PixPtr letters;
};

EdgePixels edgePixels(Pix* pix, Pix* core, Pix* near, Pix* bandLevel, Pix* besideLevel)
{
    const int w = int(pixGetWidth(pix)), h = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    const int nw = int(pixGetWidth(near)), nh = int(pixGetHeight(near));
    PixPtr dark(pixCreate(w, h, 1)), seed(pixCreate(w, h, 1));
    if (!dark || !seed)
        return {};
    const l_uint32* data = pixGetData(pix);
    for (int y = 0; y < h; ++y) {
        const l_uint32* line = data + size_t(y) * size_t(wpl);
        for (int x = 0; x < w; ++x) {
            const int cx = std::min(x / kCell, nw - 1), cy = std::min(y / kCell, nh - 1);
            if (isSet(core, cx, cy)) {
                pixSetPixel(dark.get(), x, y, 1);
                pixSetPixel(seed.get(), x, y, 1);
                continue;
            }
            if (!isSet(near, cx, cy))
                continue;
            l_uint32 band = 0, light = 0;
            pixGetPixel(bandLevel, cx, cy, &band);
            pixGetPixel(besideLevel, cx, cy, &light);
            // Where no light paper lies near (a band along the card's foot), the cell is the area's.
            if (int(GET_DATA_BYTE(line, x)) * 2 <= int(band + std::max(light, band + 2 * kEdgeContrast)))
                pixSetPixel(dark.get(), x, y, 1);
        }
    }
    const PixPtr own(pixSeedfillBinary(nullptr, seed.get(), dark.get(), 4));
    // Letters on the dark paper are the light holes in it; the light paper beside it is no hole.
    const PixPtr holes(own ? pixHolesByFilling(own.get(), 4) : nullptr);
    PixPtr letters(holes ? pixSelectBySize(holes.get(), kLargestLetter, kLargestLetter, 4, L_SELECT_IF_BOTH, L_SELECT_IF_LT,
                                           nullptr)
                         : nullptr);
    PixPtr paper(letters ? pixDilateBrick(nullptr, own.get(), 2 * kRim + 1, 2 * kRim + 1) : nullptr);
    if (!paper || !pixSubtract(paper.get(), paper.get(), letters.get()))
        return {};
    return {std::move(paper), std::move(letters)};
}

// A light picture on dark paper (a logo on a side bar) comes out of the turn as a solid dark shape,
// which the engine takes for a character of the row beside it and reads that row as scraps: a
// shape too solid to be a letter's stroke, and with no letter cut out of it, goes white.
void whitenPictures(Pix* pix, Pix* turnedCells, Pix* turnedLetters)
{
    const int w = int(pixGetWidth(pix)), h = int(pixGetHeight(pix));
    PixPtr turned(pixCreate(w, h, 1));
    const PixPtr ink(turned ? pixThresholdToBinary(pix, kLight) : nullptr);
    if (!ink)
        return;
    pixRasterop(turned.get(), 0, 0, w, h, PIX_SRC, turnedCells, 0, 0);
    pixOr(turned.get(), turned.get(), turnedLetters);
    pixAnd(ink.get(), ink.get(), turned.get());
    const int solidSize = std::max(3, std::max(w, h) / kCardLengthsPerSolidPicture);
    const PixPtr solid(pixErodeBrick(nullptr, ink.get(), solidSize, solidSize));
    l_int32 empty = 1;
    if (!solid || pixZero(solid.get(), &empty) != 0 || empty)
        return;
    const PixPtr pictures(pixSeedfillBinary(nullptr, solid.get(), ink.get(), 8));
    // A disc with a letter cut out of it is an icon labelling its row, read as such later on.
    const PixPtr holes(pictures ? pixHolesByFilling(pictures.get(), 4) : nullptr);
    const PixPtr cutOut(holes ? pixSelectBySize(holes.get(), solidSize / 3, solidSize / 3, 4, L_SELECT_IF_EITHER,
                                                L_SELECT_IF_GTE, nullptr)
                              : nullptr);
    const PixPtr rims(cutOut ? pixDilateBrick(nullptr, cutOut.get(), 3, 3) : nullptr);
    const PixPtr icons(rims ? pixSeedfillBinary(nullptr, pixAnd(rims.get(), rims.get(), pictures.get()), pictures.get(), 8)
                            : nullptr);
    if (icons)
        pixSetMasked(pix, pixSubtract(pictures.get(), pictures.get(), icons.get()), 255);
}

// Type set light on dark paper (a band, a side bar, a dark card) turned dark on white: the engine's
// page layout finds no lines in such an area, and dark paper would stretch the card's grey levels.
// An area is dark where its paper is clearly so somewhere; it spreads as far as its paper stays
// darker than the letters' lightness, so that light falling off across a band leaves it whole.
void invertDarkPaper(Pix* pix)
{
    const PixPtr cells(pixScaleAreaMap(pix, 1.0f / kCell, 1.0f / kCell));
    const PixPtr paper(cells ? pixRankFilterGray(cells.get(), kPaperWindow, kPaperWindow, 0.5f) : nullptr);
    const PixPtr clearlyDark(paper ? pixThresholdToBinary(paper.get(), kDarkPaper) : nullptr);
    const PixPtr darker(paper ? pixThresholdToBinary(paper.get(), kLight) : nullptr);
    const PixPtr seeds(clearlyDark ? pixSelectBySize(clearlyDark.get(), kLeastDarkCells, kLeastDarkCells, 8, L_SELECT_IF_BOTH,
                                                     L_SELECT_IF_GTE, nullptr)
                                   : nullptr);
    l_int32 empty = 1;
    if (!seeds || !darker || pixZero(seeds.get(), &empty) != 0 || empty)
        return;
    const PixPtr grown(pixSeedfillBinary(nullptr, seeds.get(), darker.get(), 8));
    const PixPtr typed(grown ? areasHoldingLightType(grown.get(), paper.get(), pix) : nullptr);
    if (!typed || pixZero(typed.get(), &empty) != 0 || empty)
        return;
    // Lines of light type set close together lighten the paper round them: an area's holes the
    // size of a block of lines are its own.
    const PixPtr holes(pixHolesByFilling(typed.get(), 4));
    const PixPtr blocks(holes ? pixSelectBySize(holes.get(), kLargestBlockCells, kLargestBlockCells, 4, L_SELECT_IF_EITHER,
                                                L_SELECT_IF_LT, nullptr)
                              : nullptr);
    const PixPtr areas(blocks ? pixOr(nullptr, typed.get(), blocks.get()) : nullptr);
    if (!areas)
        return;
    const PixPtr core(pixErodeBrick(nullptr, areas.get(), 2 * kEdgeCells + 1, 2 * kEdgeCells + 1));
    const PixPtr near(pixDilateBrick(nullptr, areas.get(), 2 * kEdgeCells + 1, 2 * kEdgeCells + 1));
    const PixPtr smooth(core && near ? pixScaleGrayLI(paper.get(), float(kCell), float(kCell)) : nullptr);
    const PixPtr bandLevel(smooth ? levelNear(paper.get(), areas.get(), false) : nullptr);
    const PixPtr besideLevel(bandLevel ? levelNear(paper.get(), areas.get(), true) : nullptr);
    const EdgePixels edge = besideLevel ? edgePixels(pix, core.get(), near.get(), bandLevel.get(), besideLevel.get())
                                        : EdgePixels{};
    if (!edge.paper)
        return;
    const int w = int(pixGetWidth(pix)), h = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    const int sw = int(pixGetWidth(smooth.get())), sh = int(pixGetHeight(smooth.get())), swpl = int(pixGetWpl(smooth.get()));
    const int nw = int(pixGetWidth(near.get())), nh = int(pixGetHeight(near.get()));
    const int ewpl = int(pixGetWpl(edge.paper.get()));
    l_uint32* data = pixGetData(pix);
    const l_uint32* smoothData = pixGetData(smooth.get());
    for (int y = 0; y < h; ++y) {
        l_uint32* line = data + size_t(y) * size_t(wpl);
        const l_uint32* smoothLine = smoothData + size_t(std::min(y, sh - 1)) * size_t(swpl);
        const l_uint32* paperLine = pixGetData(edge.paper.get()) + size_t(y) * size_t(ewpl);
        const l_uint32* letterLine = pixGetData(edge.letters.get()) + size_t(y) * size_t(ewpl);
        for (int x = 0; x < w; ++x) {
            const int cx = std::min(x / kCell, nw - 1), cy = std::min(y / kCell, nh - 1);
            int ground = 0;
            if (isSet(core.get(), cx, cy)) {
                ground = int(GET_DATA_BYTE(smoothLine, std::min(x, sw - 1)));
            } else if (GET_DATA_BIT(letterLine, x)) {
                l_uint32 band = 0;
                pixGetPixel(bandLevel.get(), cx, cy, &band);
                ground = int(band);
            } else {
                if (GET_DATA_BIT(paperLine, x))
                    SET_DATA_BYTE(line, x, 255);
                continue;
            }
            // The dark paper becomes white and the lightest letters black.
            const int v = GET_DATA_BYTE(line, x);
            SET_DATA_BYTE(line, x, std::clamp(255 * (255 - v) / (255 - std::min(ground, kLight - 1)), 0, 255));
        }
    }
    if (const PixPtr turnedCells(pixExpandReplicate(core.get(), kCell)); turnedCells)
        whitenPictures(pix, turnedCells.get(), edge.letters.get());
}

void whiten(Pix* pix, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    BOX* box = boxCreate(x, y, w, h);
    pixSetInRectArbitrary(pix, box, 255);
    boxDestroy(&box);
}

// A row or column of scanner bed: dark all along, with no light pixel of a letter or of paper.
bool isDarkRow(Pix* pix, int y)
{
    const int w = int(pixGetWidth(pix));
    const l_uint32* line = pixGetData(pix) + size_t(y) * size_t(pixGetWpl(pix));
    int light = 0;
    for (int x = 0; x < w; ++x)
        light += GET_DATA_BYTE(line, x) >= kLight;
    return light * 50 < w;
}

bool isDarkColumn(Pix* pix, int x)
{
    const int h = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    const l_uint32* data = pixGetData(pix);
    int light = 0;
    for (int y = 0; y < h; ++y)
        light += GET_DATA_BYTE(data + size_t(y) * size_t(wpl), x) >= kLight;
    return light * 50 < h;
}

// Rows and columns at the edges that are dark all along are the scanner bed round a card that
// lay straight; they go white, up to a twentieth of the image on each side.
void whitenDarkEdges(Pix* pix)
{
    const int w = int(pixGetWidth(pix)), h = int(pixGetHeight(pix));
    int top = 0, bottom = 0, left = 0, right = 0;
    while (top < h / 20 && isDarkRow(pix, top))
        ++top;
    while (bottom < h / 20 && isDarkRow(pix, h - 1 - bottom))
        ++bottom;
    while (left < w / 20 && isDarkColumn(pix, left))
        ++left;
    while (right < w / 20 && isDarkColumn(pix, w - 1 - right))
        ++right;
    whiten(pix, 0, 0, w, top);
    whiten(pix, 0, h - bottom, w, bottom);
    whiten(pix, 0, 0, left, h);
    whiten(pix, w - right, 0, right, h);
}

// A card scanned askew fills its image but for four corners of scanner bed: the card is the
// centred rectangle whose outline, turned by `degrees`, the image bounds. Everything outside it
// goes white; `straightened` tells that the image has been turned straight already.
void whitenOutsideCard(Pix* pix, float degrees, bool straightened)
{
    const int w = int(pixGetWidth(pix)), h = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    const double c = std::cos(std::abs(degrees) * kDegree), s = std::sin(std::abs(degrees) * kDegree);
    // The angle found may be off by a tenth of a degree or so: a sliver of card goes with the bed.
    const double sliver = 0.005 * std::max(w, h) + 2;
    const double halfWidth = (w * c - h * s) / (c * c - s * s) / 2 - sliver;
    const double halfHeight = (h * c - w * s) / (c * c - s * s) / 2 - sliver;
    if (halfWidth <= 0 || halfHeight <= 0)
        return;
    // A point of the image as it lies goes where turning it straight takes it.
    const double turn = straightened ? 0.0 : degrees * kDegree;
    const double tc = std::cos(turn), ts = std::sin(turn), cx = w / 2.0, cy = h / 2.0;
    l_uint32* data = pixGetData(pix);
    for (int y = 0; y < h; ++y) {
        l_uint32* line = data + size_t(y) * size_t(wpl);
        for (int x = 0; x < w; ++x) {
            const double sx = (x - cx) * tc - (y - cy) * ts, sy = (x - cx) * ts + (y - cy) * tc;
            if (std::abs(sx) > halfWidth || std::abs(sy) > halfHeight)
                SET_DATA_BYTE(line, x, 255);
        }
    }
}

// The scanner bed that shows round a card lying askew or smaller than the image: dark ink joined
// to the image's edge, which goes white, so that its strips read as no column, row or character.
// A band of colour printed to the card's edge is no bed: the light type it holds leaves holes in it.
void whitenBedAtEdges(Pix* pix)
{
    const int w = int(pixGetWidth(pix)), h = int(pixGetHeight(pix));
    const PixPtr dark(pixThresholdToBinary(pix, kLight));
    const PixPtr bed(dark ? pixExtractBorderConnComps(dark.get(), 8) : nullptr);
    PIXA* parts = nullptr;
    const BoxaPtr boxes(bed ? pixConnComp(bed.get(), &parts, 8) : nullptr);
    for (int i = 0; boxes && parts && i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x = 0, y = 0, bw = 0, bh = 0;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        // The bed runs along the card's edge; a speck of a grey band's noise at the image's edge does not.
        if (2 * std::max(bw, bh) < std::min(w, h))
            continue;
        const PixPtr part(pixaGetPix(parts, i, L_CLONE));
        const PixPtr holes(part ? pixHolesByFilling(part.get(), 4) : nullptr);
        const BoxaPtr holeBoxes(holes ? pixConnCompBB(holes.get(), 4) : nullptr);
        if (!holeBoxes)
            continue;
        // The card's paper the bed goes round is a hole too, as large as the card.
        bool letters = false;
        for (int j = 0; j < boxaGetCount(holeBoxes.get()) && !letters; ++j) {
            l_int32 hx = 0, hy = 0, hw = 0, hh = 0;
            boxaGetBoxGeometry(holeBoxes.get(), j, &hx, &hy, &hw, &hh);
            letters = std::max(hw, hh) >= kLeastLetterHole && 2 * hw < w && 2 * hh < h;
        }
        if (!letters)
            pixPaintThroughMask(pix, part.get(), x, y, 0xff);
    }
    pixaDestroy(&parts);
}

} // namespace

void PixDeleter::operator()(Pix* pix) const
{
    pixDestroy(&pix);
}

void BoxaDeleter::operator()(Boxa* boxa) const
{
    boxaDestroy(&boxa);
}

PixPtr cleanScan(Pix* grey, float* degrees)
{
    *degrees = 0;
    PixPtr pix(pixCopy(nullptr, grey));
    if (!pix)
        return nullptr;
    // A band along the card's edge is dark all along, as the bed is: it is turned before the bed
    // goes white, or its foot would be whitened and its type cut.
    invertDarkPaper(pix.get());
    whitenBedAtEdges(pix.get());
    whitenDarkEdges(pix.get());
    PixPtr stretched = stretchContrast(pix.get());
    if (!stretched)
        return nullptr;
    PixPtr binary(pixThresholdToBinary(stretched.get(), 128));
    float angle = 0, confidence = 0;
    if (!binary
        || pixFindSkewSweepAndSearch(binary.get(), &angle, &confidence, 4, 2, kSkewSweep, 1.0f, 0.01f) != 0
        || std::abs(angle) < kLeastBed || confidence < kLeastSkewConfidence)
        return stretched;
    if (std::abs(angle) < kLeastSkew) {
        whitenOutsideCard(stretched.get(), angle, false);
        return stretched;
    }
    PixPtr straight(pixRotate(stretched.get(), angle * kDegree, L_ROTATE_SHEAR, L_BRING_IN_WHITE, 0, 0));
    if (!straight)
        return stretched;
    whitenOutsideCard(straight.get(), angle, true);
    *degrees = angle;
    return straight;
}

PixPtr columnsStraightened(Pix* clean, float* degrees)
{
    *degrees = 0;
    // The columns lie across the card turned a quarter, where the skew finder measures rows.
    const PixPtr binary(pixThresholdToBinary(clean, 128));
    const PixPtr across(binary ? pixRotate90(binary.get(), 1) : nullptr);
    float angle = 0, confidence = 0;
    if (!across || pixFindSkewSweepAndSearch(across.get(), &angle, &confidence, 4, 2, kSkewSweep, 1.0f, 0.01f) != 0
        || std::abs(angle) < kLeastColumnLean || confidence < kLeastColumnLeanConfidence)
        return nullptr;
    PixPtr straight(pixRotate(clean, angle * kDegree, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    if (straight)
        *degrees = angle;
    return straight;
}

void unturnBox(int width, int height, float degrees, int* left, int* top, int* right, int* bottom)
{
    if (degrees == 0)
        return;
    const double cx = width / 2.0, cy = height / 2.0;
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    double minX = width, minY = height, maxX = 0, maxY = 0;
    for (const auto& [x, y] : {std::pair{*left, *top}, {*right, *top}, {*left, *bottom}, {*right, *bottom}}) {
        const double ux = cx + (x - cx) * c + (y - cy) * s;
        const double uy = cy - (x - cx) * s + (y - cy) * c;
        minX = std::min(minX, ux);
        maxX = std::max(maxX, ux);
        minY = std::min(minY, uy);
        maxY = std::max(maxY, uy);
    }
    *left = std::clamp(int(std::floor(minX)), 0, width - 1);
    *top = std::clamp(int(std::floor(minY)), 0, height - 1);
    *right = std::clamp(int(std::ceil(maxX)), *left, width - 1);
    *bottom = std::clamp(int(std::ceil(maxY)), *top, height - 1);
}
