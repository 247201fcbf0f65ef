// A contact bar of a mid tone (orange, teal, olive, mid grey) running across the card holds its
// numbers, mail and address in white; the clean-up turns only dark paper dark on white, and the
// engine reads such type on the bar badly or not at all. The bar is read again alone, turned, and
// only the contact fields the card's reading lacks or read as nonsense are taken from it: the whole
// card read with the bar turned mistakes a logo of the bar's tone for letters of the company and
// runs the bar's columns together.
#pragma once

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/fields/CardFields.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class TesseractEngine;

struct ContactBar {
    RecognizedLine box; // inclusive, in the card image's pixels
    PixPtr turned;      // the bar's type dark on white, its paper and the card round it white; of the card's size
};

// The bar of a mid tone holding type set light on it that runs across half the cleaned 8-bit card
// image `clean` or more, turned dark on white; none where the card has none (a logo of that tone,
// a dark band the clean-up turned, shading).
std::optional<ContactBar> midToneContactBar(Pix* clean);

// The bar's lines read alone with the models `data` within `milliseconds` of this thread's time (0: no limit), its two halves on their
// own where a gap of paper wider than a word's runs down the whole bar's middle; boxes in the card
// image's pixels.
std::vector<RecognizedLine> readContactBar(TesseractEngine& engine, const ContactBar& bar, int dpi, const std::string& data,
                                           int milliseconds);

// Whether the card's reading lacks a contact field (a number, an e-mail or web address, the address)
// or holds one of no sound form inside the bar; `country` is the card's numbering.
bool lacksContactField(const ResultSlots& fields, const RecognizedLine& bar, const QString& country);

// The contact fields of the bar's reading `again` that `fields` lacks, or holds in no sound form
// inside the bar, go into `fields`: numbers of a length of their country, whole e-mail and web
// addresses none of the card's fields holds yet, the address (with its postal code) where the card
// has none. The name, company and role stay as first read. True when a field was taken.
bool takeContactBarFields(const ResultSlots& again, const RecognizedLine& bar, const QString& country, ResultSlots* fields);
