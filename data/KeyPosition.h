#pragma once

// An estimate of where a key lies in an index order, for the grids' position bar.

#include "data/Value.h"

#include <vector>

namespace data::keyposition {

// Where a key lies in an order, estimated without counting rows: the first and the last
// key of the order span the scale, and a key is placed between them by interpolating the
// first field in which those two differ. Numbers interpolate linearly; texts as numbers
// written in the characters of the order, after the beginning they all share: the kinds of
// character the two ends hold (digits, letters, blanks, signs) get the scale between them,
// the other kinds next to none, so numbers kept as texts and names both spread evenly. The
// estimate is monotonic: a later key never gets a smaller fraction, and valueAt() inverts
// fractionOf() to within the texts' precision.
struct KeyScale {
    int level = -1;  // the order field interpolated; -1 when first and last are the same key
    Value low;       // its first and last non-empty values
    Value high;
    bool caseInsensitive = false;  // texts compare with ASCII letters folded, as NOCASE does
};

// `caseInsensitive` holds one flag per field of the keys.
KeyScale scaleBetween(const std::vector<Value>& first, const std::vector<Value>& last,
                      const std::vector<bool>& caseInsensitive);

// 0 for the low end (and for an empty value), 1 for the high end.
double fractionOf(const KeyScale& scale, const Value& value);

// A value of the scale's field at about `fraction` (0..1) between its ends.
Value valueAt(const KeyScale& scale, double fraction);

}  // namespace data::keyposition
