/*
 * Each overload compares field by field with EXPECT_NEAR, which records a mismatch and carries on,
 * so one call can report several wrong fields. The tolerance is absolute, not relative: around 1e8
 * neighbouring doubles are already about 1.5e-8 apart, so large coordinates need more than the
 * default.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

// Compare geometry within floating-point error, reporting each field that is off.
namespace testing_support {

inline void expectNear(const platform::geom::Matrix& m, const platform::geom::Matrix& want,
                       double tolerance = 1e-9) {
    EXPECT_NEAR(m.a, want.a, tolerance);
    EXPECT_NEAR(m.b, want.b, tolerance);
    EXPECT_NEAR(m.c, want.c, tolerance);
    EXPECT_NEAR(m.d, want.d, tolerance);
    EXPECT_NEAR(m.tx, want.tx, tolerance);
    EXPECT_NEAR(m.ty, want.ty, tolerance);
}

inline void expectNear(const platform::geom::Rectangle& r, const platform::geom::Rectangle& want,
                       double tolerance = 1e-9) {
    EXPECT_NEAR(r.x, want.x, tolerance);
    EXPECT_NEAR(r.y, want.y, tolerance);
    EXPECT_NEAR(r.width, want.width, tolerance);
    EXPECT_NEAR(r.height, want.height, tolerance);
}

}  // namespace testing_support
