#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Every twip figure crosses into pixels here: 15 twips to a logical pixel.
namespace twips {

constexpr int PerPixel = 15;

constexpr int toPixels(int twip)
{
    // Round to nearest, symmetric around zero.
    return twip >= 0 ? (twip + PerPixel / 2) / PerPixel : -((-twip + PerPixel / 2) / PerPixel);
}
constexpr int fromPixels(int pixels) { return pixels * PerPixel; }

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
inline QSize size(int width, int height) { return QSize(toPixels(width), toPixels(height)); }
inline QPoint point(int x, int y) { return QPoint(toPixels(x), toPixels(y)); }

} // namespace twips
