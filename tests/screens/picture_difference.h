#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// How a picture differs from earlier pictures of the same thing, each pixel
// against the nearest of them. Two runs of one build already differ by a few
// levels here and there, mostly on letters' edges; a real change (a glyph
// moved by a pixel, a colour changed, a shape grown) moves a patch of pixels
// by far more. So a change is a patch of at least
// `changedPatch` touching pixels (sideways or corner to corner) each of whose
// channels moved by `changedLevels` or more; anything less is noise.
struct PictureDifference {
    static constexpr int changedLevels = 16;
    static constexpr int changedPatch = 4;

    bool sameSize = true;
    int largest = 0;    // the largest move of any channel of any pixel, of 255
    long differing = 0; // pixels that moved at all
    long changed = 0;   // pixels in patches of change
    QRect where;        // the box around every patch of change

    [[nodiscard]] bool isChange() const { return !sameSize || changed > 0; }
};

// `now` against `earlier`, none of them empty; a picture of another size
// than `now` among them is a change.
[[nodiscard]] PictureDifference pictureDifference(const QImage& now, const QList<QImage>& earlier);

// One line for a person: "ok" or "FAIL", the picture's name, how much it
// moved, and where it changed.
[[nodiscard]] QString describe(const QString& name, const PictureDifference& difference);
