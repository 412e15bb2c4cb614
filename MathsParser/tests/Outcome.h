#pragma once
// What writing an expression and reading its value came to, so that tables of
// cases can name a failure kind next to the values.

#include "MathsParser/TMathsParser.h"

#include <ostream>
#include <string>

enum class Outcome { Value, MissMatchingBracket, SyntaxError, ConvertError, ZeroDivide, InvalidOp, Overflow, Other };

inline std::ostream& operator<<(std::ostream& out, Outcome outcome)
{
    static const char* const names[] = {"Value",      "MissMatchingBracket", "SyntaxError", "ConvertError",
                                        "ZeroDivide", "InvalidOp",           "Overflow",    "Other"};
    return out << names[static_cast<int>(outcome)];
}

// Runs a callable and names the failure it raised, if any.
template <typename Action>
Outcome outcomeOf(Action&& action)
{
    try {
        action();
        return Outcome::Value;
    } catch (const mathsparser::EMissMatchingBracket&) {
        return Outcome::MissMatchingBracket;
    } catch (const mathsparser::ESyntaxError&) {
        return Outcome::SyntaxError;
    } catch (const mathsparser::EConvertError&) {
        return Outcome::ConvertError;
    } catch (const mathsparser::EZeroDivide&) {
        return Outcome::ZeroDivide;
    } catch (const mathsparser::EInvalidOp&) {
        return Outcome::InvalidOp;
    } catch (const mathsparser::EOverflow&) {
        return Outcome::Overflow;
    } catch (...) {
        return Outcome::Other;
    }
}

// Writes the expression and reads the value; `value` receives it on success.
inline Outcome evaluate(TMathsParser& parser, const std::string& text, double* value = nullptr)
{
    return outcomeOf([&] {
        parser.SetExpression(text);
        const double result = parser.Value();
        if (value)
            *value = result;
    });
}
