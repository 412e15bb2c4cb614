#pragma once
// The compiled form of an expression: the constants that go into the slot
// table from slot 10 upwards and a flat list of operations over the slots.
// Slots 1 to 8 hold the variables; operation k stores its result in slot
// resultBase + k, where resultBase is 10 + the number of constants.

#include <cstdint>
#include <vector>

namespace mathsparser {

inline constexpr int kSlotCount = 100;
inline constexpr int kLastSlot = kSlotCount - 1;
inline constexpr int kFirstConstantSlot = 10;
// 10 + constants + operations may not pass slot 99.
inline constexpr int kMaxOperations = kLastSlot - kFirstConstantSlot;

// What one operation computes. The sign that follows an operator ("2*-3") is
// folded into the step, so a read never multiplies by it.
enum class Step : std::uint8_t {
    Power,            // A ^ B
    PowerNegated,     // A ^ -B
    Multiply,         // A * B
    MultiplyNegated,  // (-A) * B
    Divide,           // A / B
    DivideNegated,    // (-A) / B
    Add,              // A + B
    Subtract,         // A - B
    Exp,
    Ln,
    Log10,
    Sin,
    Cos,
    Tan,
    Abs,
    ArcSin,
    ArcCos,
    ArcTan,
    Erf,
    Erfc,
    Sqrt,
};

struct Operation {
    Step step;
    std::uint8_t first;    // slot of A (the only operand of a function)
    std::uint8_t second;   // slot of B; 0 for a function
    std::uint8_t result;   // slot the result goes to

    friend bool operator==(const Operation&, const Operation&) = default;
};

// The result of an operation on constants alone, computed by the compile.
struct PrecomputedSlot {
    std::uint8_t slot;
    double value;
};

struct CompiledExpression {
    std::vector<double> constants;        // slots 10, 11, ...
    std::vector<Operation> operations;    // run in this order by every read
    std::vector<PrecomputedSlot> precomputed;
    std::uint8_t resultSlot = 0;

    int resultBase() const { return kFirstConstantSlot + static_cast<int>(constants.size()); }
};

} // namespace mathsparser
