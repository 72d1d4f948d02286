#pragma once

#include <QString>

namespace vm {

// The program's title: the main window's caption and every message box's.
inline const QString kProgramTitle = QStringLiteral("Vistamark");

// The files the program keeps beside itself, in the folder of its executable.
inline QString settingsFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/settings.ini");
}
inline QString listFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/list.txt");
}
inline QString helpFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/Help.chm");
}

}  // namespace vm
