#include "MathsParser/ExpressionCompiler.h"

#include "MathsParser/BracketReduction.h"
#include "MathsParser/SlotReference.h"
#include "MathsParser/TextReplace.h"
#include "MathsParser/Tokens.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

namespace mathsparser {
namespace {

constexpr int kMaxConstants = kSlotCount - kFirstConstantSlot;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberCharacter(char c)
{
    return isDigit(c) || c == '.';
}

// text -> "(" text ")": lower case, spaces (and only they) dropped, every
// kind of bracket made round, and the whole text put into one enclosing bracket.
std::string normalise(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result += '(';
    for (char c : text) {
        if (c == ' ')
            continue;
        switch (c) {
        case '[':
        case '{':
            c = '(';
            break;
        case ']':
        case '}':
            c = ')';
            break;
        default:
            c = asciiLower(c);
        }
        result += c;
    }
    result += ')';
    return result;
}

bool bracketCountsMatch(const std::string& text)
{
    return std::count(text.begin(), text.end(), '(') == std::count(text.begin(), text.end(), ')');
}

// name "(" -> token "(", for each name of kFunctions ("sqrt", "abs", "ln" ...).
void replaceFunctionNames(std::string& text)
{
    for (const FunctionName& function : kFunctions)
        replaceAll(text, function.name, function.token);
}

// "pi" -> number. pi stands for 15 significant digits, written the way numbers are read.
void replacePi(std::string& text, std::string_view decimalSeparator)
{
    std::string pi = "3";
    pi.append(decimalSeparator);
    pi += "14159265358979";
    replaceAll(text, "pi", pi);
}

// variable name -> variable token. Longer names go first so that a name inside a longer one does not break it
// up; among names of equal length the variable with the higher number wins.
void replaceVariableNames(std::string& text, const VariableNames& names)
{
    std::array<int, 8> order;
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&names](int left, int right) {
        if (names[left].size() != names[right].size())
            return names[left].size() > names[right].size();
        return left > right;
    });
    for (int variable : order) {
        if (!names[variable].empty())
            replaceAll(text, asciiLower(names[variable]), kVariableTokens[variable]);
    }
}

// A run of digits and points as the locale reads it: one point at most, and
// only when the locale's separator is the point; a lone "." is 0. Nothing when
// the run does not convert.
std::optional<double> convertNumber(std::string_view run, std::string_view decimalSeparator)
{
    const auto points = std::count(run.begin(), run.end(), '.');
    if (points > 1 || (points == 1 && decimalSeparator != "."))
        return std::nullopt;
    if (run == ".")
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        const bool tooLarge = run.find_first_of("123456789") < run.find('.');
        if (tooLarge)
            return std::nullopt;
        return 0.0;   // underflow passes silently
    }
    if (error != std::errc() || end != run.data() + run.size())
        return std::nullopt;
    return value;
}

struct EncodedExpression {
    std::string text;
    std::vector<double> constants;
};

// number = digit {digit} ["." {digit}] -> slot reference. Every number moves
// into the next constant slot and its slot reference takes its place. The text's own first character is the enclosing bracket.
OrFailure<EncodedExpression> extractNumbers(const std::string& text, std::string_view decimalSeparator)
{
    EncodedExpression encoded;
    encoded.text.reserve(text.size() + 8);
    encoded.text += '(';
    std::size_t runStart = std::string::npos;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (isNumberCharacter(c)) {
            if (runStart == std::string::npos)
                runStart = i;
            continue;
        }
        if (runStart != std::string::npos) {
            if (encoded.constants.size() == kMaxConstants)
                return Failure{FailureKind::SyntaxError, {}};   // the next constant would not fit into the table
            const std::string_view run = std::string_view(text).substr(runStart, i - runStart);
            const std::optional<double> number = convertNumber(run, decimalSeparator);
            if (!number)
                return Failure{FailureKind::NotANumber, std::string(run)};
            encoded.constants.push_back(*number);
            appendSlotReference(encoded.text, kFirstConstantSlot + static_cast<int>(encoded.constants.size()) - 1);
            runStart = std::string::npos;
        }
        encoded.text += c;
    }
    return encoded;
}

