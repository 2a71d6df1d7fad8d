#version 440

// One quad a dot; the fragment shader turns it into an antialiased circle.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 offsetFromCentre; // points
layout(location = 2) in vec2 dotRadiusOpacity; // points, 0 to 1

layout(location = 0) out vec2 offset;
layout(location = 1) out float radius;
layout(location = 2) out float strength;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 colour;
    float qt_Opacity;
    float pixelRatio;
};

void main()
{
    offset = offsetFromCentre;
    radius = dotRadiusOpacity.x;
    // The edge ramps over one device pixel, which spreads a dot's ink over a
    // little more than its area: scale it back so that a dot smaller than a
    // pixel is as faint as its true area, not a full pixel.
    float r = radius * pixelRatio;
    float spread = r < 0.5 ? (r + 0.5) * (r + 0.5) * (r + 0.5) / 3.0 : r * r + 1.0 / 12.0;
    strength = dotRadiusOpacity.y * (r * r / spread);
    gl_Position = qt_Matrix * qt_Vertex;
}
