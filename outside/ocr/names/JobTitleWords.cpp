/*
 * Tells whether a line of a card names a job title or a department by matching its text against
 * word lists in many languages, once the text is folded to lower case with Latin and Cyrillic
 * accents stripped. The lists are built once into regular expressions: Latin and Cyrillic words
 * must stand whole, while Chinese and Korean terms, German compounds and Russian stems may end a
 * longer word. jobTitleWords and departmentWords match only folded text, since their words are
 * written in lower case without accents and no case-insensitive option is set. namesAJobTitle and
 * namesADepartment fold their input themselves, and a word that heads Romance departments decides
 * between the two.
 */
#include "outside/ocr/names/JobTitleWords.h"

#include <QStringList>

#include <algorithm>

namespace {

// Joins the entries with '|' as they stand, without escaping, so an entry may carry its own
// pattern syntax, such as the Russian stems' "\p{L}*", "\p{Han}学家" or the groups of unit heads.
QString alternatives(std::initializer_list<const char16_t*> words)
{
    QStringList out;
    for (const char16_t* w : words)
        out << QString::fromUtf16(w);
    return out.join(u'|');
}

// Latin and Cyrillic words stand whole: "Leiter" is no title inside "Leiterplatten".
QString whole(const QString& words)
{
    // The alternation matches only where no letter or digit touches it on either side. The
    // branches that jobTitleWords and departmentWords append after this group carry their own
    // checks, and those check only what follows a match.
    return QStringLiteral(R"((?<![\p{L}\p{N}])(?:%1)(?![\p{L}\p{N}]))").arg(words);
}

// The first word of a department in French, Spanish, Italian and Portuguese, which name the unit
// before what it does: "Service juridique", "Servicio técnico", "Ufficio tecnico", "Direction
// commerciale" are departments though their second word is also a title's.
const QRegularExpression& romanceDepartmentHead()
{
    // Anchored at the start of the folded text, so only a line's first word counts, and the
    // lookahead makes that word whole: "servicios" or "areas" do not match. The words are written
    // as foldedForWords leaves them ("direcao", "seccion").
    static const QRegularExpression re(QStringLiteral(R"(^(?:service|servicio|servico|direction|departement|pole|departamento|dpto|area|seccion|gerencia|)"
                                                      R"(ufficio|reparto|divisione|direzione|settore|servizio|setor|sector|direcao|direccao)(?![\p{L}\p{N}]))"));
    return re;
}

} // namespace

// Returns text of the same length, one QChar for each, so a position in the result is the same
// position in the input. "Geschäftsführer" becomes "geschaftsfuhrer" and "Партнёр" becomes
// "партнер", which the lists spell that way. "й" likewise becomes "и", while "ß" has no
// decomposition and stays.
QString foldedForWords(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Latin and Cyrillic letters lose their accents; other scripts (Hangul, kana) stay whole.
        if (c.unicode() >= 0xC0 && c.unicode() < 0x500 && c.decompositionTag() == QChar::Canonical)
            c = QString(c).normalized(QString::NormalizationForm_D).front();
        // Lower-casing runs after the folding and on every character, in the range or not, so "É"
        // goes to "E" and then to "e".
        c = c.toLower();
    }
    return out;
}

