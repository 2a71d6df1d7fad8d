#include "picture_difference.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

} // namespace

PictureDifference pictureDifference(const QImage& now, const QList<QImage>& earlier) {
    PictureDifference difference;
    if (earlier.empty() || std::any_of(earlier.begin(), earlier.end(), [&now](const QImage& image) {
            return image.size() != now.size();
        })) {
        difference.sameSize = false;
        return difference;
    }
    const QImage current = now.convertToFormat(QImage::Format_ARGB32);
    QList<QImage> before;
    for (const QImage& image : earlier)
        before << image.convertToFormat(QImage::Format_ARGB32);

    const int width = current.width();
    const int height = current.height();
    std::vector<bool> moved(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(current.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            int nearest = 255;
            for (const QImage& image : before) {
                const auto* other = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                nearest = std::min(nearest, channelDifference(line[x], other[x]));
            }
            difference.largest = std::max(difference.largest, nearest);
            difference.differing += nearest > 0 ? 1 : 0;
            moved[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                nearest >= PictureDifference::changedLevels;
        }
    }

    // Each patch of touching moved pixels, found by a flood from its first
    // pixel; a patch large enough is a change.
    std::vector<bool> seen(moved.size());
    std::vector<QPoint> patch;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t first = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (!moved[first] || seen[first])
                continue;
            seen[first] = true;
            patch.assign(1, QPoint(x, y));
            for (std::size_t next = 0; next < patch.size(); ++next) {
                const QPoint at = patch[next];
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = at.x() + dx;
                        const int ny = at.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const std::size_t index =
                            std::size_t(ny) * std::size_t(width) + std::size_t(nx);
                        if (moved[index] && !seen[index]) {
                            seen[index] = true;
                            patch.emplace_back(nx, ny);
                        }
                    }
                }
            }
            if (patch.size() < std::size_t(PictureDifference::changedPatch))
                continue;
            difference.changed += long(patch.size());
            for (const QPoint& point : patch)
                difference.where |= QRect(point, QSize(1, 1));
        }
    }
    return difference;
}

QString describe(const QString& name, const PictureDifference& difference) {
    if (!difference.sameSize)
        return QStringLiteral("FAIL %1: no earlier picture of its size").arg(name);
    QString line =
        QStringLiteral("%1 %2: %3 pixels differ, by at most %4; %5 changed")
            .arg(difference.isChange() ? QStringLiteral("FAIL") : QStringLiteral("ok  "), name)
            .arg(difference.differing)
            .arg(difference.largest)
            .arg(difference.changed);
    if (difference.isChange())
        line += QStringLiteral(", from (%1, %2) to (%3, %4)")
                    .arg(difference.where.left())
                    .arg(difference.where.top())
                    .arg(difference.where.right())
                    .arg(difference.where.bottom());
    return line;
}
