#include "outside/ocr/KoreanNumberKinds.h"

#include "outside/ocr/NumberLabels.h"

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
    // "Tel: +82 2 2203 6900 | MHA: +82 2 2203 6933": a number after the telephone on its row whose
    // Hangul label the engine read as a Latin word.
    static const QRegularExpression latinScrap(QStringLiteral(R"(^[\s|¦/·•,;]*[A-Za-z]{2,5}[.:]?\s*$)"));
    const RecognizedLine* telephoneLine = lineOf(telephone, lines);
    if (telephoneLine) {
        const std::vector<NumberOnLine> numbers = numbersOfLine(telephoneLine->text);
        for (size_t i = 1; i < numbers.size(); ++i) {
            const NumberOnLine& n = numbers[i];
            if (n.kind == NumberKind::Unknown && isKoreanLandline(n) && ofOneExchange(telephone.text, n.digits)
                && latinScrap.match(telephoneLine->text.mid(numbers[i - 1].end, n.labelAt - numbers[i - 1].end)).hasMatch()) {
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
