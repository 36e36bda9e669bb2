#pragma once

namespace platform::geom {

// A 3D vector with a w component (1 for a position, 0 for a direction), passed by value.
struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    constexpr Vector3D() = default;
    constexpr Vector3D(double x, double y, double z, double w = 0.0) : x(x), y(y), z(z), w(w) {}

    bool operator==(const Vector3D& v) const = default;
};

}  // namespace platform::geom
