#include "BracketReduction.h"

#include "Failures.h"
#include "SlotReference.h"
#include "Tokens.h"

#include <algorithm>
#include <string>

namespace mathsparser {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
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

// The brackets are taken from the last "(" backwards, each with the first ")"
// after it, and every reduced stretch of text shrinks to a slot reference. Each
// stretch is reduced once and later read as its reference, so the whole text
// is gone through about once, however deep the brackets are nested.
class BracketReducer {
public:
    BracketReducer(std::string_view encoded, int resultBase, std::int8_t language)
        : text_(encoded), resultBase_(resultBase), language_(language),
          stretchEnd_(encoded.size(), kNone), stretchSlot_(encoded.size(), 0)
    {
    }

    Reduction run()
    {
        std::vector<std::size_t> closers;   // the ")" not yet taken, the nearest one last
        std::string content;
        for (std::size_t open = text_.size(); open-- > 0;) {
            const char c = text_[open];
            if (c == ')') {
                closers.push_back(open);
                continue;
            }
            if (c != '(')
                continue;
            if (closers.empty())
                break;   // a "(" with no ")" after it ends the reduction
            const std::size_t close = closers.back();
            closers.pop_back();
            reduceBracket(open, close, content);
        }
        // What is left goes through the operator stages once more; for a
        // well-formed text it is a single reference already.
        std::string rest;
        collect(0, text_.size(), rest);
        reduceOperators(rest);
        const int result = readSlotReference(rest);
        requireFilled(result);
        return {std::move(operations_), static_cast<std::uint8_t>(result)};
    }

private:
    void reduceBracket(std::size_t open, std::size_t close, std::string& content)
    {
        collect(open + 1, close, content);
        reduceOperators(content);
        int slot = readSlotReference(content);
        std::size_t start = open;
        if (const auto function = functionBefore(open)) {
            slot = appendOperation(*function, slot, 0);
            start = open - 3;
        }
        stretchEnd_[start] = close;
        stretchSlot_[start] = slot;
    }

    // The three characters before a bracket belong to the text before it,
    // which no reduction has touched yet.
    std::optional<Step> functionBefore(std::size_t open) const
    {
        if (open < 3)
            return std::nullopt;
        return functionForToken(text_.substr(open - 3, 3));
    }

    // The current text from `from` to `to`: the original characters, with
    // every reduced stretch written as its slot reference.
    void collect(std::size_t from, std::size_t to, std::string& out) const
    {
        out.clear();
        for (std::size_t i = from; i < to;) {
            if (stretchEnd_[i] != kNone) {
                appendSlotReference(out, stretchSlot_[i]);
                i = stretchEnd_[i] + 1;
            } else {
                out += text_[i++];
            }
        }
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
                std::string reference;
                appendSlotReference(reference, result);
                text.replace(firstStart, end - firstStart, reference);
                from = firstStart;   // nothing before the stretch holds this operator
            }
        }
    }

    static int readSlotReference(std::string_view text)
    {
        const auto slot = parseSignedInteger(text);
        if (!slot)
            throwNotAnInteger(text);
        return *slot;
    }

    int appendOperation(Step step, int first, int second)
    {
        const int result = resultBase_ + static_cast<int>(operations_.size()) + 1;
        if (result > kLastSlot)
            throwSyntaxError(language_);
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
    void requireFilled(int slot) const
    {
        const int lastResult = resultBase_ + static_cast<int>(operations_.size());
        const bool filled = (slot >= 0 && slot < resultBase_) || (slot > resultBase_ && slot <= lastResult);
        if (!filled)
            throwSyntaxError(language_);
    }

    std::string_view text_;
    int resultBase_;
    std::int8_t language_;
    std::vector<Operation> operations_;
    // For a reduced stretch starting at a position: where it ends, and the
    // slot whose reference stands for it now.
    std::vector<std::size_t> stretchEnd_;
    std::vector<int> stretchSlot_;
};

} // namespace

Reduction reduceBrackets(std::string_view encoded, int resultBase, std::int8_t language)
{
    return BracketReducer(encoded, resultBase, language).run();
}

} // namespace mathsparser
