#pragma once
// TMathsParser: compiles an arithmetic text once (writing Expression) into a
// table of 100 double slots and a flat list of operations, then evaluates it as
// often as wanted (reading Value) for new values of the variables V1 to V8.
// Plain C++ with the standard library only.

#include "MathsParser/CompiledExpression.h"
#include "MathsParser/Exceptions.h"
#include "MathsParser/ExpressionCompiler.h"
#include "MathsParser/Failures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TMathsParser {
public:
    static constexpr int SlotCount = 100;
    static constexpr int VariableCount = 8;

    // decimalSeparator: the separator of the user's locale used when numbers
    // are read and when "pi" is written; 0 means "ask the C locale"
    // (std::localeconv), which a Qt program has set from the environment.
    explicit TMathsParser(char decimalSeparator = 0);

    // Writing compiles; reading gives the text most recently written.
    const std::string& Expression() const { return expressionText_; }
    void SetExpression(const std::string& text);

    // Evaluates the compiled expression. Throws EZeroDivide, EInvalidOp or
    // EOverflow; never yields inf or NaN.
    double Value();

    // The same two without exceptions, for a caller that only asks whether a
    // text computes (once per span of a long template). TrySetExpression
    // returns false where SetExpression throws, and leaves the same state
    // behind; TryValue gives nothing where Value throws.
    bool TrySetExpression(const std::string& text);
    std::optional<double> TryValue();

    // Variables by index 1 to 8, and the named accessors V1..V8.
    double V(int index) const;
    void SetV(int index, double value);
    const std::string& VName(int index) const;
    void SetVName(int index, const std::string& name);

    double V1() const { return V(1); }
    double V2() const { return V(2); }
    double V3() const { return V(3); }
    double V4() const { return V(4); }
    double V5() const { return V(5); }
    double V6() const { return V(6); }
    double V7() const { return V(7); }
    double V8() const { return V(8); }
    void SetV1(double v) { SetV(1, v); }
    void SetV2(double v) { SetV(2, v); }
    void SetV3(double v) { SetV(3, v); }
    void SetV4(double v) { SetV(4, v); }
    void SetV5(double v) { SetV(5, v); }
    void SetV6(double v) { SetV(6, v); }
    void SetV7(double v) { SetV(7, v); }
    void SetV8(double v) { SetV(8, v); }
    const std::string& V1Name() const { return VName(1); }
    const std::string& V2Name() const { return VName(2); }
    const std::string& V3Name() const { return VName(3); }
    const std::string& V4Name() const { return VName(4); }
    const std::string& V5Name() const { return VName(5); }
    const std::string& V6Name() const { return VName(6); }
    const std::string& V7Name() const { return VName(7); }
    const std::string& V8Name() const { return VName(8); }
    void SetV1Name(const std::string& n) { SetVName(1, n); }
    void SetV2Name(const std::string& n) { SetVName(2, n); }
    void SetV3Name(const std::string& n) { SetVName(3, n); }
    void SetV4Name(const std::string& n) { SetVName(4, n); }
    void SetV5Name(const std::string& n) { SetVName(5, n); }
    void SetV6Name(const std::string& n) { SetVName(6, n); }
    void SetV7Name(const std::string& n) { SetVName(7, n); }
    void SetV8Name(const std::string& n) { SetVName(8, n); }

    // 1: messages in Japanese; any other value: English.
    std::int8_t Language() const { return language_; }
    void SetLanguage(std::int8_t language) { language_ = language; }

    // The language probe run at construction: 1 when the user's locale is
    // Japanese, else 0.
    static std::int8_t ProbeLanguage();

private:
    void ClearDuplicateNames();
    std::string DecimalSeparator() const;
    // Nothing on success. With `quick`, a text that can only fail may fail
    // without a compile, as SyntaxError whatever the compile would have said.
    std::optional<mathsparser::Failure> Compile(const std::string& text, bool quick);
    void Install(const mathsparser::CompiledExpression& compiled);
    std::optional<mathsparser::FailureKind> Evaluate(double& value);
    // The operation whose result is no finite number, if any.
    [[gnu::noinline]] const mathsparser::Operation* RunOperations();

    // Slot 0 and 9 stay 0, slots 1 to 8 are the variables themselves, the
    // constants follow from slot 10, the results of the operations after them.
    std::array<double, SlotCount> slots_{};
    std::array<mathsparser::Operation, mathsparser::kMaxOperations> operations_{};
    int operationCount_ = 0;
    int resultSlot_ = 0;

    std::array<std::string, VariableCount> names_{"a", "b", "c", "d", "e", "f", "g", "x"};
    bool namesUnique_ = false;   // duplicates cleared (and the table below made) since the last name was set
    mathsparser::CharacterTable knownCharacters_{};   // what a compile takes with these names
    std::string expressionText_;
    char decimalSeparator_ = 0;
    std::int8_t language_ = 0;
};
