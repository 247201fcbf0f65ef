// Levels of an 8-bit image's grey within a box, by which its ink is told from its paper.
#pragma once

struct Pix;

// The grey level that `percent` of the box's (inclusive) pixels reach or stay below.
int percentileLevel(Pix* grey, int left, int top, int right, int bottom, int percent);
