// Float texts as .NET writes them.
#pragma once
#include <string>

namespace engine {

// The general form with up to seven significant digits: 12, 0.5, 1E+07; NaN and ±Infinity by name.
std::string general_text(float value);
// "F<decimals>": seven significant digits, then rounded half away from zero (0.125 gives 0.13).
std::string fixed_text(float value, int decimals);

}  // namespace engine
