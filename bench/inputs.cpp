#include "bench/inputs.h"

#include "bench/processes.h"
#include "bench/scene.h"
#include "core/atomic_file.h"
#include "picture/jpeg_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace vm::bench {

namespace {

// A few waves across the picture; their products give soft, uneven colour areas.
std::vector<float> wave(int length, double periods, double phase) {
    std::vector<float> wave(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        wave[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(2 * std::numbers::pi * periods * i / length + phase));
    return wave;
}

unsigned char clamp(float value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}

QImage photoLikePicture(QSize size) {
    const int w = size.width(), h = size.height();
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) throw std::runtime_error("cannot allocate the input picture");
    const auto broadX = wave(w, 1.3, 0.0), broadY = wave(h, 1.1, 1.0);
    const auto midX = wave(w, 4.7, 2.0), midY = wave(h, 3.9, 0.5);
    // Texture in the size range of foliage or fabric.
    const auto fineX = wave(w, w / 37.0, 0.0), fineY = wave(h, h / 53.0, 0.3);
    unsigned noise = 2463534242u;
    for (int y = 0; y < h; ++y) {
        auto* p = picture.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const float grain = static_cast<float>(noise & 31) - 15.5f;
            const float broad = broadX[x] * broadY[y], mid = midX[x] * midY[y];
            const float fine = 14 * fineX[x] * fineY[y];
            p[2] = clamp(130 + 70 * broad + 30 * midX[x] + fine + grain);
            p[1] = clamp(115 + 45 * midY[y] + 40 * mid + fine + grain);
            p[0] = clamp(100 + 60 * broadY[y] + 25 * mid + 0.5f * fine + grain);
            p[3] = 0xFF;
        }
    }
    return picture;
}

void setFileTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(time, QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot set the file time of " + path.toStdString());
}

// The EXIF form of a time, as a camera records when it took a picture.
QByteArray exifTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
}

// Copies first to every other path. The pictures were taken a second apart, from the photo's
// time on, as a camera takes a series: each stamp has a line of its own, whether it is stamped
// with the file's time or with the capture date its EXIF holds, if any. The files are read in a
// child, so that this process, which every measurement starts from, stays small.
void copyToEvery(const QString& first, const QStringList& paths) {
    runInChild([&] {
        QFile file(first);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + first.toStdString());
        const QByteArray original = file.readAll();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QDateTime taken = photoTime().addSecs(i);
            QByteArray bytes = original;
            bytes.replace(exifTime(photoTime()), exifTime(taken));
            writeFileAtomically(paths[i], bytes);
            setFileTime(paths[i], taken);
        }
        return Timing{};
    });
}

}  // namespace

PictureSet makePictureSet(const QString& folder, QSize size, int copies, const QList<JpegMarker>& markers) {
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
    PictureSet set{size, {}, 0};
    for (int i = 1; i <= copies; ++i) set.paths << QStringLiteral("%1/photo_%2.jpg").arg(folder).arg(i);

    // The large picture lives only in a child, so this process stays small for the others.
    const QString first = set.paths.front();
    runInChild([&] {
        const QImage picture = photoLikePicture(size);
        const CanvasRows rows{size.width(), size.height(), [&picture](int y) { return picture.constScanLine(y); }};
        writeFileAtomically(first, encodeJpeg(rows, kInputQuality, markers));
        return Timing{};
    });
    copyToEvery(first, set.paths);
    set.fileBytes = QFileInfo(first).size();
    return set;
}

PictureSet withRestartMarkers(const PictureSet& set, const QString& folder) {
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
    PictureSet restarted{set.size, {}, 0};
    for (const QString& path : set.paths) restarted.paths << folder + u'/' + QFileInfo(path).fileName();
    const QString first = restarted.paths.front();
    runProgram({"/usr/bin/jpegtran", "-copy", "all", "-restart", "1", "-outfile", first.toStdString(),
                set.paths.front().toStdString()});
    copyToEvery(first, restarted.paths);
    restarted.fileBytes = QFileInfo(first).size();
    return restarted;
}

}  // namespace vm::bench