// Built once, on the first call. C++ runs a function-local static's initialiser only once even
// when first calls overlap, and every caller gets a reference to that one object.
const QRegularExpression& jobTitleWords()
{
    // The pattern has three top-level alternatives: the whole-word lists, German titles ending a
    // compound with an optional feminine ending, and Chinese and Korean terms that must end a
    // word. Russian stems take any ending except where an ending would make another word.
    // "бухгалтер" takes only the listed case endings, so "бухгалтерия", a department, does not
    // match, and "логистика" and "агентство" fail the same way. Because the German branch allows
    // no letters before its suffix, "meister" or "sprecher" alone are titles too.
    static const QRegularExpression re(
        whole(alternatives({
            // English
            u"manager", u"director", u"president", u"ceo", u"cto", u"cfo", u"coo", u"cio", u"cmo", u"cso", u"cpo", u"engineer",
            u"officer", u"chief", u"head", u"lead", u"vice", u"senior", u"representative", u"consultant", u"specialist",
            u"designer", u"developer", u"analyst", u"partner", u"founder", u"co-founder", u"cofounder", u"architect",
            u"assistant", u"executive", u"coordinator", u"administrator", u"advisor", u"adviser", u"associate",
            u"supervisor", u"scientist", u"accountant", u"controller", u"buyer", u"planner", u"technician", u"owner",
            u"chairman", u"chairwoman", u"chairperson", u"secretary", u"counsel", u"solicitor", u"attorney", u"lawyer",
            u"barrister", u"auditor", u"editor", u"producer", u"professor", u"lecturer", u"physician", u"pharmacist",
            u"nurse", u"agent", u"broker", u"clerk", u"trainee", u"intern", u"apprentice", u"principal", u"treasurer",
            u"strategist", u"receptionist", u"paralegal", u"surveyor", u"underwriter", u"recruiter", u"copywriter",
            u"writer", u"photographer", u"therapist", u"dentist", u"surgeon", u"teacher", u"instructor", u"trainer",
            u"coach", u"liaison", u"inspector", u"estimator", u"programmer", u"researcher", u"fellow", u"dean", u"curator",
            u"evangelist", u"ambassador", u"proprietor", u"vp", u"svp", u"evp", u"avp", u"illustrator", u"translator",
            u"interpreter", u"realtor", u"stylist", u"psychologist", u"physiotherapist", u"electrician", u"mechanic",
            u"contractor", u"actuary", u"economist", u"notary", u"banker", u"trader", u"operator", u"superintendent",
            u"foreman", u"key account", u"account",
            // German, feminine forms below
            u"geschaftsfuhrer", u"leiter", u"berater", u"referent", u"ingenieur", u"prokurist", u"vorstand",
            u"vorsitzende", u"vorsitzender", u"sachbearbeiter", u"inhaber", u"entwickler", u"assistent", u"direktor",
            u"gesellschafter", u"steuerberater", u"rechtsanwalt", u"architekt", u"kaufmann", u"kauffrau",
            u"mitarbeiter", u"spezialist", u"koordinator", u"grunder", u"beauftragte", u"beauftragter", u"prasident",
            u"wirtschaftsprufer", u"techniker", u"buchhalter", u"einkaufer", u"disponent", u"sekretar", u"redakteur",
            u"dozent", u"arzt", u"apotheker", u"notar", u"makler", u"vertreter", u"managerin", u"partnerin",
            u"designerin", u"analystin", u"leitung", u"assistenz", u"praktikant", u"praktikantin", u"werkstudent",
            u"werkstudentin", u"justiziar", u"justiziarin",
            // French
            u"directeur", u"directrice", u"presidente", u"pdg", u"dg", u"gerant", u"gerante", u"responsable", u"chef",
            u"cheffe", u"charge", u"chargee", u"ingenieure", u"consultante", u"conseiller", u"conseillere",
            u"assistante", u"attache", u"attachee", u"comptable", u"avocat", u"avocate", u"associe", u"associee",
            u"fondateur", u"fondatrice", u"cofondateur", u"cofondatrice", u"commercial", u"commerciale",
            u"technicien", u"technicienne", u"adjoint", u"adjointe", u"analyste", u"developpeur", u"developpeuse",
            u"architecte", u"juriste", u"secretaire", u"delegue", u"deleguee", u"administrateur", u"administratrice",
            u"coordinateur", u"coordinatrice", u"stagiaire", u"notaire", u"expert", u"experte", u"pharmacien",
            u"pharmacienne", u"medecin", u"docteur", u"professeur", u"redacteur", u"redactrice", u"gestionnaire",
            u"acheteur", u"acheteuse", u"vendeur", u"vendeuse",
            // Spanish
            u"directora", u"gerente", u"presidenta", u"jefe", u"jefa", u"ingeniero", u"ingeniera", u"consultor",
            u"consultora", u"asesor", u"asesora", u"asistente", u"abogado", u"abogada", u"socio", u"socia", u"fundador",
            u"fundadora", u"cofundador", u"cofundadora", u"tecnico", u"tecnica", u"analista", u"desarrollador",
            u"desarrolladora", u"arquitecto", u"arquitecta", u"coordinador", u"coordinadora", u"administrador",
            u"administradora", u"contable", u"contador", u"contadora", u"ejecutivo", u"ejecutiva", u"delegado",
            u"delegada", u"secretario", u"secretaria", u"subdirector", u"subdirectora", u"consejero", u"consejera",
            u"comercial", u"especialista", u"encargado", u"encargada", u"gestor", u"gestora", u"vendedor", u"vendedora",
            u"representante", u"auxiliar", u"agente", u"administrativo", u"administrativa", u"operario", u"operaria",
            // Italian
            u"direttore", u"direttrice", u"amministratore", u"amministratrice", u"responsabile", u"ingegnere",
            u"consulente", u"avvocato", u"avvocatessa", u"fondatore", u"sviluppatore", u"sviluppatrice",
            u"architetto", u"coordinatore", u"commerciale", u"segretario", u"segretaria", u"assistente", u"capo",
            u"dirigente", u"ragioniere", u"geometra", u"dottore", u"dottoressa", u"impiegato", u"impiegata",
            u"titolare", u"procuratore", u"referente", u"addetto", u"addetta", u"avvocata", u"ingegnera", u"architetta",
            u"coordinatrice", u"consigliere", u"consigliera", u"progettista", u"fondatrice",
            // Portuguese
            u"diretor", u"diretora", u"engenheiro", u"engenheira", u"assessor", u"assessora", u"advogado",
            u"advogada", u"desenvolvedor", u"desenvolvedora", u"arquiteto", u"arquiteta", u"coordenador",
            u"coordenadora", u"contabilista", u"supervisora", u"executivo", u"executiva", u"chefe", u"responsavel",
            // Russian, by their stems
            u"директор\\p{L}*", u"менеджер\\p{L}*", u"руководител\\p{L}*", u"начальник\\p{L}*", u"инженер\\p{L}*",
            u"специалист\\p{L}*", u"бухгалтер(?:а|у|ом|е|ы|ов|ам)?", u"консультант\\p{L}*", u"юрист\\p{L}*", u"заместител\\p{L}*",
            u"президент\\p{L}*", u"председател\\p{L}*", u"аналитик\\p{L}*", u"разработчик\\p{L}*", u"помощник\\p{L}*",
            u"ассистент\\p{L}*", u"координатор\\p{L}*", u"эксперт\\p{L}*", u"управляющ\\p{L}*", u"партнер\\p{L}*",
            u"основател\\p{L}*", u"программист\\p{L}*", u"технолог\\p{L}*", u"архитектор\\p{L}*", u"дизайнер\\p{L}*",
            u"секретар\\p{L}*", u"представител\\p{L}*", u"советник\\p{L}*", u"адвокат\\p{L}*", u"врач\\p{L}*",
            u"профессор\\p{L}*", u"преподавател\\p{L}*", u"заведующ\\p{L}*", u"сотрудник\\p{L}*", u"юрисконсульт\\p{L}*",
            u"переводчи\\p{L}*", u"маркетолог\\p{L}*", u"экономист\\p{L}*", u"логист(?:а|у|ом|ка)?", u"кассир\\p{L}*",
            u"оператор\\p{L}*", u"администратор\\p{L}*", u"агент(?:а|у|ом)?", u"супервайзер\\p{L}*", u"инспектор\\p{L}*",
            u"аудитор\\p{L}*", u"ревизор\\p{L}*", u"нотариус\\p{L}*", u"риэлтор\\p{L}*", u"риелтор\\p{L}*", u"брокер\\p{L}*",
            u"стажер\\p{L}*", u"диспетчер\\p{L}*", u"редактор\\p{L}*", u"корреспондент\\p{L}*", u"журналист\\p{L}*",
            u"тренер\\p{L}*", u"методист\\p{L}*", u"куратор\\p{L}*", u"ректор\\p{L}*", u"проректор\\p{L}*", u"декан\\p{L}*",
            u"доцент\\p{L}*", u"владел\\p{L}*", u"учредител\\p{L}*", u"конструктор\\p{L}*", u"проектировщи\\p{L}*",
            u"сметчи\\p{L}*", u"контролер\\p{L}*", u"референт\\p{L}*", u"продюсер\\p{L}*", u"механик\\p{L}*",
            u"геолог\\p{L}*", u"психолог\\p{L}*", u"провизор\\p{L}*", u"фармацевт\\p{L}*", u"казначе\\p{L}*",
            u"мастер(?:а|у|ом)?", u"бригадир\\p{L}*", u"прораб\\p{L}*", u"кладовщи\\p{L}*", u"экспедитор\\p{L}*",
            u"товаровед\\p{L}*", u"рекрутер\\p{L}*", u"электрик\\p{L}*", u"монтажник\\p{L}*", u"слесар\\p{L}*",
        }))
            // German compounds and the feminine forms of German titles: "Vertriebsleiterin",
            // "Geschäftsführerin", "Referentin", "Projektingenieurin".
            + QStringLiteral(R"(|\p{L}*(?:leiter|ingenieur|berater|referent|entwickler|manager|techniker|assistent|spezialist|)"
                             R"(koordinator|fuhrer|direktor|prufer|kaufmann|vertreter|mitarbeiter|berater|inhaber|gesellschafter|)"
                             R"(anwalt|architekt|sachbearbeiter|grunder|prokurist|einkaufer|redakteur|vorstand|partner|designer|)"
                             R"(analyst|steuerberater|prasident|sekretar|meister|sprecher)(?:in|innen)?(?![\p{L}\p{N}]))")
            // Chinese and Korean, at the end of a longer word too ("销售经理", "영업팀장"), not
            // inside a company's name ("大同顧問有限公司").
            + QStringLiteral("|(?:")
            + alternatives({u"经理", u"經理", u"总监", u"總監", u"主任", u"董事", u"工程师", u"工程師", u"总裁", u"總裁", u"副总",
                            u"副總", u"助理", u"主管", u"专员", u"專員", u"顾问", u"顧問", u"设计师", u"設計師", u"会计师", u"會計師",
                            u"律师", u"律師", u"教授", u"院长", u"院長", u"部长", u"部長", u"处长", u"處長", u"科长", u"科長",
                            u"组长", u"組長", u"首席", u"合伙人", u"合夥人", u"创始人", u"創辦人", u"秘书", u"秘書", u"行长",
                            u"行長", u"店长", u"店長", u"厂长", u"廠長", u"主席", u"研究员", u"研究員", u"分析师", u"分析師",
                            u"讲师", u"講師", u"医师", u"醫師", u"总工", u"總工", u"董事长", u"董事長", u"财务长", u"財務長",
                            u"执行长", u"執行長", u"营运长", u"營運長", u"技术长", u"技術長", u"秘书长", u"秘書長", u"理事长", u"理事長",
                            u"业务员", u"業務員", u"执行官", u"執行官", u"财务官", u"財務官", u"技术官", u"技術官", u"运营官", u"營運官",
                            u"信息官", u"資訊官", u"副理", u"协理", u"協理", u"襄理", u"专家", u"專家",
                            u"监事", u"監事", u"架构师", u"架構師", u"规划师", u"規劃師", u"策划师", u"策劃師", u"咨询师", u"諮詢師",
                            u"培训师", u"培訓師", u"建筑师", u"建築師", u"审计师", u"審計師", u"经济师", u"經濟師", u"精算师", u"精算師",
                            u"主编", u"主編", u"总编", u"總編", u"编辑", u"編輯", u"记者", u"記者", u"书记", u"書記", u"理事", u"督导",
                            u"督導", u"导师", u"導師", u"领班", u"領班", u"实习生", u"實習生", u"技术员", u"技術員",
                            u"质检员", u"質檢員", u"采购员", u"採購員", u"销售员", u"銷售員", u"文员", u"文員", u"检验员", u"檢驗員",
                            u"调度员", u"調度員", u"统计员", u"統計員", u"会计", u"會計", u"出纳", u"出納", u"出纳员", u"出納員", u"文秘",
                            u"药师", u"藥師", u"\\p{Han}学家", u"\\p{Han}學家", u"代表", u"负责人", u"負責人", u"委员", u"委員", u"干事", u"幹事",
                            // The head of a unit ("所长", "园长", "会长", "队长") and any chief officer ("首席合规官").
                            u"(?:园|園|会|會|队|隊|站|所|校|局|社|馆|館|厅|廳|班|团|團|司|署)(?:长|長)",
                            u"首席\\p{Han}{1,6}官", u"대표이사", u"대표", u"사장", u"회장", u"전무",
                            u"상무", u"이사", u"부장", u"차장", u"과장", u"대리", u"주임", u"사원", u"팀장", u"실장", u"본부장",
                            u"센터장", u"소장", u"원장", u"국장", u"연구원", u"책임", u"선임", u"수석", u"매니저", u"디자이너",
                            u"엔지니어", u"변호사", u"회계사", u"세무사", u"교수", u"고문", u"컨설턴트", u"파트장", u"그룹장",
                            u"리더", u"감사", u"상무보", u"이사대우", u"부장대우", u"차장대우", u"과장대우", u"프로", u"위원",
                            u"인턴", u"팀원", u"연구위원", u"전문위원", u"수석위원"})
            + QStringLiteral(R"()(?![\p{L}\p{N}]))"));
    return re;
}

