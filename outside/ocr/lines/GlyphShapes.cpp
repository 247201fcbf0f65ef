/*
 * Tells how closely a printed character on a grey card image matches the same character as the
 * system's fonts draw it. openFaces loads the faces for m_language once; shapesOf draws a
 * character in each face and keeps the shapes; normalised brings both drawn and printed ink to one
 * centred kSide square; correlation compares two such squares. likeness joins these steps and
 * returns the best match over all faces, or -2 when it cannot judge.
 */
#include "outside/ocr/lines/GlyphShapes.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <leptonica/allheaders.h>
#include FT_FREETYPE_H

#include <QList>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

// One threshold serves both sides: a drawn glyph's pixel is ink at coverage 128 or more, and a
// printed pixel is ink when its grey is below 128.
constexpr int kInk = 128;
// Glyphs are drawn this many pixels high before they are brought to the square.
constexpr int kDrawnSize = 64;

} // namespace

// Each face is done before the library it was made from.
GlyphShapes::~GlyphShapes()
{
    for (FT_Face face : m_faces)
        FT_Done_Face(face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

// m_tried is set before any step can fail, so a failed or empty opening is never retried and later
// calls just report whether faces exist.
bool GlyphShapes::openFaces()
{
    if (m_tried)
        return !m_faces.empty();
    m_tried = true;
    if (FT_Init_FreeType(&m_library) != 0) {
        // Cleared so the destructor does not free a library that never started.
        m_library = nullptr;
        return false;
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return false;
    // Faces are keyed by file and index, so a file that several patterns resolve to (regular and
    // bold falling back to one face) is opened only once.
    std::vector<std::pair<std::string, int>> opened;
    const auto open = [&](FcPattern* face) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch)
            return;
        // With no index given, the first face of the file is used.
        FcPatternGetInteger(face, FC_INDEX, 0, &index);
        const std::pair<std::string, int> key{reinterpret_cast<const char*>(file), index};
        FT_Face opening = nullptr;
        if (std::find(opened.begin(), opened.end(), key) == opened.end()
            && FT_New_Face(m_library, key.first.c_str(), index, &opening) == 0) {
            // A width of 0 takes the width from the 64-pixel height.
            FT_Set_Pixel_Sizes(opening, 0, kDrawnSize);
            m_faces.push_back(opening);
            opened.push_back(key);
        }
    };
    const std::string language(m_language);
    // Applies to "ja" and to any language starting with "zh"; each of the four patterns adds at
    // most one face, its best match.
    if (language == "ja" || language.rfind("zh", 0) == 0) {
        // Names are printed in a gothic or a mincho face (a hei or a song face), regular or bold:
        // the system's faces of each kind for the language.
        for (const std::string kind : {"sans-serif", "serif", "sans-serif:weight=bold", "serif:weight=bold"}) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>((kind + ":lang=" + language).c_str()));
            if (!pattern)
                continue;
            // Fontconfig needs both substitutions before FcFontMatch can rank fonts.
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
                open(match);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
    } else {
        // Other scripts' signs differ more between faces (㈜ in a ring, in brackets, narrow or
        // wide): every face the system has for the language.
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>((":lang=" + language).c_str()));
        // Only the file and index of each listed font are needed to open it.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        if (FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr) {
            for (int i = 0; i < set->nfont; ++i)
                open(set->fonts[i]);
            FcFontSetDestroy(set);
        }
        if (objects)
            FcObjectSetDestroy(objects);
        if (pattern)
            FcPatternDestroy(pattern);
    }
    // The opened FreeType faces stay valid after fontconfig's configuration is destroyed.
    FcConfigDestroy(config);
    return !m_faces.empty();
}

// Results are cached per character, including an empty list when no face has it, so each character
// is drawn at most once.
const std::vector<GlyphShapes::Shape>& GlyphShapes::shapesOf(char32_t character)
{
    if (auto it = m_shapes.find(character); it != m_shapes.end())
        return it->second;
    std::vector<Shape> shapes;
    for (FT_Face face : m_faces) {
        const FT_UInt glyph = FT_Get_Char_Index(face, character);
        // Glyph index 0 means the face has no glyph for the character.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // Only grey-level bitmaps are read; any other pixel mode, or an empty bitmap, is skipped.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
            continue;
        std::vector<float> ink(size_t(bitmap.width) * bitmap.rows);
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x)
                ink[size_t(y) * bitmap.width + x] = bitmap.buffer[y * unsigned(std::abs(bitmap.pitch)) + x] >= kInk ? 1.0f : 0.0f;
        }
        if (Shape shape = normalised(ink, int(bitmap.width), int(bitmap.rows)); !shape.empty())
            shapes.push_back(std::move(shape));
    }
    return m_shapes.emplace(character, std::move(shapes)).first->second;
}

