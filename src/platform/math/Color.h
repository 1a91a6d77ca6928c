/*
 * Holds colours as floats for arithmetic and as four bytes for storage, and converts between the
 * two. Sums and products work on alpha too and are not clamped, so a channel may leave 0..1 until
 * ToColor32 brings it back.
 */
#pragma once
#include <cstdint>

namespace furrow {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(const Color& a, const Color& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color32 ToColor32() const {
        // Clamps first, since a value outside 0..255 would not fit the byte, then adds 0.5 so that
        // the cast, which cuts off the fraction, rounds to nearest: 0.5 becomes 127.5, then 128,
        // and 1 becomes 255.5, then 255.
        auto c = [](float v) { v = v < 0 ? 0 : (v > 1 ? 1 : v); return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        return {c(r), c(g), c(b), c(a)};
    }
    static constexpr Color FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
};

} // namespace furrow
