// The index record's text form.
#include "services/索引类.h"

std::string 索引类::文本() const { return "(" + std::to_string(行) + ", " + std::to_string(列) + ")"; }
