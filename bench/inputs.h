#pragma once

#include "picture/jpeg_metadata.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vm::bench {

// Copies of one photo-like JPEG, all of the same size and file time.
struct PictureSet {
    QSize size;
    QStringList paths;
    qint64 fileBytes = 0;
};

// Writes `copies` identical photo-like JPEGs (smooth colour gradients with texture and sensor
// noise, so that they compress like camera pictures) of the given size into folder, each with
// the photo time of the scene as its modification time, and markers written after the
// start-of-image marker.
PictureSet makePictureSet(const QString& folder, QSize size, int copies, const QList<JpegMarker>& markers = {});

// The pictures of set written again without loss into folder, with a restart marker after every
// row of MCUs as some cameras write them, by libjpeg's jpegtran; their file time as in set.
PictureSet withRestartMarkers(const PictureSet& set, const QString& folder);

}  // namespace vm::bench
