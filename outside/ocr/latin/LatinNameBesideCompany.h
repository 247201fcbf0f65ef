// A person's name and the company's name set on one row at its two ends, which the engine read
// as one line, a logo between them read as a scrap or nothing ("Bruno Correia Ribeiro O Mármores
// Estremoz Lda.", "Marco SartoriSartoria Partenope S.r.l.").
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <functional>
#include <vector>

// Each line that opens with a Latin name of two to four words and goes on with a company (by
// `isCompany`, two words at least) is two lines, the name's and the company's, their boxes parted
// in proportion: where a scrap of a logo stands between them, the name's last word ran into the
// company's first, or the company spells the domain of the card's e-mail or web address and the
// name does not. Other lines stay.
std::vector<RecognizedLine> withLatinNamesApartFromCompanies(const std::vector<RecognizedLine>& lines,
                                                             const std::function<bool(const QString&)>& isCompany);