// variable token -> slot reference of the variable's slot.
void replaceVariableTokens(std::string& text)
{
    for (std::size_t variable = 0; variable < kVariableTokens.size(); ++variable)
        replaceAll(text, kVariableTokens[variable], kVariableSlotReferences[variable]);
}

// What a compiled text is made of: digits, the decimal point, brackets and operators.
constexpr std::string_view kLanguageCharacters = "0123456789.()^*/+-";

bool isLanguageCharacter(char c)
{
    static constexpr auto table = [] {
        std::array<bool, 256> allowed{};
        for (const char member : kLanguageCharacters)
            allowed[static_cast<unsigned char>(member)] = true;
        return allowed;
    }();
    return table[static_cast<unsigned char>(c)];
}

// compiled = {digit | "." | "(" | ")" | "^" | "*" | "/" | "+" | "-"}.
// Once the function tokens are gone, only digits, brackets and operators may
// remain: words that are no variable names, commas, tabs and the like end here.
bool isValid(const std::string& encoded)
{
    const auto isWellFormed = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), isLanguageCharacter);
    };
    if (encoded.find_first_of("@#$") == std::string::npos)
        return isWellFormed(encoded);
    std::string rest = encoded;
    for (const FunctionName& function : kFunctions)
        replaceAll(rest, function.token, "");
    return isWellFormed(rest);
}

// The characters some step of the compile takes away or accepts, whatever
// the variable names: the language itself, the bracket kinds, spaces, the
// letters of the function names and of "pi", and the characters of the
// tokens the compile uses in between (typed by hand they act as tokens).
constexpr std::array<bool, 256> kKnownCharacters = [] {
    std::array<bool, 256> known{};
    for (const std::string_view characters : {kLanguageCharacters, std::string_view("[]{} @#$!&%pi")})
        for (const char c : characters)
            known[static_cast<unsigned char>(c)] = true;
    for (const FunctionName& function : kFunctions) {
        for (const char c : function.name)
            known[static_cast<unsigned char>(c)] = true;
    }
    return known;
}();

} // namespace

CharacterTable knownCharacters(const VariableNames& names)
{
    CharacterTable known{};
    for (int byte = 0; byte < 256; ++byte) {
        const char lower = asciiLower(static_cast<char>(byte));
        known[static_cast<std::size_t>(byte)] =
            kKnownCharacters[static_cast<unsigned char>(lower)] ||
            std::any_of(names.begin(), names.end(), [lower](const std::string& name) {
                return std::any_of(name.begin(), name.end(), [lower](char n) { return asciiLower(n) == lower; });
            });
    }
    return known;
}

bool holdsForeignCharacter(std::string_view text, const CharacterTable& known)
{
    return std::any_of(text.begin(), text.end(), [&known](char c) { return !known[static_cast<unsigned char>(c)]; });
}

OrFailure<CompiledExpression> compileExpressionOrFailure(std::string_view text, const VariableNames& names,
                                                         std::string_view decimalSeparator)
{
    std::string normal = normalise(text);
    replaceAll(normal, ")(", ")*(");   // brackets written next to each other multiply
    if (!bracketCountsMatch(normal))
        return Failure{FailureKind::MissMatchingBracket, {}};
    replaceAll(normal, "+-", "-");
    replaceAll(normal, "(-", "(0-");   // a leading minus subtracts from 0
    replaceFunctionNames(normal);
    replacePi(normal, decimalSeparator);
    replaceVariableNames(normal, names);

    OrFailure<EncodedExpression> extracted = extractNumbers(normal, decimalSeparator);
    if (Failure* failure = std::get_if<Failure>(&extracted))
        return std::move(*failure);
    EncodedExpression& encoded = std::get<EncodedExpression>(extracted);
    replaceVariableTokens(encoded.text);
    if (!isValid(encoded.text))
        return Failure{FailureKind::SyntaxError, {}};

    CompiledExpression compiled;
    compiled.constants = std::move(encoded.constants);
    OrFailure<Reduction> reduced = reduceBracketsOrFailure(encoded.text, compiled.resultBase());
    if (Failure* failure = std::get_if<Failure>(&reduced))
        return std::move(*failure);
    Reduction& reduction = std::get<Reduction>(reduced);
    compiled.operations = std::move(reduction.operations);
    compiled.resultSlot = reduction.resultSlot;
    return compiled;
}

} // namespace mathsparser
