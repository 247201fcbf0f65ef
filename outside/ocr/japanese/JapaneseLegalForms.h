#pragma once

#include <QChar>
#include <QRegularExpression>

#include <array>

// The legal forms of Japanese companies and corporations, written out, bracketed ("(資)", "（同）")
// or as one enclosed character ("㈱"), wherever they stand in a line.
const QRegularExpression& japaneseLegalForm();

// A legal form printed as one sign, its kanji in a ring or between brackets (㈱), and that kanji (株).
struct LegalFormSign {
    QChar sign, inside;
};
inline constexpr std::array kLegalFormSigns{LegalFormSign{u'㈱', u'株'}, LegalFormSign{u'㈲', u'有'}, LegalFormSign{u'㈾', u'資'},
                                            LegalFormSign{u'㈴', u'名'}};
