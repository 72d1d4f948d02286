#pragma once

#include "list/workspace.h"
#include "picture/picture_loader.h"
#include "stamp/regional_format.h"
#include "tests/support/file_fixture.h"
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

namespace vm::test {

// The file time every test picture gets: an odd hour digit count and even seconds, so the
// date-only cut and the even-second rounding both leave it as written.
inline QDateTime pictureTime() {
    return QDateTime(QDate(2021, 3, 4), QTime(9, 5, 8));
}

// JPEG pictures come back a few steps off the colour they were written in.
inline bool nearColour(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) <= 8 && std::abs(actual.green() - expected.green()) <= 8 &&
           std::abs(actual.blue() - expected.blue()) <= 8;
}

inline QSet<QString> folderNames(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return {names.begin(), names.end()};
}

// A workspace as the main window holds it, with scripted dialogs, a fixed regional format
// and a fresh folder for pictures.
class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() {
        ws_.regionalFormat = RegionalFormat{};  // dd.MM.yyyy, 24-hour, "9:05:08"
        ws_.dialogs = &dialogs_;
    }

    QString pathOf(const QString& name) const { return dir_.filePath(name); }
    QString root() const { return dir_.path(); }

    // Writes a real picture under the temporary folder and gives it the test's file time.
    QString picture(const QString& name, int width, int height, QColor colour = Qt::gray) {
        QString path = pathOf(name);
        writePicture(path, width, height, colour);
        setFileTime(path, pictureTime());
        return path;
    }

    QString makeFolder(const QString& name) {
        EXPECT_TRUE(QDir(root()).mkpath(name));
        return pathOf(name);
    }

    // The list as the user left it: these entries, entry `current` carrying the focus mark,
    // and the `selected` entries selected.
    void setList(const QStringList& entries, int current, std::initializer_list<int> selected = {}) {
        ws_.list.setEntries(entries);
        ws_.list.setCurrent(current);
        for (int index : selected) ws_.list.select(index);
    }

    static QSize pictureSize(const QString& path) { return loadPicture(path).size(); }

    ScriptedDialogs dialogs_;
    Workspace ws_;

private:
    QTemporaryDir dir_;
};

}  // namespace vm::test
