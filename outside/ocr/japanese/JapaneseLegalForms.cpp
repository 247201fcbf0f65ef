#include "outside/ocr/japanese/JapaneseLegalForms.h"

const QRegularExpression& japaneseLegalForm()
{
    // Besides the five kinds of company, associations, foundations, medical, school and welfare
    // corporations and non-profits print their form as a company does, before or after the name.
    static const QRegularExpression form(QStringLiteral(
        "株式会社|有限会社|合同会社|合資会社|合名会社|[一公][般益][社財]団法人|"
        "(?:医療|学校|社会福祉|宗教|税理士|弁護士|監査|司法書士|行政書士|特許業務|特定非営利活動|NPO)法人|"
        "協同組合|[(（]\\s?[株有同資名]\\s?[)）]|[㈱㈲㈾㈴]"));
    return form;
}
