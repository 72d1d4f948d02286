// Writes the program icon as the PNG files a Linux desktop looks up by name:
// <folder>/<size>x<size>/apps/vistamark.png for every size the program draws it at.
// Usage: vistamark_icons FOLDER (usually .../share/icons/hicolor).
#include "ui/program_icons.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : vm::kProgramIconSizes) {
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString file = folder + QStringLiteral("/vistamark.png");
        if (!QDir().mkpath(folder) || !vm::programIconImage(size).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
