// median.h - the middle of a benchmark's samples. Each benchmark times itself
// and its floor in the same iterations and reports the ratio of the medians.
#pragma once
#include <algorithm>
#include <vector>

// The median of Values (of an even count, the upper of the middle two); 0
// for none. Reorders Values.
inline double MedianOf(std::vector<double>& Values) {
    if (Values.empty()) return 0;
    std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
    return Values[Values.size() / 2];
}
