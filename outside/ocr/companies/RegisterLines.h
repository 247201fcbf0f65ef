// Lines of a card's small print that register the company or its tax number ("USt-IdNr. DE
// 123456789", "SIRET 123 456 789 00012", "P.IVA 01234567890", "ИНН 7701234567", "KvK 12345678"):
// no name, title, company or address, however much they look like one once the engine dropped or
// misread their numbers ("Amtsgericht Charlottenburg").
#pragma once

#include <QString>

// Whether a line opens with the label of a company register, a register court or a tax number, as
// the countries print them: the short labels ("UID", "CIF", "ABN") only with a number after them.
bool isRegisterLine(const QString& line);
