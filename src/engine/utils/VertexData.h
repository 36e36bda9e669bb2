#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace engine::utils {

// The vertex store of quads, images, batches and filters: eight 64-bit floats a vertex
// (x, y, r, g, b, a, u, v). The GPU consumers bind the three attributes at these offsets.
// With premultiplied alpha r, g and b are stored multiplied by a; a itself never is.
//
// A plain value owned by its holder. The number of elements changes only through
// setNumVertices and append; rawData() hands out the elements without the means to resize
// them. A vertex index out of range throws RangeError before anything is written.
class VertexData {
public:
    static constexpr int ELEMENTS_PER_VERTEX = 8;
    static constexpr int POSITION_OFFSET = 0;
    static constexpr int COLOR_OFFSET = 2;
    static constexpr int TEXCOORD_OFFSET = 6;

    // numVertices opaque black vertices at the origin.
    explicit VertexData(int numVertices = 0, bool premultipliedAlpha = false);

    // A numVertices of -1 (or one reaching past the end) means "up to the last vertex".
    VertexData clone(int vertexID = 0, int numVertices = -1) const;
    void copyTo(VertexData& targetData, int targetVertexID = 0, int vertexID = 0,
                int numVertices = -1) const;
    // Positions go through the matrix (null: unchanged), everything else is copied. The target
    // is never resized; its premultiplied flag is neither compared nor changed.
    void copyTransformedTo(VertexData& targetData, int targetVertexID = 0,
                           const platform::geom::Matrix* matrix = nullptr, int vertexID = 0,
                           int numVertices = -1) const;
    // The same for vertices held elsewhere in this layout (whole vertices, eight values each).
    static void copyTransformed(std::span<const double> source, VertexData& targetData,
                                int targetVertexID = 0,
                                const platform::geom::Matrix* matrix = nullptr);
    // Where copyTransformed puts a position: every path that copies vertices through a matrix
    // uses these, so that all of them give the same bits.
    static double transformedX(const platform::geom::Matrix& m, double x, double y) {
        return m.a * x + m.c * y + m.tx;
    }
    static double transformedY(const platform::geom::Matrix& m, double x, double y) {
        return m.d * y + m.b * x + m.ty;
    }
    // Appends the other store's elements as they are: the caller brings both into one form.
    void append(const VertexData& data);

    void setPosition(int vertexID, double x, double y);
    void getPosition(int vertexID, platform::geom::Point& position) const;
    // Alpha is clamped to 0.001 ... 1, so it never reaches 0 here.
    void setColorAndAlpha(int vertexID, uint32_t color, double alpha);
    void setColor(int vertexID, uint32_t color);
    uint32_t getColor(int vertexID) const;
    void setAlpha(int vertexID, double alpha);
    double getAlpha(int vertexID) const;
    void setTexCoords(int vertexID, double u, double v);
    void getTexCoords(int vertexID, platform::geom::Point& texCoords) const;
    void translateVertex(int vertexID, double deltaX, double deltaY);
    void transformVertex(int vertexID, const platform::geom::Matrix& matrix, int numVertices = 1);
    void setUniformColor(uint32_t color);
    void setUniformAlpha(double alpha);
    void scaleAlpha(int vertexID, double factor, int numVertices = 1);
    platform::geom::Rectangle getBounds(
        const platform::geom::Matrix* transformationMatrix = nullptr, int vertexID = 0,
        int numVertices = -1, platform::geom::Rectangle* resultRect = nullptr) const;
    std::string toString() const;

    // True as soon as any colour or alpha element differs from exactly 1.
    bool tinted() const;
    // With updateData the stored colours are converted to the new form.
    void setPremultipliedAlpha(bool value, bool updateData = true);
    bool premultipliedAlpha() const { return mPremultipliedAlpha; }
    int numVertices() const { return mNumVertices; }
    // Added vertices are opaque black at the origin; shrinking keeps the remaining ones.
    void setNumVertices(int value);
    std::span<double> rawData() { return mRawData; }
    std::span<const double> rawData() const { return mRawData; }
    // Exchanges the values with those of data of as many vertices (false, changing nothing,
    // otherwise); the alpha forms stay.
    bool swapValues(VertexData& data) {
        if (data.mNumVertices != mNumVertices) return false;
        mRawData.swap(data.mRawData);
        return true;
    }

private:
    // The run operations' count: -1, or one reaching past the end, means up to the last vertex.
    int clampCount(int vertexID, int numVertices) const {
        if (vertexID < 0 || vertexID > mNumVertices) outOfRange(vertexID);
        if (numVertices < 0 || vertexID + numVertices > mNumVertices) {
            numVertices = mNumVertices - vertexID;
        }
        return numVertices;
    }
    // Throws RangeError unless vertices vertexID ... vertexID + count - 1 exist.
    void checkRange(int vertexID, int count = 1) const { checkRange(*this, vertexID, count); }
    static void checkRange(const VertexData& data, int vertexID, int count) {
        if (vertexID < 0 || count < 0 || vertexID + count > data.mNumVertices) {
            outOfRange(vertexID + count - 1);
        }
    }
    [[noreturn, gnu::cold]] static void outOfRange(int vertexID);

    std::vector<double> mRawData;
    bool mPremultipliedAlpha;
    int mNumVertices = 0;
};

}  // namespace engine::utils
