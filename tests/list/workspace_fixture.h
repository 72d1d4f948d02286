#pragma once

#include "list/workspace.h"
#include "picture/picture_loader.h"
#include "stamp/regional_format.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_pictures.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vm::testing {

// The file time every test picture gets: an odd hour digit count and even seconds, so the
// date-only cut and the even-second rounding both leave it as written.
inline QDateTime PictureTime() {
    return QDateTime(QDate(2021, 3, 4), QTime(9, 5, 8));
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// JPEG pictures come back a few steps off the colour they were written in.
inline bool NearColour(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) <= 8 && std::abs(actual.green() - expected.green()) <= 8 &&
           std::abs(actual.blue() - expected.blue()) <= 8;
}

inline QSet<QString> FolderNames(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return {names.begin(), names.end()};
}

// A workspace as the main window holds it, with scripted dialogs, a fixed regional format
// and a fresh folder for pictures.
class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() {
        SetCurrentRegionalFormat(RegionalFormat{});  // dd.MM.yyyy, 24-hour, "9:05:08"
        ws.dialogs = &dialogs;
    }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QString Root() const { return dir_.path(); }

    // Writes a real picture under the temporary folder and gives it the test's file time.
    QString Picture(const QString& name, int width, int height, QColor colour = Qt::gray) {
        const QString path = PathOf(name);
        WritePicture(path, width, height, colour);
        SetFileTime(path, PictureTime());
        return path;
    }

    QString MakeFolder(const QString& name) {
        EXPECT_TRUE(QDir(Root()).mkpath(name));
        return PathOf(name);
    }

    // The list as the user left it: these entries, entry `current` carrying the focus mark,
    // and the `selected` entries selected.
    void SetList(const QStringList& entries, int current, std::initializer_list<int> selected = {}) {
        ws.list.setEntries(entries);
        ws.list.setCurrent(current);
        for (int index : selected) ws.list.select(index);
    }

    static QSize PictureSize(const QString& path) { return LoadPicture(path).size(); }

    ScriptedDialogs dialogs;
    Workspace ws;

private:
    QTemporaryDir dir_;
};

}  // namespace vm::testing