// Example: an ink box 40 wide and 20 high gets scale (kSide-4)/40, so its width spans kSide-4
// cells from offset 2, and its height spans half that, centred vertically.
GlyphShapes::Shape GlyphShapes::normalised(const std::vector<float>& ink, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink[size_t(y) * size_t(width) + size_t(x)] > 0.5f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No ink gives an empty shape; shapesOf drops it, and correlation returns -2 for it.
    if (right < 0)
        return {};
    const int w = right - left + 1, h = bottom - top + 1;
    const double scale = double(kSide - 4) / std::max(w, h);
    const double offsetX = (kSide - w * scale) / 2, offsetY = (kSide - h * scale) / 2;
    // Each cell of the square takes the share of ink of the area it covers.
    Shape shape(size_t(kSide) * kSide, 0.0f);
    std::vector<float> weight(shape.size(), 0.0f);
    // Each source pixel lands in the cell under its centre, and each cell ends up with the mean
    // ink of its pixels. When a small crop is scaled up, some cells get no pixel and stay 0 until
    // the softening passes fill them in.
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int cx = std::clamp(int(offsetX + (x - left + 0.5) * scale), 0, kSide - 1);
            const int cy = std::clamp(int(offsetY + (y - top + 0.5) * scale), 0, kSide - 1);
            shape[size_t(cy) * kSide + size_t(cx)] += ink[size_t(y) * size_t(width) + size_t(x)];
            weight[size_t(cy) * kSide + size_t(cx)] += 1.0f;
        }
    }
    for (size_t i = 0; i < shape.size(); ++i)
        shape[i] = weight[i] > 0 ? shape[i] / weight[i] : 0.0f;
    // Softened so that strokes a pixel apart (another weight, another face) still meet.
    for (int pass = 0; pass < 2; ++pass) {
        Shape soft(shape.size(), 0.0f);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                float sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (x + dx >= 0 && x + dx < kSide && y + dy >= 0 && y + dy < kSide) {
                            sum += shape[size_t(y + dy) * kSide + size_t(x + dx)];
                            ++n;
                        }
                    }
                }
                soft[size_t(y) * kSide + size_t(x)] = sum / float(n);
            }
        }
        shape = std::move(soft);
    }
    return shape;
}

// Pearson correlation, from -1 to 1; -2 stands below any real score for shapes of unequal size,
// empty shapes, or a flat shape with no variance.
double GlyphShapes::correlation(const Shape& a, const Shape& b)
{
    if (a.size() != b.size() || a.empty())
        return -2;
    const double n = double(a.size());
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -2;
}

double GlyphShapes::likeness(Pix* pix, int left, int top, int right, int bottom, const QString& character)
{
    const auto codes = character.toUcs4();
    // The character must be a single code point, and the image 8-bit grey.
    if (codes.size() != 1 || !openFaces() || !pix || pixGetDepth(pix) != 8)
        return -2;
    // The box is inclusive; it is clipped to the image, and a box lying wholly outside it gives
    // -2.
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(int(pixGetWidth(pix)) - 1, right);
    bottom = std::min(int(pixGetHeight(pix)) - 1, bottom);
    if (right < left || bottom < top)
        return -2;
    const int width = right - left + 1, height = bottom - top + 1;
    std::vector<float> ink(size_t(width) * size_t(height));
    const l_uint32* data = pixGetData(pix);
    const int wpl = int(pixGetWpl(pix));
    for (int y = 0; y < height; ++y) {
        const l_uint32* line = data + size_t(top + y) * size_t(wpl);
        for (int x = 0; x < width; ++x)
            ink[size_t(y) * size_t(width) + size_t(x)] = GET_DATA_BYTE(line, left + x) < kInk ? 1.0f : 0.0f;
    }
    const Shape printed = normalised(ink, width, height);
    double best = -2;
    // The best score over all faces is kept, so one matching face (say a bold one) is enough. With
    // no glyph in any face, the result stays -2.
    for (const Shape& drawn : shapesOf(codes.front()))
        best = std::max(best, correlation(printed, drawn));
    return best;
}