// A title word anywhere makes the line a title, unless the line starts with a Romance department
// head. In that case only an English title as the line's last word keeps it a title.
bool namesAJobTitle(const QString& text)
{
    // Trimmed first, so that the "$" of englishTitleLast sits after the last word and not after
    // trailing blanks.
    const QString folded = foldedForWords(text.trimmed());
    // "Area Manager", "Area Sales Director": an English title after a word that heads Romance
    // departments.
    static const QRegularExpression englishTitleLast(
        QStringLiteral(R"((?<![\p{L}\p{N}])(?:manager|director|lead|executive|officer|specialist|coordinator|supervisor|consultant|engineer)$)"));
    // "Area Sales Director" is a title: "area" leads, but "director" ends it. "Servicio técnico"
    // is not a title: "tecnico" is a title word, but "servicio" leads and no English title ends
    // the line.
    return jobTitleWords().match(folded).hasMatch()
        && (!romanceDepartmentHead().match(folded).hasMatch() || englishTitleLast.match(folded).hasMatch());
}

// Built once in the same way as jobTitleWords. In the Russian list, "Проектный офис" names a
// department, while in "г. Москва, офис 12" the comma before "офис" and the number after it both
// keep it from matching.
const QRegularExpression& departmentWords()
{
    // German compounds need at least one letter before their suffix, so this branch adds
    // "Personalabteilung" while "abteilung" alone comes from the list. Chinese units need two to
    // eight Han characters before them and no Han after: "研发中心" matches, but in "财务处长" the 处 is
    // followed by Han and fails. Korean work names take a unit suffix with no syllable after it,
    // and nothing is checked before them, so "해외영업부" also matches through "영업부". The last branch
    // takes two syllables or more before a headquarters, centre or branch word, as in "서울지점".
    static const QRegularExpression re(
        whole(alternatives({
            // English
            u"department", u"dept", u"division", u"section", u"group", u"team", u"unit", u"office of", u"sales",
            u"marketing", u"finance", u"engineering", u"operations", u"human resources", u"hr", u"research",
            u"procurement", u"logistics", u"customer service", u"legal", u"accounting", u"purchasing", u"support",
            u"product development", u"business development", u"quality assurance", u"it services", u"communications",
            u"management", u"relations", u"payable", u"receivable", u"treasury", u"compliance", u"facilities",
            u"services", u"technology", u"administration", u"development", u"design", u"strategy", u"audit", u"tax",
            u"risk", u"planning", u"people & culture", u"partnerships", u"public affairs", u"customer success", u"r&d",
            u"innovation", u"production", u"manufacturing", u"supply chain", u"real estate", u"private banking",
            u"wealth management", u"asset management", u"advisory", u"export", u"exports", u"exportation", u"exportacion",
            u"exportacao", u"esportazione", u"export sales",
            // German
            u"abteilung", u"vertrieb", u"einkauf", u"personal", u"buchhaltung", u"entwicklung", u"forschung",
            u"kundenservice", u"kundendienst", u"logistik", u"finanzen", u"produktion", u"qualitatssicherung",
            u"verwaltung", u"geschaftsleitung", u"geschaftsfuhrung", u"controlling", u"personalwesen",
            u"rechnungswesen", u"konstruktion", u"innendienst", u"aussendienst", u"technik", u"recht", u"steuern",
            u"kommunikation", u"unternehmenskommunikation", u"f&e", u"bereich", u"fachbereich", u"fertigung",
            u"instandhaltung", u"versand", u"pressestelle", u"sekretariat", u"offentlichkeitsarbeit",
            // French
            u"service", u"direction", u"departement", u"pole", u"ressources humaines", u"rh", u"comptabilite", u"achats",
            u"communication", u"ventes", u"informatique", u"juridique", u"recherche et developpement", u"logistique",
            u"finances", u"service client", u"qualite", u"relations presse", u"exploitation", u"formation",
            // Spanish
            u"departamento", u"dpto", u"area", u"direccion", u"recursos humanos", u"rrhh", u"compras", u"contabilidad",
            u"finanzas", u"administracion", u"calidad", u"logistica", u"comunicacion", u"produccion", u"sistemas",
            u"atencion al cliente", u"desarrollo de negocio", u"asesoria juridica", u"operaciones", u"investigacion",
            u"desarrollo", u"ingenieria", u"tecnologia",
            // Italian
            u"ufficio", u"reparto", u"divisione", u"direzione", u"risorse umane", u"vendite", u"acquisti",
            u"amministrazione", u"contabilita", u"qualita", u"produzione", u"comunicazione", u"ricerca e sviluppo",
            u"assistenza clienti", u"settore", u"servizio", u"legale", u"finanza", u"sviluppo", u"progettazione",
            // Portuguese
            u"direcao", u"direccao", u"setor", u"sector", u"vendas", u"financeiro", u"contabilidade", u"qualidade",
            u"comunicacao", u"producao", u"juridico", u"atendimento ao cliente", u"operacoes", u"engenharia",
            u"desenvolvimento", u"administracao",
            // Russian, by their stems
            u"отдел\\p{L}*", u"департамент\\p{L}*", u"управлени\\p{L}*", u"служб\\p{L}*", u"дирекци\\p{L}*",
            u"отделени\\p{L}*", u"сектор\\p{L}*", u"групп\\p{L}*", u"бухгалтери\\p{L}*", u"лаборатори\\p{L}*",
            // Departments named by their work, in the nominative only: "снабжения" goes on a title's line
            // ("Начальник отдела" over "снабжения"), "Логистик" ends a company's name.
            u"поддержка", u"снабжение", u"логистика", u"маркетинг", u"закупки", u"администрация", u"приемная", u"казначейство",
            // An office or a centre of a company's work ("Проектный офис", "Сервисный центр"), not the
            // office of an address, which a comma comes before and its number after, nor a word of a
            // company's name in quotes ("«Региональный Логистический Центр»").
            u"(?<!,)(?<!,\\s)офис(?!\\s*[0-9])(?![^«»]*»)", u"центр(?:а|у|ом|е)?(?![^«»]*»)", u"бюро(?![^«»]*»)",
            u"филиал\\p{L}*(?![^«»]*»)", u"представительств\\p{L}*(?![^«»]*»)", u"подразделени\\p{L}*(?![^«»]*»)",
            u"секретариат\\p{L}*(?![^«»]*»)", u"канцеляри\\p{L}*(?![^«»]*»)",
        }))
            // German compounds: "Personalabteilung", "Kundendienst", "Vertriebsinnendienst", "Arbeitssicherheit".
            + QStringLiteral(
                R"(|\p{L}+(?:abteilung|dienst|wesen|sicherung|sicherheit|verwaltung|entwicklung|bereich|management)(?![\p{L}\p{N}]))")
            // Chinese units at the end of a word ("财务处", "研发中心", a sales region "华东大区"); "市场部"
            // ends as a Japanese department does.
            + QStringLiteral(R"(|\p{Han}{2,8}(?:处|處|组|組|中心|办公室|辦公室|研究院|研究所|大区|大區|委员会|委員會)(?!\p{Han}))")
            // Korean units after a department's work ("영업부", "마케팅팀", "경영지원실"), or any
            // headquarters, centre, division or institute.
            + QStringLiteral(R"(|(?:영업|마케팅|기획|경영지원|인사|총무|재무|회계|개발|연구|기술|생산|품질|구매|물류|해외영업|국내영업|)"
                             R"(전략|홍보|디자인|법무|고객지원|서비스|사업|경영|관리|영업지원|연구개발|정보|전산|교육|상품|)"
                             R"(제품|솔루션|플랫폼|데이터|보안|감사|인사총무)(?:부|팀|실|과|그룹|파트)(?![\x{AC00}-\x{D7AF}]))")
            + QStringLiteral(R"(|[\x{AC00}-\x{D7AF}]{2,}(?:본부|센터|연구소|사업부|지점|지사)(?![\x{AC00}-\x{D7AF}]))"));
    return re;
}

