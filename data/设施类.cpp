// The facility's gain text.
#include "data/设施类.h"

std::string 设施类::增益文本() const { return "赚速+" + std::to_string(设施赚速) + "/分钟"; }
