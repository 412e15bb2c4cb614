/*
 * Runs the operation list once at compile time over a scratch slot table, tracking which slots
 * hold known values. One forward pass is enough, because an operation's operands are filled before
 * it.
 */
#include "MathsParser/ConstantFolding.h"

#include "MathsParser/Arithmetic.h"

#include <array>
#include <cmath>

namespace mathsparser {

void precomputeConstantOperations(CompiledExpression& compiled)
{
    std::array<double, kSlotCount> value{};
    std::array<bool, kSlotCount> known{};
    // Functions carry 0 as their second operand, so without slot 0 marked known none of them would
    // fold.
    known[0] = known[kFirstConstantSlot - 1] = true;   // never written, always 0
    for (std::size_t i = 0; i < compiled.constants.size(); ++i) {
        value[kFirstConstantSlot + i] = compiled.constants[i];
        known[kFirstConstantSlot + i] = true;
    }
    std::vector<Operation> remaining;
    for (const Operation& op : compiled.operations) {
        if (known[op.first] && known[op.second]) {
            const double result = apply(op.step, value[op.first], value[op.second]);
            // A result that is not finite leaves its slot unknown, which keeps dependent
            // operations in the list too.
            if (std::isfinite(result)) {
                value[op.result] = result;
                known[op.result] = true;
                compiled.precomputed.push_back({op.result, result});
                continue;
            }
        }
        remaining.push_back(op);
    }
    compiled.operations = std::move(remaining);
}

} // namespace mathsparser
