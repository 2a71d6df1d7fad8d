#version 440

layout(location = 0) in vec2 offset;
layout(location = 1) in float radius;
layout(location = 2) in float strength;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 colour;
    float qt_Opacity;
    float pixelRatio;
};

void main()
{
    // The share of this pixel inside the circle, from its distance to the edge
    // in device pixels.
    float coverage = clamp((radius - length(offset)) * pixelRatio + 0.5, 0.0, 1.0);
    // Premultiplied, blended as stored: gamma-encoded sRGB.
    fragColor = colour * (strength * coverage * qt_Opacity);
}
