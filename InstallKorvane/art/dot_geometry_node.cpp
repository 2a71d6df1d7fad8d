#include "dot_geometry_node.h"

#include "dot_quads.h"

#include <QSGMaterial>
#include <QSGMaterialShader>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {
const QSGGeometry::AttributeSet& dotAttributes() {
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, sizeof(DotVertex), attributes};
    return set;
}

class DotMaterial final : public QSGMaterial {
public:
    explicit DotMaterial(const QColor& colour)
        : m_colour(colour) {
        // Never merged with other nodes: the shader has no batching variant.
        setFlag(Blending | NoBatching);
    }

    QSGMaterialType* type() const override {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial* other) const override {
        const QRgb mine = m_colour.rgba();
        const QRgb theirs = static_cast<const DotMaterial*>(other)->m_colour.rgba();
        return mine == theirs ? 0 : (mine < theirs ? -1 : 1);
    }

    const QColor& colour() const { return m_colour; }

private:
    QColor m_colour;
};

class DotMaterialShader final : public QSGMaterialShader {
public:
    DotMaterialShader() {
        setShaderFileName(VertexStage,
                          QStringLiteral(":/InstallKorvane/art/shaders/dots.vert.qsb"));
        setShaderFileName(FragmentStage,
                          QStringLiteral(":/InstallKorvane/art/shaders/dots.frag.qsb"));
    }

    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial*) override {
        // The uniform block, laid out std140: mat4 qt_Matrix, vec4 colour,
        // float qt_Opacity, float pixelRatio.
        struct Uniforms {
            float matrix[16];
            float colour[4];
            float opacity;
            float pixelRatio;
        } uniforms;
        std::memcpy(uniforms.matrix, state.combinedMatrix().constData(), sizeof uniforms.matrix);
        const QColor& colour = static_cast<DotMaterial*>(newMaterial)->colour();
        uniforms.colour[0] = colour.redF();
        uniforms.colour[1] = colour.greenF();
        uniforms.colour[2] = colour.blueF();
        uniforms.colour[3] = 1;
        uniforms.opacity = state.opacity();
        uniforms.pixelRatio = state.devicePixelRatio();

        QByteArray* buffer = state.uniformData();
        Q_ASSERT(buffer->size() >= qsizetype(sizeof uniforms));
        // Byte for byte, as the shader reads them: a float whose bytes differ
        // (0 and -0) is sent again, at the cost of one upload.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (std::memcmp(buffer->constData(), &uniforms, sizeof uniforms) == 0)
            return false;
        std::memcpy(buffer->data(), &uniforms, sizeof uniforms);
        return true;
    }
};

QSGMaterialShader* DotMaterial::createShader(QSGRendererInterface::RenderMode) const {
    return new DotMaterialShader;
}
} // namespace

DotGeometryNode::DotGeometryNode(const QColor& colour) {
    setMaterial(new DotMaterial(colour));
    setFlag(OwnsMaterial);
    resize(0);
}

void DotGeometryNode::resize(std::size_t capacity) {
    const std::size_t vertices = capacity * verticesPerDot;
    const std::size_t indices = capacity * indicesPerDot;
    const bool shortIndices = vertices <= std::numeric_limits<std::uint16_t>::max() + 1u;
    auto* geometry = new QSGGeometry(dotAttributes(), int(vertices), int(indices),
                                     shortIndices ? QSGGeometry::UnsignedShortType
                                                  : QSGGeometry::UnsignedIntType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    geometry->setVertexDataPattern(QSGGeometry::StreamPattern);
    geometry->setIndexDataPattern(QSGGeometry::StaticPattern);
    if (shortIndices)
        fillQuadIndices(std::span(geometry->indexDataAsUShort(), indices));
    else
        fillQuadIndices(std::span(geometry->indexDataAsUInt(), indices));
    // Every quad starts empty: all four corners on one point cover no pixel.
    // (A canvas with no grid point has no vertex data at all.)
    if (vertices > 0)
        std::memset(geometry->vertexData(), 0, vertices * sizeof(DotVertex));
    setGeometry(geometry);
    setFlag(OwnsGeometry);
    m_capacity = capacity;
    m_quadsInUse = 0;
}

void DotGeometryNode::setDots(std::span<const Dot> dots, std::size_t capacity) {
    if (capacity != m_capacity)
        resize(capacity);
    dots = dots.first(std::min(dots.size(), m_capacity));

    auto* vertices = static_cast<DotVertex*>(geometry()->vertexData());
    fillDotQuads(dots, std::span(vertices, m_capacity * verticesPerDot));
    if (m_quadsInUse > dots.size()) {
        std::memset(vertices + dots.size() * verticesPerDot, 0,
                    (m_quadsInUse - dots.size()) * verticesPerDot * sizeof(DotVertex));
    }
    m_quadsInUse = dots.size();
    markDirty(DirtyGeometry);
}
