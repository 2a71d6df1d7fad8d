// Tells whether a picture has changed from earlier pictures of the same thing,
// by the noise model of picture_difference.h; prints one line and exits 0
// when it has not, 1 when it has, 2 when a picture cannot be read.
//
//   same_picture <picture> <earlier picture>...
#include "picture_difference.h"

#include <QFileInfo>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: same_picture <picture> <earlier picture>...\n");
        return 2;
    }
    QList<QImage> images;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        images.emplace_back(path);
        if (images.back().isNull()) {
            std::fprintf(stderr, "same_picture: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    const QImage now = images.front();
    images.removeFirst();
    const PictureDifference difference = pictureDifference(now, images);
    std::printf("%s\n", qPrintable(describe(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName(),
                                            difference)));
    return difference.isChange() ? 1 : 0;
}
