// The typefaces the recognition tests draw with. A family fontconfig lacks would be drawn with a
// substitute, and the card then reads differently: typeface() fails at once, naming the package.
#pragma once

#include <QFont>
#include <QString>

// Throws std::runtime_error naming the Debian package when fontconfig has no such family.
QFont typeface(const QString& family);
