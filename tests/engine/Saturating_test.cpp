/*
 * Checks that engine::saturatingAdd returns the plain sum while it fits an int and otherwise stops
 * at INT_MAX or INT_MIN. Opposite extremes cannot overflow, so INT_MAX + INT_MIN is still -1.
 */
#include "engine/Saturating.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct SumCase {
    int a, b, sum;
};

TEST(Saturating, SumsStopAtTheEndsOfInt) {
    for (const SumCase& c : {SumCase{2, 3, 5}, SumCase{5, -7, -2}, SumCase{INT_MAX - 2, 2, INT_MAX},
                             SumCase{INT_MAX - 1, 5, INT_MAX}, SumCase{INT_MAX, INT_MAX, INT_MAX},
                             SumCase{INT_MIN + 1, -5, INT_MIN}, SumCase{INT_MIN, INT_MIN, INT_MIN},
                             SumCase{INT_MAX, INT_MIN, -1}})
        EXPECT_EQ(engine::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

} // namespace
