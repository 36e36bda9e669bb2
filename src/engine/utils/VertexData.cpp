/*
 * Keeps vertices in one flat array of doubles, in the order x, y, red, green, blue, alpha, u, v,
 * and finds a field at vertexID * EPV plus its offset. The colour setters store channels as
 * fractions of 255, multiplied by the vertex's alpha when mPremultipliedAlpha is set, so colour
 * and alpha can't be changed independently in that mode. mNumVertices must follow each change of
 * the array's length. Copies between objects move the stored numbers without converting them to
 * the target's alpha mode.
 */
#include "engine/utils/VertexData.h"

#include <cstdio>
#include <limits>

#include "engine/utils/MatrixUtil.h"
#include "platform/Error.h"

namespace engine::utils {

namespace {
constexpr int EPV = VertexData::ELEMENTS_PER_VERTEX;
constexpr int COLOR = VertexData::COLOR_OFFSET;
constexpr int TEXCOORD = VertexData::TEXCOORD_OFFSET;
// Alpha follows the three colour channels directly; tinted relies on this to test all four in one
// inner loop.
constexpr int ALPHA = VertexData::COLOR_OFFSET + 3;

// Fractions are cut off, not rounded: 127.5 becomes 127. The channels are not masked, so one above
// 255 would spill into its neighbour.
uint32_t channelsToColor(double r, double g, double b) {
    return (static_cast<uint32_t>(static_cast<int32_t>(r)) << 16) |
           (static_cast<uint32_t>(static_cast<int32_t>(g)) << 8) |
           static_cast<uint32_t>(static_cast<int32_t>(b));
}
}  // namespace

VertexData::VertexData(int numVertices, bool premultipliedAlpha)
    : mPremultipliedAlpha(premultipliedAlpha) {
    // Growing from an empty array applies the same negative check and default values as a later
    // resize.
    setNumVertices(numVertices);
}

void VertexData::outOfRange(int vertexID) {
    throw platform::RangeError("Vertex index out of range: " + std::to_string(vertexID));
}

void VertexData::setNumVertices(int value) {
    if (value < 0) throw platform::RangeError("Invalid number of vertices");
    const size_t newLength = static_cast<size_t>(value) * EPV;
    const size_t oldLength = mRawData.size();
    mRawData.resize(newLength, 0.0);
    // New vertices are black and opaque: resize fills them with zeros and this sets their alpha.
    // The old length is a whole number of vertices, so growing from 2 to 4 touches only vertices 2
    // and 3; on shrinking the loop doesn't run.
    for (size_t i = oldLength + ALPHA; i < newLength; i += EPV) mRawData[i] = 1.0;
    mNumVertices = value;
}

VertexData VertexData::clone(int vertexID, int numVertices) const {
    numVertices = clampCount(vertexID, numVertices);
    // Starts with no vertices, as the assign below supplies the data. The alpha mode is carried
    // over because the copied colours can only be read correctly with it.
    VertexData result(0, mPremultipliedAlpha);
    result.mRawData.assign(mRawData.begin() + vertexID * EPV,
                           mRawData.begin() + (vertexID + numVertices) * EPV);
    result.mNumVertices = numVertices;
    return result;
}

void VertexData::copyTo(VertexData& targetData, int targetVertexID, int vertexID,
                        int numVertices) const {
    // The null matrix selects the plain block copy in copyTransformed.
    copyTransformedTo(targetData, targetVertexID, nullptr, vertexID, numVertices);
}

void VertexData::copyTransformedTo(VertexData& targetData, int targetVertexID,
                                   const platform::geom::Matrix* matrix, int vertexID,
                                   int numVertices) const {
    numVertices = clampCount(vertexID, numVertices);
    copyTransformed(
        std::span<const double>(mRawData).subspan(static_cast<size_t>(vertexID) * EPV,
                                                  static_cast<size_t>(numVertices) * EPV),
        targetData, targetVertexID, matrix);
}

void VertexData::copyTransformed(std::span<const double> source, VertexData& targetData,
                                 int targetVertexID, const platform::geom::Matrix* matrix) {
    // Integer division: trailing values that don't make up a whole vertex are ignored.
    const int numVertices = static_cast<int>(source.size() / EPV);
    // Comes before the first write. The target is not grown here, so it must already have room for
    // the vertices.
    checkRange(targetData, targetVertexID, numVertices);
    const double* src = source.data();
    double* dst = targetData.mRawData.data() + targetVertexID * EPV;
    if (!matrix) {
        std::copy(src, src + numVertices * EPV, dst);
        return;
    }
    // Runs for every quad of every frame: plain loads and stores, no library calls.
    const platform::geom::Matrix m = *matrix;
    for (int i = 0; i < numVertices; ++i, src += EPV, dst += EPV) {
        // The whole vertex is read before any of it is written, so a vertex may be transformed
        // onto itself.
        const double x = src[0];
        const double y = src[1];
        const double red = src[2], green = src[3], blue = src[4], alpha = src[5];
        const double u = src[6], v = src[7];
        dst[0] = transformedX(m, x, y);
        dst[1] = transformedY(m, x, y);
        dst[2] = red;
        dst[3] = green;
        dst[4] = blue;
        dst[5] = alpha;
        dst[6] = u;
        dst[7] = v;
    }
}

void VertexData::append(const VertexData& data) {
    // Colours are taken over as stored, so both objects need the same alpha mode for the appended
    // ones to keep their meaning.
    mRawData.insert(mRawData.end(), data.mRawData.begin(), data.mRawData.end());
    mNumVertices += data.mNumVertices;
}

void VertexData::setPosition(int vertexID, double x, double y) {
    checkRange(vertexID);
    mRawData[vertexID * EPV] = x;
    mRawData[vertexID * EPV + 1] = y;
}

void VertexData::getPosition(int vertexID, platform::geom::Point& position) const {
    checkRange(vertexID);
    position.x = mRawData[vertexID * EPV];
    position.y = mRawData[vertexID * EPV + 1];
}

void VertexData::setColorAndAlpha(int vertexID, uint32_t color, double alpha) {
    checkRange(vertexID);
    // The lower limit keeps a premultiplied colour recoverable: at alpha 0 the channels would all
    // become 0 and getColor could not divide them back.
    if (alpha < 0.001) {
        alpha = 0.001;
    } else if (alpha > 1.0) {
        alpha = 1.0;
    }
    const double multiplier = mPremultipliedAlpha ? alpha : 1.0;
    double* v = mRawData.data() + vertexID * EPV;
    // With premultiplied alpha 0.5, colour 0xFF8000 stores red as 1 * 0.5 = 0.5 and green as 128 /
    // 255 * 0.5, about 0.251. Bits above the red byte are ignored.
    v[COLOR] = ((color >> 16) & 0xFF) / 255.0 * multiplier;
    v[COLOR + 1] = ((color >> 8) & 0xFF) / 255.0 * multiplier;
    v[COLOR + 2] = (color & 0xFF) / 255.0 * multiplier;
    v[ALPHA] = alpha;
}

void VertexData::setColor(int vertexID, uint32_t color) {
    checkRange(vertexID);
    double* v = mRawData.data() + vertexID * EPV;
    // Uses the alpha already stored in the vertex, so in premultiplied mode a later alpha change
    // must rescale the channels, as setAlpha does.
    const double multiplier = mPremultipliedAlpha ? v[ALPHA] : 1.0;
    v[COLOR] = ((color >> 16) & 0xFF) / 255.0 * multiplier;
    v[COLOR + 1] = ((color >> 8) & 0xFF) / 255.0 * multiplier;
    v[COLOR + 2] = (color & 0xFF) / 255.0 * multiplier;
}

uint32_t VertexData::getColor(int vertexID) const {
    checkRange(vertexID);
    const double* v = mRawData.data() + vertexID * EPV;
    double divisor = 1.0;
    if (mPremultipliedAlpha) {
        divisor = v[ALPHA];
        // At alpha 0 the original colour is lost, so black is returned instead of dividing by
        // zero.
        if (divisor == 0.0) return 0;
    }
    // Undoes the multiplication: red 0.5 at alpha 0.5 gives 0.5 / 0.5 * 255 = 255.
    return channelsToColor(v[COLOR] / divisor * 255, v[COLOR + 1] / divisor * 255,
                           v[COLOR + 2] / divisor * 255);
}

void VertexData::setAlpha(int vertexID, double alpha) {
    if (mPremultipliedAlpha) {
        // getColor runs before the new alpha is stored and so divides by the old one. The colour
        // passes through whole channel values on the way, and alpha is limited to 0.001 ... 1; the
        // other branch stores alpha as given.
        setColorAndAlpha(vertexID, getColor(vertexID), alpha);
    } else {
        checkRange(vertexID);
        mRawData[vertexID * EPV + ALPHA] = alpha;
    }
}

double VertexData::getAlpha(int vertexID) const {
    checkRange(vertexID);
    return mRawData[vertexID * EPV + ALPHA];
}

void VertexData::setTexCoords(int vertexID, double u, double v) {
    checkRange(vertexID);
    mRawData[vertexID * EPV + TEXCOORD] = u;
    mRawData[vertexID * EPV + TEXCOORD + 1] = v;
}

void VertexData::getTexCoords(int vertexID, platform::geom::Point& texCoords) const {
    checkRange(vertexID);
    texCoords.x = mRawData[vertexID * EPV + TEXCOORD];
    texCoords.y = mRawData[vertexID * EPV + TEXCOORD + 1];
}

void VertexData::translateVertex(int vertexID, double deltaX, double deltaY) {
    checkRange(vertexID);
    mRawData[vertexID * EPV] += deltaX;
    mRawData[vertexID * EPV + 1] += deltaY;
}

void VertexData::transformVertex(int vertexID, const platform::geom::Matrix& matrix,
                                 int numVertices) {
    checkRange(vertexID, numVertices);
    double* v = mRawData.data() + vertexID * EPV;
    for (int i = 0; i < numVertices; ++i, v += EPV) {
        // Both coordinates are saved first because the new y still needs the old x.
        const double x = v[0];
        const double y = v[1];
        v[0] = matrix.a * x + matrix.c * y + matrix.tx;
        v[1] = matrix.d * y + matrix.b * x + matrix.ty;
    }
}

void VertexData::setUniformColor(uint32_t color) {
    for (int i = 0; i < mNumVertices; ++i) setColor(i, color);
}

void VertexData::setUniformAlpha(double alpha) {
    // Goes through setAlpha so that premultiplied channels are rescaled along with each vertex's
    // alpha.
    for (int i = 0; i < mNumVertices; ++i) setAlpha(i, alpha);
}

void VertexData::scaleAlpha(int vertexID, double factor, int numVertices) {
    // Besides saving time, this spares premultiplied colours a needless trip through whole channel
    // values.
    if (factor == 1.0) return;
    numVertices = clampCount(vertexID, numVertices);
    if (mPremultipliedAlpha) {
        // setAlpha applies its lower limit here, so a factor of 0 leaves alpha at 0.001; without
        // premultiplication the result is 0.
        for (int i = vertexID; i < vertexID + numVertices; ++i) setAlpha(i, getAlpha(i) * factor);
    } else {
        for (int i = vertexID; i < vertexID + numVertices; ++i) {
            mRawData[i * EPV + ALPHA] *= factor;
        }
    }
}

platform::geom::Rectangle VertexData::getBounds(const platform::geom::Matrix* transformationMatrix,
                                                int vertexID, int numVertices,
                                                platform::geom::Rectangle* resultRect) const {
    numVertices = clampCount(vertexID, numVertices);
    platform::geom::Rectangle rect;
    // Without vertices the reversed start values below would never be replaced. The result is
    // instead a rectangle of no size at the transformed origin, or a default one when there is no
    // matrix.
    if (numVertices == 0) {
        if (transformationMatrix) {
            const platform::geom::Point origin =
                MatrixUtil::transformCoords(*transformationMatrix, 0, 0);
            rect.setTo(origin.x, origin.y, 0, 0);
        }
    } else {
        constexpr double MAX = std::numeric_limits<double>::max();
        // Minimum and maximum start at opposite ends so that the first vertex sets both: positions
        // (1, 5) and (4, 2) end as x = 1, y = 2, width 3, height 3.
        double minX = MAX, maxX = -MAX, minY = MAX, maxY = -MAX;
        const double* v = mRawData.data() + vertexID * EPV;
        for (int i = 0; i < numVertices; ++i, v += EPV) {
            double x = v[0];
            double y = v[1];
            if (transformationMatrix) {
                const platform::geom::Point p =
                    MatrixUtil::transformCoords(*transformationMatrix, x, y);
                x = p.x;
                y = p.y;
            }
            if (minX > x) minX = x;
            if (maxX < x) maxX = x;
            if (minY > y) minY = y;
            if (maxY < y) maxY = y;
        }
        rect.setTo(minX, minY, maxX - minX, maxY - minY);
    }
    if (resultRect) *resultRect = rect;
    return rect;
}

std::string VertexData::toString() const {
    std::string result = "[VertexData \n";
    platform::geom::Point position, texCoords;
    char line[256];
    for (int i = 0; i < mNumVertices; ++i) {
        getPosition(i, position);
        getTexCoords(i, texCoords);
        // The size limit matters because %.1f prints a huge coordinate with hundreds of digits; a
        // line that is too long is cut off but still terminated.
        std::snprintf(line, sizeof line,
                      "  [Vertex %d: x=%.1f, y=%.1f, rgb=%x, a=%.2f, u=%.4f, v=%.4f]%s\n", i,
                      position.x, position.y, getColor(i), getAlpha(i), texCoords.x, texCoords.y,
                      i == mNumVertices - 1 ? "" : ",");
        result += line;
    }
    return result + "]";
}

bool VertexData::tinted() const {
    for (size_t i = COLOR; i < mRawData.size(); i += EPV) {
        for (int j = 0; j < 4; ++j) {
            // Exact comparison: only opaque white passes, and it is stored as four ones in either
            // alpha mode. Alpha 0.999 already counts as tinted, while an empty object does not.
            if (mRawData[i + j] != 1.0) return true;
        }
    }
    return false;
}

void VertexData::setPremultipliedAlpha(bool value, bool updateData) {
    if (value == mPremultipliedAlpha) return;
    // Without updateData only the flag changes, so the same stored numbers are read differently
    // from then on.
    if (updateData) {
        for (size_t i = 0; i < mRawData.size(); i += EPV) {
            const double alpha = mRawData[i + ALPHA];
            // The divisor follows the old mode and the multiplier the new one, which is why the
            // flag is changed only after the loop. Red 0.8 at alpha 0.5 becomes 0.4 when
            // premultiplied, and 0.4 / 0.5 = 0.8 on the way back.
            const double divisor = mPremultipliedAlpha ? alpha : 1.0;
            const double multiplier = value ? alpha : 1.0;
            // A premultiplied vertex with alpha 0 can't be divided back, so its channels stay as
            // stored.
            if (divisor != 0.0) {
                for (int j = 0; j < 3; ++j) {
                    mRawData[i + COLOR + j] = mRawData[i + COLOR + j] / divisor * multiplier;
                }
            }
        }
    }
    mPremultipliedAlpha = value;
}

}  // namespace engine::utils
