#pragma once

#include "core/Date.h"

namespace exchange {

// The dates an export covers, both ends included.
struct Period {
    core::Date from;
    core::Date to;
};

}  // namespace exchange
