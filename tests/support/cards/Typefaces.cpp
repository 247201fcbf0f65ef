/*
 * Resolves a family name to a QFont only when fontconfig lists that family, so a missing typeface
 * stops a test instead of being quietly replaced. installed() asks fontconfig for fonts of that
 * exact family, and package() turns a family into a Debian package name for the error message.
 */
#include "tests/support/cards/Typefaces.h"

#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <utility>

namespace {

// Longer prefixes first: the first that opens the family names its package.
const std::pair<const char*, const char*> kPackages[] = {
    {"DejaVu Sans Light", "fonts-dejavu-extra"},   {"DejaVu Sans Condensed", "fonts-dejavu-extra"},
    {"DejaVu Serif Condensed", "fonts-dejavu-extra"}, {"DejaVu", "fonts-dejavu-core"},
    {"IPAexGothic", "fonts-ipaexfont-gothic"},     {"IPAexMincho", "fonts-ipaexfont-mincho"},
    {"IPAGothic", "fonts-ipafont-gothic"},         {"IPAPGothic", "fonts-ipafont-gothic"},
    {"IPAMincho", "fonts-ipafont-mincho"},         {"IPAPMincho", "fonts-ipafont-mincho"},
    {"WenQuanYi Micro Hei", "fonts-wqy-microhei"}, {"WenQuanYi Zen Hei", "fonts-wqy-zenhei"},
    {"AR PL UMing", "fonts-arphic-uming"},         {"AR PL UKai", "fonts-arphic-ukai"},
    {"Nanum", "fonts-nanum"},                      {"UnBatang", "fonts-unfonts-core"},
    {"UnDotum", "fonts-unfonts-core"},             {"VL ", "fonts-vlgothic"},
    {"Liberation", "fonts-liberation"},            {"Roboto", "fonts-roboto-unhinted"},
    {"Cantarell", "fonts-cantarell"},              {"Noto Sans CJK", "fonts-noto-cjk"},
    {"M PLUS", "fonts-mplus"},
};

bool installed(const QString& family)
{
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A null config means fontconfig's current default configuration; only the family object is
    // requested, because presence is all that is checked.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    // The list, object set and pattern are each destroyed on every path; a null list only means
    // that nothing matched.
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

QString package(const QString& family)
{
    for (const auto& [prefix, name] : kPackages)
        if (family.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(name);
    // With no known prefix, this still completes the sentence in typeface()'s message, as "install
    // the Debian package that holds it".
    return QStringLiteral("that holds it");
}

}

QFont typeface(const QString& family)
{
    // The check has to come before QFont is built, because QFont would otherwise substitute any
    // family it cannot find without saying so.
    if (!installed(family))
        throw std::runtime_error(QStringLiteral("The typeface \"%1\" is not installed: install the Debian package %2 "
                                                "(scripts/install-deps does)")
                                     .arg(family, package(family))
                                     .toStdString());
    return QFont(family);
}
