#include "outside/ocr/korean/KoreanNumberKinds.h"

#include "outside/ocr/numbers/NumberLabels.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isKoreanLandline(const NumberOnLine& n)
{
    return !hasMobileForm(n.digits, QStringLiteral("KR"));
}

// The line a field was taken from, by its box.
const RecognizedLine* lineOf(const SlotFill& slot, const std::vector<RecognizedLine>& lines)
{
    const auto it = std::find_if(lines.begin(), lines.end(), [&slot](const RecognizedLine& l) {
        return l.left == slot.left && l.top == slot.top && l.right == slot.right && l.bottom == slot.bottom;
    });
    return it == lines.end() ? nullptr : &*it;
}

// Whether no label the engine read names any number of the line.
bool namesNoNumber(const RecognizedLine& line)
{
    const std::vector<NumberOnLine> numbers = numbersOfLine(line.text);
    return std::all_of(numbers.begin(), numbers.end(), [](const NumberOnLine& n) { return n.kind == NumberKind::Unknown; });
}

} // namespace

void takeKoreanFaxByPlace(ResultSlots& fields, const std::vector<RecognizedLine>& lines)
{
    SlotFill &telephone = fields[kTelephoneSlot], &second = fields[kTelephoneSlot + 1], &fax = fields[kFaxSlot];
    if (fax.filled || !telephone.filled)
        return;
    // "Tel: +82 2 2203 6900 | MHA: +82 2 2203 6933", "1: +82 31 778 9224 | 터 +8231 7789288": a number
    // after the telephone on its row whose label the engine read as a Latin word or a lone syllable.
    static const QRegularExpression latinScrap(QStringLiteral(R"(^[\s|¦/·•,;]*(?:[A-Za-z]{2,5}|[\x{AC00}-\x{D7A3}])[.:]?\s*$)"));
    const RecognizedLine* telephoneLine = lineOf(telephone, lines);
    if (telephoneLine) {
        const std::vector<NumberOnLine> numbers = numbersOfLine(telephoneLine->text);
        const QString& text = telephoneLine->text;
        for (size_t i = 1; i < numbers.size(); ++i) {
            const NumberOnLine& n = numbers[i];
            // The label runs on to the number's first digit: a lone syllable counts as an icon's mark.
            qsizetype start = n.labelAt;
            while (start < text.size() && !text.at(start).isDigit() && text.at(start) != u'+' && text.at(start) != u'(')
                ++start;
            if (n.kind == NumberKind::Unknown && isKoreanLandline(n) && ofOneExchange(telephone.text, n.digits)
                && latinScrap.match(text.mid(numbers[i - 1].end, start - numbers[i - 1].end)).hasMatch()) {
                fax = {n.number, telephone.left, telephone.top, telephone.right, telephone.bottom, true};
                return;
            }
        }
    }
    // Two numbers of one exchange without labels (icons, or none) on rows of their own: the
    // telephone and its fax, the fax the later in reading order, a column left of another first.
    const RecognizedLine* other = second.filled ? lineOf(second, lines) : nullptr;
    const std::vector<NumberOnLine> numbers = other ? numbersOfLine(other->text) : std::vector<NumberOnLine>{};
    if (!telephoneLine || !other || telephoneLine == other || !namesNoNumber(*telephoneLine) || !namesNoNumber(*other)
        || numbers.size() != 1 || !isKoreanLandline(numbers.front()) || !ofOneExchange(telephone.text, numbers.front().digits))
        return;
    const bool apart = telephoneLine->right < other->left || other->right < telephoneLine->left;
    const bool otherFirst = apart ? other->right < telephoneLine->left : other->top < telephoneLine->top;
    if (otherFirst) {
        fax = telephone;
        telephone = second;
    } else {
        fax = second;
    }
    second = {};
}
