/*
 * Counts the box's pixels into a 256-level histogram, then walks it from black upward until the
 * share of pixels reached meets the percent.
 */
#include "outside/ocr/lines/GreyLevels.h"

#include <array>
#include <leptonica/allheaders.h>

int percentileLevel(Pix* grey, int left, int top, int right, int bottom, int percent)
{
    std::array<long, 256> histogram{};
    const l_uint32* data = pixGetData(grey);
    const int wpl = int(pixGetWpl(grey));
    long total = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            ++histogram[size_t(GET_DATA_BYTE(data + y * wpl, x))];
            ++total;
        }
    }
    long seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[size_t(v)];
        // Compared without division: 200 pixels at 10 percent return the first level at which 20
        // pixels have been counted.
        if (100 * seen >= total * percent)
            return v;
    }
    return 255;
}
