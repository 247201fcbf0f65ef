#include "outside/ocr/addresses/AddressLines.h"

#include "outside/ocr/japanese/PostalCodeDirectory.h"
#include "outside/ocr/web/WebAddressShape.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AddressLines, PlaceSpelledAsItsPostalCodeSays)
{
    PostalCodeDirectory directory;
    ASSERT_EQ(directory.placesOf(u"3691305"_s), QStringList{u"埼玉県秩父郡長瀞町長瀞"_s}) << "skkdic-extra's postal code dictionary";
    EXPECT_GT(directory.placesOf(u"9500000"_s).size(), 1);
    EXPECT_TRUE(directory.placesOf(u"0000000"_s).isEmpty());
    EXPECT_TRUE(directory.placesOf(u"36913"_s).isEmpty());
    EXPECT_EQ(directory.codeOfPlace(u"千葉県袖ケ浦市福王台1-1"_s), u"2990261"_s);
    EXPECT_EQ(directory.codeOfPlace(u"京都市下京区東塩小路町721-1"_s), u"6008216"_s);
    EXPECT_TRUE(directory.codeOfPlace(u"新潟県新潟市西区1-2"_s).isEmpty()) << "a whole municipality names no district";
    EXPECT_TRUE(directory.codeOfPlace(u"41 Wharf Lane"_s).isEmpty());
    const auto placesOf = [&](const QString& code) { return directory.placesOf(code); };
    const struct {
        const char16_t *address, *code, *fixedAddress, *fixedCode;
    } cases[] = {
        // Rare kanji of the municipality and district, with and without the prefecture.
        {u"埼玉県秩父郡長海町長洛1417", u"369-1305", u"埼玉県秩父郡長瀞町長瀞1417", u"369-1305"},
        {u"秩父郡長滞町長潮1417\n長瀞ビル", u"369-1305", u"秩父郡長瀞町長瀞1417\n長瀞ビル", u"369-1305"},
        {u"東京者中央区八丁堀3-12-8", u"104-0032", u"東京都中央区八丁堀3-12-8", u"104-0032"},
        // What the card prints besides the directory's place stays: a street before the district, 大字.
        {u"京都府京都市中京区烏丸通三条下る饅頭屋町595-3", u"604-8161", u"京都府京都市中京区烏丸通三条下る饅頭屋町595-3", u"604-8161"},
        {u"長野県北佐久郡軽井沢町大字軽井沢1323-1", u"389-0102", u"長野県北佐久郡軽井沢町大字軽井沢1323-1", u"389-0102"},
        // A column card's place with a kanji or two of each name misread, its first one too, or a
        // numeral of the district lost; a street the card prints in the district's stead stays.
        {u"束京都文京区本郷7-3-1", u"113-0033", u"東京都文京区本郷7-3-1", u"113-0033"},
        {u"兵庫県妬路巾南叮2-53\n南町ビル", u"670-0912", u"兵庫県姫路市南町2-53\n南町ビル", u"670-0912"},
        {u"山山県尚山巾北区駅前町8-4", u"700-0023", u"岡山県岡山市北区駅前町8-4", u"700-0023"},
        {u"札幌市中央区北条西2-1", u"060-0001", u"札幌市中央区北一条西2-1", u"060-0001"},
        {u"京都市中京区烏丸通5-28", u"604-8152", u"京都市中京区烏丸通5-28", u"604-8152"},
        // A district of another name than the code's (two kanji side by side) and the directory's
        // digit for a printed kanji numeral stay; the municipality is still put right.
        {u"愛知県豊橋市中柴町48", u"441-8022", u"愛知県豊橋市中柴町48", u"441-8022"},
        {u"埼玉県秩父郡長海町中柴1417", u"369-1305", u"埼玉県秩父郡長瀞町中柴1417", u"369-1305"},
        {u"旭川市一条通8-108\nフィール旭川6F", u"070-0031", u"旭川市一条通8-108\nフィール旭川6F", u"070-0031"},
        {u"山形県山形市香澄町3-2-1\n山交ビル7階", u"990-0039", u"山形県山形市香澄町3-2-1\n山交ビル7階", u"990-0039"},
        // A designated city's ward of a code that stands for several.
        {u"新潟県新潟市西区小新西1-5-3", u"950-0000", u"新潟県新潟市西区小新西1-5-3", u"950-0000"},
        // A code one digit off whose place the address spells; a code of another place stays.
        {u"長野県北安曇郡白馬村北城3020番地", u"339-9301", u"長野県北安曇郡白馬村北城3020番地", u"399-9301"},
        {u"宮城県仙台市青葉区一番町1-2-3", u"380-0811", u"宮城県仙台市青葉区一番町1-2-3", u"980-0811"},
        {u"東京都千代田区丸の内1-9-2", u"530-0001", u"東京都千代田区丸の内1-9-2", u"530-0001"},
        {u"北海道札幌市中央区北五条西四丁目六番二一号", u"060-0008", u"北海道札幌市中央区北五条西四丁目六番二一号", u"060-0005"},
        {u"札幌市東区北十二条東7丁目1番1号", u"０６５－００１２", u"札幌市東区北十二条東7丁目1番1号", u"０６５－００１２"},
        {u"41 Wharf Lane", u"CF10 5BZ", u"41 Wharf Lane", u"CF10 5BZ"},
    };
    for (const auto& c : cases) {
        const JapaneseAddressPlace place = withPostalCodePlace(QString::fromUtf16(c.address), QString::fromUtf16(c.code), placesOf);
        EXPECT_EQ(place.address, QString::fromUtf16(c.fixedAddress)) << QString::fromUtf16(c.address).toStdString();
        EXPECT_EQ(place.postalCode, QString::fromUtf16(c.fixedCode)) << QString::fromUtf16(c.address).toStdString();
    }
}

