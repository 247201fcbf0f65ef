// A Chinese name's characters weighed by their ink where the engine doubts them: it reads a rare
// given-name character (玥, 曦, 怡) as a common one of a like shape, and the name row read again
// alone at a larger type names the printed one or weighs it among its alternatives.
#pragma once

#include "outside/ocr/chinese/ChineseNameMail.h"
#include "outside/ocr/engine/TesseractEngine.h"

#include <QString>

#include <vector>

// `name` (Han characters, blanks between them allowed) with each character the row's second
// reading (`reread`, one symbol per character of the name without blanks) doubts, by reading
// another there or with little confidence, replaced by the Han character of that reading whose
// shape the printed ink (`inkGain`, counted without blanks) looks clearly more like than the one
// read and than any other of the reading's. The name as read where the readings do not match it.
QString nameChosenByInk(const QString& name, const std::vector<TesseractEngine::Symbol>& reread, const InkGain& inkGain);

// `name` (two to four Han characters) that starts with no common surname, with its first character
// replaced by the one-character surname whose shape the printed ink (`inkGain`, at 0) looks clearly
// more like than the one read and than any other surname: the engine reads a rarer surname as a
// common character of a like shape (新 for 靳, 襲 for 龔). The name as read otherwise.
QString nameWithSurnameOfInk(const QString& name, const InkGain& inkGain);
