#pragma once

#include <QRegularExpression>

// The legal forms of Japanese companies and corporations, written out, bracketed ("(資)", "（同）")
// or as one enclosed character ("㈱"), wherever they stand in a line.
const QRegularExpression& japaneseLegalForm();
