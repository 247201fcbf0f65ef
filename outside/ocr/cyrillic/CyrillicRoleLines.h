// The title and department of a Russian card as the general rules leave them.
#pragma once

#include "outside/ocr/fields/CardFields.h"

// The title and department put right: a department set on the title's row after a dash ("Ведущий
// инженер – Департамент информационных технологий") or wrapped over two lines and taken for a
// second title goes to the department; a speck read as a bracket before a title ("(Старший
// менеджер") goes.
void fillRussianRoles(ResultSlots& fields);
