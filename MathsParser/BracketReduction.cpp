#include "MathsParser/BracketReduction.h"

#include "MathsParser/SlotReference.h"
#include "MathsParser/Tokens.h"

#include <algorithm>
#include <optional>
#include <string>

namespace mathsparser {
namespace {

constexpr std::string_view kOperatorStages = "^/*-+";

Step stepFor(char op, bool negated)
{
    switch (op) {
    case '^':
        return negated ? Step::PowerNegated : Step::Power;
    case '/':
        return negated ? Step::DivideNegated : Step::Divide;
    case '*':
        return negated ? Step::MultiplyNegated : Step::Multiply;
    case '-':
        return negated ? Step::Add : Step::Subtract;   // A - (-B)
    default:
        return negated ? Step::Subtract : Step::Add;   // A + (-B)
    }
}

// bracket = [function token] "(" operand {operator ["-"] operand} ")" -> slot reference
// operand = slot reference | bracket;  operator = "^" | "/" | "*" | "-" | "+"
// The brackets are taken from the last "(" backwards, each with the first ")"
// after it, and every reduced stretch of text shrinks to a slot reference.
// The text is read once from its end: what lies behind the reading position is
// kept, already reduced, on a stack whose top is its leftmost character, so
// that the content of a "(" is the top of the stack down to the first ")".
// The first failure stops the reduction, as if it had been thrown.
class BracketReducer {
public:
    BracketReducer(std::string_view encoded, int resultBase) : text_(encoded), resultBase_(resultBase) {}

    OrFailure<Reduction> run()
    {
        std::string behind;   // the text behind the reading position, reversed
        behind.reserve(text_.size());
        std::size_t unmatchedClosers = 0;
        std::string content;
        std::size_t position = text_.size();
        while (position > 0) {
            const char c = text_[position - 1];
            if (c != '(') {
                behind += c;
                unmatchedClosers += c == ')';
                --position;
                continue;
            }
            if (unmatchedClosers == 0)
                break;   // a "(" with no ")" after it ends the reduction
            --unmatchedClosers;
            const std::size_t open = position - 1;
            takeContent(behind, content);
            reduceOperators(content);
            if (failure_)
                return std::move(*failure_);
            int slot = readSlotReference(content);
            position = open;
            if (const auto function = functionBefore(open)) {
                slot = appendOperation(*function, slot, 0);
                position -= 3;   // the function token goes with its bracket
            }
            if (failure_)
                return std::move(*failure_);
            content.clear();
            appendSlotReference(content, slot);
            behind.append(content.rbegin(), content.rend());
        }
        // What is left goes through the operator stages once more; for a
        // well-formed text it is a single reference already.
        std::string rest(text_.substr(0, position));
        rest.append(behind.rbegin(), behind.rend());
        reduceOperators(rest);
        const int result = failure_ ? 0 : readSlotReference(rest);
        requireFilled(result);
        if (failure_)
            return std::move(*failure_);
        return Reduction{std::move(operations_), static_cast<std::uint8_t>(result)};
    }

private:
    // Moves the content of the bracket just opened off the stack, the ")"
    // that closes it included, into `content` in reading order.
    static void takeContent(std::string& behind, std::string& content)
    {
        const std::size_t close = behind.rfind(')');
        content.assign(behind.rbegin(), behind.rend() - static_cast<std::ptrdiff_t>(close));
        content.pop_back();
        behind.resize(close);
    }

    // The three characters before a bracket belong to the text before it,
    // which no reduction has touched yet.
    std::optional<Step> functionBefore(std::size_t open) const
    {
        if (open < 3)
            return std::nullopt;
        const std::string_view before = text_.substr(open - 3, 3);
        if (before.find_first_not_of("@#$") != std::string_view::npos)
            return std::nullopt;
        return functionForToken(before);
    }

    // Each operator takes the two characters before it and the two after it
    // (after a "-" that follows it, which negates the second operand); the
    // stretch becomes the reference of the operation's result. "^" goes first,
    // then "/", "*", "-" and "+", each from the left.
    void reduceOperators(std::string& text)
    {
        for (const char op : kOperatorStages) {
            std::size_t from = 0;
            for (std::size_t at; (at = text.find(op, from)) != std::string::npos;) {
                const std::size_t firstStart = at >= 2 ? at - 2 : 0;
                const bool negated = at + 1 < text.size() && text[at + 1] == '-';
                const std::size_t secondStart = std::min(at + (negated ? 2 : 1), text.size());
                const std::size_t end = std::min(secondStart + 2, text.size());
                const std::string_view view(text);
                const int first = readSlotReference(view.substr(firstStart, 2));
                const int second = readSlotReference(view.substr(secondStart, end - secondStart));
                const int result = appendOperation(stepFor(op, negated), first, second);
                if (failure_)
                    return;
                std::string reference;
                appendSlotReference(reference, result);
                text.replace(firstStart, end - firstStart, reference);
                from = firstStart;   // nothing before the stretch holds this operator
            }
        }
    }

    // Records the first failure only: what follows it never runs when thrown.
    void fail(FailureKind kind, std::string_view text = {})
    {
        if (!failure_)
            failure_ = Failure{kind, std::string(text)};
    }

    // 0 (a slot that is always 0) after a failure.
    int readSlotReference(std::string_view text)
    {
        const auto slot = parseSignedInteger(text);
        if (!slot) {
            fail(FailureKind::NotAnInteger, text);
            return 0;
        }
        return *slot;
    }

    int appendOperation(Step step, int first, int second)
    {
        const int result = resultBase_ + static_cast<int>(operations_.size()) + 1;
        if (result > kLastSlot) {
            fail(FailureKind::SyntaxError);
            return 0;
        }
        requireFilled(first);
        requireFilled(second);
        operations_.push_back({step, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                               static_cast<std::uint8_t>(result)});
        return result;
    }

    // An operand or the result must be a slot that this expression fills (the
    // variables, the constants, the results so far) or one that is always 0
    // (slots 0 and 9); anything else would read outside the table or a value
    // left over from before.
    void requireFilled(int slot)
    {
        const int lastResult = resultBase_ + static_cast<int>(operations_.size());
        const bool filled = (slot >= 0 && slot < resultBase_) || (slot > resultBase_ && slot <= lastResult);
        if (!filled)
            fail(FailureKind::SyntaxError);
    }

    std::string_view text_;
    int resultBase_;
    std::vector<Operation> operations_;
    std::optional<Failure> failure_;
};

} // namespace

OrFailure<Reduction> reduceBracketsOrFailure(std::string_view encoded, int resultBase)
{
    return BracketReducer(encoded, resultBase).run();
}

} // namespace mathsparser