TEST(AddressLines, WebAndMailAddressesPutBackTogether)
{
    const struct {
        const char16_t *read, *shaped;
    } cases[] = {
        {u"URL https://www.yugeta-tekko. jp", u"URL https://www.yugeta-tekko.jp"},
        {u"Mail chino@yugeta-tekko. jp", u"Mail chino@yugeta-tekko.jp"},
        {u"URL: www. michinoku-mokuzai.co.jp", u"URL: www.michinoku-mokuzai.co.jp"},
        {u"WEB www juniperridge.io", u"WEB www.juniperridge.io"},
        {u"Web: www,juniperridge.com", u"Web: www.juniperridge.com"},
        {u"W https:/Avww.stonecrop.co.uk", u"W https://www.stonecrop.co.uk"},
        {u"Web: https: //www,juniperridge.com", u"Web: https://www.juniperridge.com"},
        {u"W https:/juniperridge.io", u"W https://juniperridge.io"},
        {u"Avww.sanriku-kaiyo.co.jp", u"www.sanriku-kaiyo.co.jp"},
        {u"Mail kuwamura-s @ michinoku-mokuzai.co.jp", u"Mail kuwamura-s@michinoku-mokuzai.co.jp"},
        {u"E-mail: yamamoto-m@: minato-shoji.co.jp", u"E-mail: yamamoto-m@minato-shoji.co.jp"},
        {u"www.himawari-chozaijp", u"www.himawari-chozai.jp"},
        {u"E-mail. chino@himawari-chozaicojp", u"E-mail. chino@himawari-chozai.co.jp"},
        {u"E-mail ichimura@soku-sol.jp wwwr.soku-soljp", u"E-mail ichimura@soku-sol.jp www.soku-sol.jp"},
        {u"Web. https://www.hika ri-hoken.jp", u"Web. https://www.hikari-hoken.jp"},
        {u"Ermail:iisobe⑥mikawa-seiko.cojp", u"Ermail:iisobe@mikawa-seiko.co.jp"},
        {u"URL www.mikawa-seiko.co,jpo", u"URL www.mikawa-seiko.co.jp"},
        {u"Web:wwwr.tonegawa-sake.coJp", u"Web:www.tonegawa-sake.co.jp"},
        {u"E:uemura-a@chidori-denso.coJjjp", u"E:uemura-a@chidori-denso.co.jp"},
        {u"hyoshimura@wakasa-seiki.cOojp", u"hyoshimura@wakasa-seiki.co.jp"},
        {u"sobue@sanuki-seimenki.co.jo", u"sobue@sanuki-seimenki.co.jp"},
        {u"Mail:a.abe@hinode-foodsJjp", u"Mail:a.abe@hinode-foods.jp"},
        {u"https://wwwsakurai-chem.com", u"https://www.sakurai-chem.com"},
        {u"wwm.rheinwerk-mb.com", u"www.rheinwerk-mb.com"},
        {u"a@b.co.uk www.x.co.id", u"a@b.co.uk www.x.co.id"},
        {u"WwW www.greenhollow.co.uk", u"WwW www.greenhollow.co.uk"},
        // The last dot read as a blank or set apart from the ending.
        {u"Cw} https://www.boulangeries-moreau. fr", u"Cw} https://www.boulangeries-moreau.fr"},
        {u"® https://www.blackwater-engineering com", u"® https://www.blackwater-engineering.com"},
        {u"E delacroix@pharmacie-centrale-de-lyon fr", u"E delacroix@pharmacie-centrale-de-lyon.fr"},
        {u"https://hongda-elec.com. tw", u"https://hongda-elec.com.tw"},
        {u"E-mail: pchiu@juichang-ph.com, tw", u"E-mail: pchiu@juichang-ph.com.tw"},
        {u"hahn@sandeul.co,kr", u"hahn@sandeul.co.kr"},
        {u"E | Sangwoo@taebaek.co,kr", u"E | Sangwoo@taebaek.co.kr"},
        {u"m.1in@twprecision.tw", u"m.lin@twprecision.tw"},
        {u"yuhang-1i@zhongchen-cons.com", u"yuhang-li@zhongchen-cons.com"},
        {u"t.1985@x.com a.1b2@x.com", u"t.1985@x.com a.1b2@x.com"},
        {u"pan_zhiyuan4l@jinding-am.cn 20l5@x.cn", u"pan_zhiyuan41@jinding-am.cn 2015@x.cn"},
        {u"网址 https://ww.tianrun-food.cn", u"网址 https://www.tianrun-food.cn"},
        {u"http://www .kangjian-med.com.tw/", u"http://www.kangjian-med.com.tw/"},
        {u"E-mail |.yao@kamshing.tw", u"E-mail l.yao@kamshing.tw"},
        {u"E | brandao s@papelaria-lis.com", u"E | brandao s@papelaria-lis.com"},
        {u"www.kaitak-tech. tw/", u"www.kaitak-tech.tw/"},
        {u"http:// ‘www.meridian-health-partners: .co.uk/", u"http://www.meridian-health-partners.co.uk/"},
        {u"Web: x-bau.de; Tel: 030 1234", u"Web: x-bau.de; Tel: 030 1234"},
        // "@" read as a capital Q or O, a hyphen set apart from its host, a small l read as I.
        {u"thiago.costaQclinica-sao-joao.com.br", u"thiago.costa@clinica-sao-joao.com.br"},
        {u"E f ferreiracostaO logistica-guanabara.com.br", u"E f ferreiracosta@logistica-guanabara.com.br"},
        {u"glopes(Qconsultoria-ipe.com.br", u"glopes@consultoria-ipe.com.br"},
        {u"fschmitz@hanse- steuerberatung.de", u"fschmitz@hanse-steuerberatung.de"},
        {u"mmagalhaes @logistica- -guanabara.com.br", u"mmagalhaes@logistica-guanabara.com.br"},
        {u"@ Ibennett@wattle-gum-design.us", u"@ lbennett@wattle-gum-design.us"},
        {u"faure_I@cabinet-durand.com", u"faure_l@cabinet-durand.com"},
        {u"John.Ivanov@example.com", u"John.Ivanov@example.com"},
        {u"0) IvaughanOcobalt-bay.com", u"0) lvaughan@cobalt-bay.com"},
        // A "www" label before an address with its own scheme or "www.".
        {u"www.https://www.briar-patch.com", u"https://www.briar-patch.com"},
        {u"www https://union-square.us", u"https://union-square.us"},
        {u"www.studioQlisboa.pt", u"www.studioQlisboa.pt"},
        {u"Ian.Smith@Harbour.co.uk", u"Ian.Smith@Harbour.co.uk"},
        // A capital I in a host of small letters is a small l; a host in capitals keeps it.
        {u"kerouac_g@transports-de-I-ouest.fr", u"kerouac_g@transports-de-l-ouest.fr"},
        {u"https://www.vaI-d-isere.fr", u"https://www.val-d-isere.fr"},
        {u"info@IBM-IT.COM", u"info@IBM-IT.COM"},
        // A hyphenated host without "www" or scheme whose last dot was set apart at the line's end.
        {u"Web _ transports-de-l-ouest. fr", u"Web _ transports-de-l-ouest.fr"},
        {u"Vente à Saint-Malo. Fr", u"Vente à Saint-Malo. Fr"},
        // A word after a whole address is no ending of it.
        {u"www.stonecrop.co.uk or", u"www.stonecrop.co.uk or"},
        {u"Web www.agence.fr et www.agence.com", u"Web www.agence.fr et www.agence.com"},
        {u"sa7S@Ccemne com", u"sa7S@Ccemne com"},
        // A Romance "de" after an abbreviation's dot is a word, no host's ending.
        {u"Avda. de la Constitución, 16, 2º", u"Avda. de la Constitución, 16, 2º"},
        {u"Dpto. de Ventas", u"Dpto. de Ventas"},
        {u"mail@druckerei-auerbach. de", u"mail@druckerei-auerbach.de"},
        // Chinese cards: a two-label ending set apart, "www" that lost a "w", a page's ending broken,
        // a comma after the scheme's host, a tilde, ".com.on", "@" read as "e" after a long number.
        {u"Co} juo_jiaxin@qinghe-edu .com.cn", u"Co} juo_jiaxin@qinghe-edu.com.cn"},
        {u"Web: https://www.qmx-soft .com.cn/about", u"Web: https://www.qmx-soft.com.cn/about"},
        {u"主页 WW.hxz1.cc", u"主页 www.hxz1.cc"},
        {u"WW. jinsui-agri.com.cn", u"www.jinsui-agri.com.cn"},
        {u"http://www.hongtu-design.org.cn/index. html", u"http://www.hongtu-design.org.cn/index.html"},
        {u"http://www.zy-print.net.cn/index.htm|", u"http://www.zy-print.net.cn/index.html"},
        {u"http://www.zy-print.net.cn/index.htm]", u"http://www.zy-print.net.cn/index.html"},
        {u"https://zkjm.com,cn/", u"https://zkjm.com.cn/"},
        {u"(3) pengz@anxinda~-tel.com", u"(3) pengz@anxinda-tel.com"},
        {u"lvzituan@metjia-deco.com.on", u"lvzituan@metjia-deco.com.cn"},
        {u"@ 20154780ezkjm.com.cn", u"@ 20154780@zkjm.com.cn"},
        {u"www.x.com/index. the", u"www.x.com/index. the"},
        {u"12345e.com.cn a@b.cn 12345ezkjm.com.cn", u"12345e.com.cn a@b.cn 12345ezkjm.com.cn"},
        {u"3761388ohongyun56 .com_ cn", u"3761388@hongyun56.com.cn"},
        {u"电子邮件: zhenglei66ayeah .net", u"电子邮件: zhenglei66@yeah.net"},
        {u"邮箱 : david8500zy-print.com.cn", u"邮箱 : david850@zy-print.com.cn"},
        {u"luo .yonggang79@zy-print .net .cn", u"luo.yonggang79@zy-print.net.cn"},
        {u"yuw@l39.com", u"yuw@139.com"},
        {u"电子邮箱 xudongyan88@fengshou-agricn", u"电子邮箱 xudongyan88@fengshou-agri.cn"},
        {u"a@x-tech.comcn www.x-tech.cn", u"a@x-tech.com.cn www.x-tech.cn"},
        {u"邮箱 steven_fan@®baicaotang.com.cn", u"邮箱 steven_fan@baicaotang.com.cn"},
        {u"公司 网址 yonghe-tex .com/cn", u"公司 网址 yonghe-tex.com/cn"},
        {u"主页 http://www.yonghe-tex.cc/index.htm!", u"主页 http://www.yonghe-tex.cc/index.html"},
        {u"www.abc20151asia.com", u"www.abc20151asia.com"},
        // Addresses already whole, and other lines, stay as they are.
        {u"https://www.telecom-x.jp", u"https://www.telecom-x.jp"},
        {u"info@jcom.ne.jp www.ajp.example.com", u"info@jcom.ne.jp www.ajp.example.com"},
        {u"Sanriku Kaiyo Kaihatsu Co., Ltd.", u"Sanriku Kaiyo Kaihatsu Co., Ltd."},
        {u"東京都中央区八丁堀3-12-8", u"東京都中央区八丁堀3-12-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withWebAddressShape(QString::fromUtf16(c.read)).toStdString(), QString::fromUtf16(c.shaped).toStdString());
}

TEST(AddressLines, AddressBrokenIntoTwoBoxesOfOneRowJoined)
{
    std::vector<RecognizedLine> lines = {
        {u"网站 http://www.anxinda-tel.com"_s, 542, 572, 1004, 613},
        {u"E-mail. info@anxinda-tel"_s, 543, 532, 907, 574},
        {u".com"_s, 922, 555, 974, 569},
        {u"[wj www."_s, 642, 455, 753, 499},
        {u"lekangbio.com.cn"_s, 768, 466, 1015, 490},
        {u"(tw] www,"_s, 539, 549, 637, 590},
        {u"youpin365.net.cn/en"_s, 650, 549, 908, 579},
        // Too far to the right, on another row, or no host's ending: they stay apart.
        {u"a@b-tel"_s, 100, 700, 300, 740},
        {u".com"_s, 400, 705, 450, 735},
        {u"c@d-tel"_s, 100, 800, 300, 840},
        {u".com"_s, 310, 850, 360, 880},
        {u"www."_s, 100, 900, 200, 940},
        {u"销售部"_s, 210, 900, 300, 940},
    };
    joinAddressPieces(&lines);
    std::vector<std::string> texts;
    for (const RecognizedLine& l : lines)
        texts.push_back(l.text.toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"网站 http://www.anxinda-tel.com", "E-mail. info@anxinda-tel.com",
                                               "[wj www.lekangbio.com.cn", "(tw] www,youpin365.net.cn/en", "a@b-tel", ".com",
                                               "c@d-tel", ".com", "www.", "销售部"}));
    EXPECT_EQ(lines[1].right, 974);
}

