// E-mail and web addresses put back together where the engine broke them, before the lines are
// sorted into fields.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <QString>

#include <vector>

// A line with its e-mail or web address in the shape of one: "https: //", "https:/Avww." and "Avww." give
// "https://www." and "www."; "www," or "www " before a host, "www" run into it and a misread "wwwr" or "wwm" give
// "www."; a blank the engine put after a dot, around "@" or inside the host, and a speck after "@" read as a colon, go
// ("x.co. jp", "a @ x.jp", "a@: x.jp", "www.hika ri.jp"); a host's last dot read as a blank at the line's end comes
// back ("www.x-moreau. fr", "www.x-engineering com"); "@" read as "⑥" and a comma between labels are put back; a host
// whose ending lost its dots ("x-chozaijp", "x.cojp") gets them back, and one a letter off ("x.co.jo", "xJ.jp") its
// "jp"; "ww." at an address's start, "x.com.on", a page's "index. html" or "index.htm]", a tilde in a mail host, "@"
// read as "e", "o" or "a" after a long number or a labelled name's digits ("20154780ezkjm.com.cn"), blanks before an
// address's dots, ".com_ cn", a host that lost the dot before "cn" ("x-agricn"), a mark read after "@" and a free-mail
// host "l39.com" are mended. Other lines stay as they are.
QString withWebAddressShape(const QString& line);

// A web address whose host was cut or misread at its end ("www.hika", "x.co.jpo") or cut inside
// its first label ("hoken.jp" of "hikari-hoken.jp"), where the e-mail address's domain on the same
// card agrees with what is left, takes that domain; so does a host with a character no host has
// ("heide+eisen.eu") one letter off that domain, and one where the domain has a letter for its
// digit ("hxz1.net" of "hxzl.net"); where one of the two has "vv" where the other has the "w" the
// engine reads it as ("sawy-tech.com", "savvy-tech.com"), both take "vv". Any other web address
// stays as it is.
QString webAddressByMailDomain(const QString& url, const QString& email);

// An e-mail address whose domain lost the country's label after its generic ending ("x.com" where
// the card's web address is "www.x.com.tw") takes the web address's host, and so does one with a
// digit where the web address has its letter ("1" for "l", "0" for "o") or its "vv" read as "w", or one holding a character no
// host has (an accent, a capital) in the one short stretch where it differs from the web address's
// host ("sakéara-pharma.co.jp" beside "sakura-pharma.co.jp"); any other stays.
QString mailByWebAddress(const QString& email, const QString& url);

// An e-mail address whose "@" the engine read as a "g" or a mark ("anna.bergergalpenblick.at",
// "office©alpenblick.at") where what follows is the host of the card's web address gets its "@"
// back; a line that holds an "@" stays.
void putBackMailAtSigns(std::vector<RecognizedLine>* lines);

// An address the engine's layout broke into two boxes on one row ("E-mail. info@x-tel" and ".com";
// "www." and "x.com.cn") is put back into the left box; the right one goes.
void joinAddressPieces(std::vector<RecognizedLine>* lines);
