#pragma once
// Component-wise closeness of vectors, for tests that compare against hand-computed values.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
