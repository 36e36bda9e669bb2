#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Matrix3D.h"
#include "platform/geom/Point.h"

namespace engine::utils {

// Operations on 2D affine matrices. "Prepending" P to M makes M apply P first and its old self
// second; the prepend operations change the matrix in place. Angles are radians.
class MatrixUtil {
public:
    // Holds only class-level operations: throws AbstractClassError.
    MatrixUtil();

    // The 2D matrix as a 3D one whose z passes through unchanged.
    static platform::geom::Matrix3D convertTo3D(const platform::geom::Matrix& matrix,
                                                platform::geom::Matrix3D* resultMatrix = nullptr);
    static platform::geom::Point transformCoords(const platform::geom::Matrix& matrix, double x,
                                                 double y,
                                                 platform::geom::Point* resultPoint = nullptr);
    // Applies the skew after the matrix's own transform.
    static void skew(platform::geom::Matrix& matrix, double skewX, double skewY);
    static void prependMatrix(platform::geom::Matrix& base, const platform::geom::Matrix& prep);
    static void prependTranslation(platform::geom::Matrix& matrix, double tx, double ty);
    static void prependScale(platform::geom::Matrix& matrix, double sx, double sy);
    static void prependRotation(platform::geom::Matrix& matrix, double angle);
    static void prependSkew(platform::geom::Matrix& matrix, double skewX, double skewY);
};

}  // namespace engine::utils
