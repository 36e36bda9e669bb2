#pragma once

namespace toolkit::utils::math {

// `value` kept within [minimum, maximum]; a NaN operand gives NaN. A minimum above the maximum
// throws ArgumentError "minimum should be smaller than maximum."; equal bounds are fine.
double clamp(double value, double minimum, double maximum);

}  // namespace toolkit::utils::math