TEST(AddressLines, WebAddressAgreesWithTheMailDomain)
{
    const struct {
        const char16_t *url, *email, *fixed;
    } cases[] = {
        {u"https://www.hika", u"m.omura@hikari-hoken.jp", u"https://www.hikari-hoken.jp"},
        {u"www.mikawa-seiko.co.jpo", u"a@mikawa-seiko.co.jp", u"www.mikawa-seiko.co.jp"},
        {u"https://hoken.jp/", u"a@hikari-hoken.jp", u"https://hikari-hoken.jp/"},
        {u"le.co.uk", u"mcallister@quarryvale.co.uk", u"quarryvale.co.uk"},
        {u"www.company.com", u"a@mail.company.com", u"www.company.com"},
        {u"https://maruyama-law.co,p,", u"a@maruyama-law.co.jp", u"https://maruyama-law.co.jp"},
        // A web address of a whole host of its own stays, also one letter off the mail domain.
        {u"www.hikari-hoken.com", u"a@hikari-hoken.co.jp", u"www.hikari-hoken.com"},
        {u"www.ginrei-oharma.co.jp", u"a@ginrei-pharma.co.jp", u"www.ginrei-oharma.co.jp"},
        {u"www.example.jp", u"no mail", u"www.example.jp"},
        // A character no host has makes a whole-looking host misread.
        {u"http://www.luneburger-heide+eisen.eu/", u"c.kessler@luneburger-heide-reisen.eu", u"http://www.luneburger-heide-reisen.eu/"},
        {u"www.heide+reisen.eu", u"a@nord-kontor.de", u"www.heide+reisen.eu"},
        // "www." read as other w's run into the host; a host of its own that starts so stays.
        {u"wwofficine-meccaniche-lario.com", u"valentina@officine-meccaniche-lario.com", u"www.officine-meccaniche-lario.com"},
        {u"vwwofficine-lario.com/it", u"a@officine-lario.com", u"www.officine-lario.com/it"},
        {u"www.wvinhos-douro.pt", u"a@wvinhos-douro.pt", u"www.wvinhos-douro.pt"},
        {u"wolkenbau.de", u"a@olkenbau.de", u"wolkenbau.de"},
        // A host that lost the country's label after its generic ending takes it back from the mail.
        {u"https://www.yunyeh-green.com/", u"k@yunyeh-green.com.tw", u"https://www.yunyeh-green.com.tw/"},
        {u"www.yunyeh-green.com.tw", u"k@yunyeh-green.com", u"www.yunyeh-green.com.tw"},
        // The mail's letter where the web address read a digit; other digits stay.
        {u"WWW.hxz1.net/en", u"info@hxzl.net", u"WWW.hxzl.net/en"},
        {u"www.hxzl.net", u"info@hxz1.net", u"www.hxzl.net"},
        {u"www.51job.com", u"a@5ijob.com", u"www.51job.com"},
        {u"www.a1b.com", u"a@alc.com", u"www.a1b.com"},
        // A "vv" the web address read as "w" where the mail has it; a "w" of both stays.
        {u"www.sawy-werkstatt.at", u"office@savvy-werkstatt.at", u"www.savvy-werkstatt.at"},
        {u"www.savvy-werkstatt.at", u"office@sawy-werkstatt.at", u"www.savvy-werkstatt.at"},
        {u"www.wiener-werkstatt.at", u"office@wiener-werkstatt.at", u"www.wiener-werkstatt.at"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webAddressByMailDomain(QString::fromUtf16(c.url), QString::fromUtf16(c.email)).toStdString(),
                  QString::fromUtf16(c.fixed).toStdString());
}

// An e-mail address whose "@" was read as a "g" or a mark before the host of the card's web
// address gets it back; a local part ending in g keeps it, and another host or a line with its
// "@" stays.
TEST(AddressLines, MailAtSignReadAsALetterBeforeTheWebHost)
{
    const struct {
        const char16_t *mail, *fixed;
    } cases[] = {
        {u"E-Mail: anna.bergergalpenblick-consulting.at", u"E-Mail: anna.berger@alpenblick-consulting.at"},
        {u"greggalpenblick-consulting.at", u"greg@alpenblick-consulting.at"},
        {u"office © alpenblick-consulting.at", u"office@alpenblick-consulting.at"},
        {u"anna.bergergmail-alpenblick.at", u"anna.bergergmail-alpenblick.at"},
        {u"anna@alpenblick-consulting.at", u"anna@alpenblick-consulting.at"},
    };
    for (const auto& c : cases) {
        std::vector<RecognizedLine> lines{{QString::fromUtf16(c.mail), 20, 10, 600, 40}, {u"www.alpenblick-consulting.at"_qs, 20, 50, 600, 80}};
        putBackMailAtSigns(&lines);
        EXPECT_EQ(lines[0].text.toStdString(), QString::fromUtf16(c.fixed).toStdString());
        EXPECT_EQ(lines[1].text, u"www.alpenblick-consulting.at"_qs);
    }
}

TEST(AddressLines, MailDomainTakesTheCountryLabelOfTheWebAddress)
{
    const struct {
        const char16_t *email, *url, *fixed;
    } cases[] = {
        {u"ylin@hanmo-culture.com", u"https://www.hanmo-culture.com.cn", u"ylin@hanmo-culture.com.cn"},
        {u"a@dtf-food.com", u"dtf-food.com.tw/zh", u"a@dtf-food.com.tw"},
        // Only a country's label after a generic ending: other hosts and longer mail domains stay.
        {u"a@hanmo.co", u"www.hanmo.co.jp", u"a@hanmo.co"},
        {u"a@hanmo.com", u"www.hanmo.com.cn.net", u"a@hanmo.com"},
        {u"a@hanmo.com.cn", u"www.hanmo.com", u"a@hanmo.com.cn"},
        {u"a@mail.hanmo.com", u"www.hanmo.com.cn", u"a@mail.hanmo.com"},
        {u"no mail", u"www.hanmo.com.cn", u"no mail"},
        // A digit where the web address has its letter ("1" for "l", "0" for "o").
        {u"info@hxz1.net", u"www.hxzl.net", u"info@hxzl.net"},
        {u"info@n0va.com.cn", u"http://nova.com.cn/", u"info@nova.com.cn"},
        {u"j.novak@sawy-werkstatt.at", u"www.savvy-werkstatt.at", u"j.novak@savvy-werkstatt.at"},
        {u"info@hxzl.net", u"www.hxz1.net", u"info@hxzl.net"},
        // A character no host has, in the one short stretch where the domain differs from the host.
        {u"t.morita@sakéara-pharma.co.jp", u"www.sakura-pharma.co.jp", u"t.morita@sakura-pharma.co.jp"},
        {u"yamamoto-m@Baisei-eng.co.jp", u"kaisei-eng.co.jp", u"yamamoto-m@kaisei-eng.co.jp"},
        // Not a domain all of host letters, nor one differing in more than that stretch.
        {u"a@wakaba-feods.co.jp", u"www.wakaba-foods.co.jp", u"a@wakaba-feods.co.jp"},
        {u"a@Baisei-design.co.jp", u"kaisei-eng.co.jp", u"a@Baisei-design.co.jp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mailByWebAddress(QString::fromUtf16(c.email), QString::fromUtf16(c.url)).toStdString(),
                  QString::fromUtf16(c.fixed).toStdString());
}

} // namespace
