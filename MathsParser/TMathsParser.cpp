#include "TMathsParser.h"

#include "Arithmetic.h"
#include "ExpressionCompiler.h"
#include "Failures.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

std::size_t variableSlot(int index)
{
    if (index < 1 || index > TMathsParser::VariableCount)
        throw std::out_of_range("TMathsParser: variable index must be 1 to 8");
    return static_cast<std::size_t>(index);
}

} // namespace

TMathsParser::TMathsParser(char decimalSeparator)
    : decimalSeparator_(decimalSeparator), language_(ProbeLanguage())
{
}

std::int8_t TMathsParser::ProbeLanguage()
{
    // The first of the locale variables that is set decides, as for the
    // messages of any other program.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return std::string_view(value).starts_with("ja") ? 1 : 0;
    }
    return 0;
}

double TMathsParser::V(int index) const
{
    return slots_[variableSlot(index)];
}

void TMathsParser::SetV(int index, double value)
{
    slots_[variableSlot(index)] = value;
}

const std::string& TMathsParser::VName(int index) const
{
    return names_[variableSlot(index) - 1];
}

void TMathsParser::SetVName(int index, const std::string& name)
{
    names_[variableSlot(index) - 1] = name;
}

void TMathsParser::SetExpression(const std::string& text)
{
    expressionText_ = text;
    ClearDuplicateNames();   // stays done even when the text is rejected
    // Compiled aside and installed whole: a rejected text leaves the previous
    // expression in force.
    Install(mathsparser::compileExpression(text, names_, DecimalSeparator(), language_));
}

void TMathsParser::ClearDuplicateNames()
{
    for (std::size_t i = 0; i + 1 < names_.size(); ++i) {
        for (std::size_t j = i + 1; j < names_.size(); ++j) {
            if (names_[j] == names_[i])
                names_[j].clear();
        }
    }
}

std::string TMathsParser::DecimalSeparator() const
{
    if (decimalSeparator_ != 0)
        return std::string(1, decimalSeparator_);
    const char* separator = std::localeconv()->decimal_point;
    return separator && *separator ? separator : ".";
}

void TMathsParser::Install(const mathsparser::CompiledExpression& compiled)
{
    std::copy(compiled.constants.begin(), compiled.constants.end(), slots_.begin() + mathsparser::kFirstConstantSlot);
    std::copy(compiled.operations.begin(), compiled.operations.end(), operations_.begin());
    operationCount_ = static_cast<int>(compiled.operations.size());
    resultSlot_ = compiled.resultSlot;
}

double TMathsParser::Value()
{
    using mathsparser::Step;
    double* const slot = slots_.data();
    const mathsparser::Operation* const end = operations_.data() + operationCount_;
    for (const mathsparser::Operation* op = operations_.data(); op != end; ++op) {
        const double a = slot[op->first];
        const double b = slot[op->second];
        double r;
        switch (op->step) {
        case Step::Power: r = mathsparser::power(a, b); break;
        case Step::PowerNegated: r = mathsparser::power(a, -b); break;
        case Step::Multiply: r = a * b; break;
        case Step::MultiplyNegated: r = -a * b; break;
        case Step::Divide: r = a / b; break;
        case Step::DivideNegated: r = -a / b; break;
        case Step::Add: r = a + b; break;
        case Step::Subtract: r = a - b; break;
        case Step::Exp: r = std::exp(a); break;
        case Step::Ln: r = std::log(a); break;
        case Step::Log10: r = std::log10(a); break;
        // Beyond 2^63 the sine and cosine are taken as 0.
        case Step::Sin: r = std::fabs(a) < 0x1p63 ? std::sin(a) : 0.0; break;
        case Step::Cos: r = std::fabs(a) < 0x1p63 ? std::cos(a) : 0.0; break;
        case Step::Tan: r = std::tan(a); break;
        case Step::Abs: r = std::fabs(a); break;
        case Step::ArcSin: r = std::atan2(a, std::sqrt(1.0 - a * a)); break;
        case Step::ArcCos: r = std::atan2(std::sqrt(1.0 - a * a), a); break;
        case Step::ArcTan: r = std::atan(a); break;
        case Step::Erf: r = 1.0 - mathsparser::erfc(a); break;
        case Step::Erfc: r = mathsparser::erfc(a); break;
        case Step::Sqrt: r = std::sqrt(a); break;
        default: continue;
        }
        // The floating-point failures are told by their results: a division
        // by zero, an invalid operation or an overflow leaves no finite value.
        if (!std::isfinite(r)) [[unlikely]]
            mathsparser::raiseNonFinite(op->step, a, b, r);
        slot[op->result] = r;
    }
    const double value = slot[resultSlot_];
    if (!std::isfinite(value)) [[unlikely]] {
        // Only a variable that holds no finite number comes through here.
        if (std::isnan(value))
            mathsparser::throwInvalidOp();
        mathsparser::throwOverflow();
    }
    return value;
}
