#pragma once

// Pictures, tools and comparisons shared by the codec and loader tests.

#include "core/error.h"
#include "picture/canvas_rows.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace vm::test {

// Smooth, photo-like colour: red rises to the right, green downwards, blue the other way, so
// a swapped or shifted channel shows at once while JPEG keeps the error small.
inline QImage gradientPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int r = 20 + 210 * x / std::max(1, width - 1);
            const int g = 30 + 190 * y / std::max(1, height - 1);
            const int b = 230 - 100 * (x + y) / std::max(1, width + height - 2);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return image;
}

inline CanvasRows rowsOf(const QImage& image) {
    return CanvasRows{image.width(), image.height(), [&image](int y) { return image.constScanLine(y); }};
}

// Runs one of the libjpeg-turbo or ImageMagick command-line programs with the given input on
// stdin and returns what it writes to stdout.
inline QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " cannot be started";
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    }
    return process.readAllStandardOutput();
}

inline QByteArray asPpm(const QImage& image) {
    QByteArray ppm = QStringLiteral("P6\n%1 %2\n255\n").arg(image.width()).arg(image.height()).toLatin1();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ppm.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
        }
    }
    return ppm;
}

inline QImage fromPnm(const QByteArray& bytes) {
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any colour channel over the whole picture; -1 when the sizes differ.
inline int maxChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// Format_RGB32 promises 0xFF in every pixel's fourth byte; painting on a picture that breaks the
// promise goes wrong.
inline bool allOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0xFF) return false;
        }
    }
    return true;
}

inline QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace vm::test
