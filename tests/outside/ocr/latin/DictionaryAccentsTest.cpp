#include "outside/ocr/latin/DictionaryAccents.h"

#include "outside/ocr/engine/CardLanguage.h"

#include <gtest/gtest.h>

TEST(DictionaryAccents, WordsTakeTheMarksOfTheirLanguagesWordList)
{
    const struct {
        int language;
        const char16_t* read;
        const char16_t* spelled;
    } cases[] = {
        {kLanguageFrench, u"Auto-Ecole Liberte", u"Auto-École Liberté"},
        {kLanguageFrench, u"LUMIERE CONSEIL", u"LUMIÈRE CONSEIL"},
        {kLanguageFrench, u"Bureau d'Etudes, Developpement", u"Bureau d'Études, Développement"},
        {kLanguageFrench, u"Electricité Martel", u"Électricité Martel"},
        {kLanguageSpanish, u"Optica Zamora S.L.", u"Óptica Zamora S.L."},
        {kLanguageSpanish, u"Departamento juridico", u"Departamento jurídico"},
        {kLanguageItalian, u"Caffe della Citta", u"Caffè della Città"},
        {kLanguagePortuguese, u"Direcao Financeira", u"Direção Financeira"},
        // A word also spelled without the marks or with others ("étage", "étagé"), a word the list
        // lacks (a name), a name the list spells with its capital, a word read with marks and every word
        // of a language without a list stay.
        {kLanguageFrench, u"Marche Evrard, 2e etage", u"Marche Evrard, 2e etage"},
        {kLanguagePortuguese, u"Comercio Paulista", u"Comercio Paulista"},
        {kLanguagePortuguese, u"3000-150 Coimbra", u"3000-150 Coimbra"},
        {kLanguagePortuguese, u"Rua Vera Cruz, Roma", u"Rua Vera Cruz, Roma"},
        {kLanguageFrench, u"Électricite", u"Électricite"},
        // Nor does a family name that spells a verb's literary past ("rochât" of rocher).
        {kLanguageFrench, u"Fromagerie Rochat SA", u"Fromagerie Rochat SA"},
        {kLanguageEnglish, u"Ecole Optica", u"Ecole Optica"},
        {-1, u"Auto-Ecole", u"Auto-Ecole"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withAccentsOfDictionaryWords(QString::fromUtf16(c.read), c.language), QString::fromUtf16(c.spelled))
            << QString::fromUtf16(c.read).toStdString() << " " << c.language;
}
