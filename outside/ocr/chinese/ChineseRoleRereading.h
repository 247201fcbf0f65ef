// A Chinese card's role row the engine read in pieces or cut short: a character lost before the
// department ("际业务部" of 国际业务部), the title's last one ("项目经" of 项目经理), or words between
// the department and the title ("人力资源部" … "经理"), read again across the name's stretch.
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

struct Pix;

// Each line of `lines` that stands as a role line next to `name` and holds Han role words alone,
// read again with `data` from the name's start (or its own, further left) to the name's end (or
// its own, further right); the reading takes its place, and that of the pieces of its row it
// holds, where it holds all the line held and more and ends as a title or a department does.
// Whether a line changed.
bool rereadChineseRoleRows(TesseractEngine& engine, Pix* pix, const std::string& data, const SlotFill& name, std::vector<RecognizedLine>* lines);
