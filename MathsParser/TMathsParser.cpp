/*
 * Turns an expression text into an operation list once, then runs that list again for each read.
 * Both setters go through Compile, which tidies the names, compiles into a separate object and
 * installs it only on success; both reads go through Evaluate, which runs the operations and
 * fetches the result slot. Variables, constants and intermediate results share one slot array, so
 * a new variable value needs no compile, while a new name counts from the next one. Reads write to
 * that array, so two threads must not read one parser at once.
 */
#include "MathsParser/TMathsParser.h"

#include "MathsParser/Arithmetic.h"
#include "MathsParser/ConstantFolding.h"
#include "MathsParser/ExpressionCompiler.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

// The slot number equals the index, since slot 0 is no variable; the name array starts at 0, so
// its callers subtract 1.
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
        // An empty variable counts as unset. The first one with content decides alone: LC_ALL="C"
        // gives 0 even when LANG is "ja_JP.UTF-8".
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
    namesUnique_ = false;
}

void TMathsParser::SetExpression(const std::string& text)
{
    if (const std::optional<mathsparser::Failure> failure = Compile(text, false))
        mathsparser::raise(*failure, language_);
}

bool TMathsParser::TrySetExpression(const std::string& text)
{
    // Compile returns a failure or nothing, so an empty optional means success.
    return !Compile(text, true);
}

std::optional<mathsparser::Failure> TMathsParser::Compile(const std::string& text, bool quick)
{
    // Stored before anything can fail, so that Expression() shows a rejected text too.
    expressionText_ = text;
    // Stays done even when the text is rejected; the names only change by SetVName.
    if (!namesUnique_) {
        ClearDuplicateNames();
        knownCharacters_ = mathsparser::knownCharacters(names_);
        namesUnique_ = true;
    }
    if (quick && mathsparser::holdsForeignCharacter(text, knownCharacters_))
        return mathsparser::Failure{mathsparser::FailureKind::SyntaxError, {}};
    // Compiled aside and installed whole: a rejected text leaves the previous
    // expression in force.
    mathsparser::OrFailure<mathsparser::CompiledExpression> outcome =
        mathsparser::compileExpressionOrFailure(text, names_, DecimalSeparator());
    if (mathsparser::Failure* failure = std::get_if<mathsparser::Failure>(&outcome))
        return std::move(*failure);
    auto& compiled = std::get<mathsparser::CompiledExpression>(outcome);
    mathsparser::precomputeConstantOperations(compiled);
    Install(compiled);
    return std::nullopt;
}

// The lowest index keeps a shared name: "a", "b", "a" becomes "a", "b", "". The comparison is
// exact, so "A" and "a" both stay. Clearing is lasting: renaming the first holder later does not
// bring the other name back.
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
    // Nothing here checks bounds, so the compile must have kept constants and operations within
    // the arrays. Slots 1 to 8 are not written, so variables keep their values from one expression
    // to the next.
    std::copy(compiled.constants.begin(), compiled.constants.end(), slots_.begin() + mathsparser::kFirstConstantSlot);
    for (const mathsparser::PrecomputedSlot& precomputed : compiled.precomputed)
        slots_[precomputed.slot] = precomputed.value;
    std::copy(compiled.operations.begin(), compiled.operations.end(), operations_.begin());
    operationCount_ = static_cast<int>(compiled.operations.size());
    resultSlot_ = compiled.resultSlot;
}

double TMathsParser::Value()
{
    double value;
    if (const std::optional<mathsparser::FailureKind> failure = Evaluate(value)) [[unlikely]]
        mathsparser::raise(*failure, language_);
    return value;
}

std::optional<double> TMathsParser::TryValue()
{
    double value;
    if (Evaluate(value))
        return std::nullopt;
    return value;
}

std::optional<mathsparser::FailureKind> TMathsParser::Evaluate(double& value)
{
    // An expression of constants alone has no operations left to run.
    if (operationCount_ > 0) {
        if (const mathsparser::Operation* failed = RunOperations()) [[unlikely]] {
            // The loop reports only which operation failed; its operands are read again here and
            // the step repeated to find the kind of failure.
            const double a = slots_[failed->first];
            const double b = slots_[failed->second];
            return mathsparser::nonFiniteFailure(failed->step, a, b, mathsparser::apply(failed->step, a, b));
        }
    }
    // Before the first successful compile this is slot 0, which holds 0, so a new parser reads as
    // 0.
    value = slots_[static_cast<std::size_t>(resultSlot_)];
    if (!std::isfinite(value)) [[unlikely]] {
        // Only a variable that holds no finite number comes through here.
        return std::isnan(value) ? mathsparser::FailureKind::InvalidOp : mathsparser::FailureKind::Overflow;
    }
    return std::nullopt;
}

// Runs the list in order, as later operations read the slots that earlier ones wrote. It stops at
// the first result that is not finite and does not store it, so the next run can start over
// without any reset.
const mathsparser::Operation* TMathsParser::RunOperations()
{
    double* const slot = slots_.data();
    const mathsparser::Operation* const end = operations_.data() + operationCount_;
    for (const mathsparser::Operation* op = operations_.data(); op != end; ++op) {
        const double a = slot[op->first];
        const double b = slot[op->second];
        const double result = mathsparser::apply(op->step, a, b);
        // The floating-point failures are told by their results: a division
        // by zero, an invalid operation or an overflow leaves no finite value.
        if (!std::isfinite(result)) [[unlikely]]
            return op;   // its operands are still in place for telling the failure
        slot[op->result] = result;
    }
    return nullptr;
}