// A line is a department either because a Romance head leads it and it is no title, or because it
// holds a department word and passes the word-by-word check below.
bool namesADepartment(const QString& text)
{
    const QString folded = foldedForWords(text.trimmed());
    // Tested before departmentWords, so "Ufficio tecnico" and "Direction commerciale" are
    // departments although their second word is a title word; the word check below never runs for
    // them. Only an English title at the end ("Area Manager") turns such a line into a title.
    if (romanceDepartmentHead().match(folded).hasMatch())
        return !namesAJobTitle(text);
    // A line with no department word is none, whatever its other words are.
    if (!departmentWords().match(folded).hasMatch())
        return false;
    // "Engineering excellence" is a slogan, "Service juridique" and "Recursos humanos" departments:
    // each longer Latin word in small letters is itself a word of departments or titles, or one
    // that joins or qualifies them.
    static const QRegularExpression qualifying(whole(alternatives(
        {u"and", u"of", u"the", u"for", u"und", u"fur", u"des", u"du", u"la", u"le", u"les", u"et", u"del", u"della", u"delle",
         u"dei", u"degli", u"dos", u"das", u"aux", u"para", u"per", u"humanos", u"humanas", u"humaines", u"umane", u"juridique",
         u"juridico", u"juridica", u"giuridico", u"financiere", u"financiero", u"financiera", u"finanziario", u"technique",
         u"client", u"clients", u"cliente", u"clientes", u"clienti", u"clientela", u"generale", u"generales", u"general",
         u"interne", u"interna", u"interno", u"proyectos", u"projets", u"progetti", u"projetos", u"negocio", u"negocios",
         u"affaires", u"presse", u"prensa", u"stampa", u"imprensa", u"internacional", u"international", u"internazionale",
         u"exportacion", u"export", u"publiques", u"publicas", u"publiche", u"publicas", u"clienteles"})));
    // The original text is split rather than the folded one, so the case test below sees the
    // letters as printed. Blanks, commas, slashes, bars and ampersands separate words; hyphens do
    // not.
    const QStringList words = text.split(QRegularExpression(QStringLiteral(R"([\s,/|&]+)")), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [](const QString& w) {
        // Words of three characters or fewer pass, and so do words whose first character is not a
        // lower-case letter or is U+0400 or above (Cyrillic, Han, Hangul). Only a lower-case Latin
        // word of four characters or more is tested, so "Engineering excellence" fails on
        // "excellence".
        if (w.size() <= 3 || !w.front().isLower() || w.front().unicode() >= 0x400)
            return true;
        // Each word is folded on its own, so "financière" meets "financiere" in the qualifying
        // list.
        const QString f = foldedForWords(w);
        // A word passes when it is a joining or qualifying word, or is itself a department or
        // title word. The match is not anchored, so a hyphenated word passes when one of its parts
        // is such a word: "sales-driven" passes through "sales".
        return qualifying.match(f).hasMatch() || departmentWords().match(f).hasMatch() || jobTitleWords().match(f).hasMatch();
    });
}
