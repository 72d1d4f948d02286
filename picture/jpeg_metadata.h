#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vm {

// What a JPEG file says about its picture besides the pixels, as the markers hold it: each a
// marker's payload, without the marker and its length.
struct JpegMetadata {
    QByteArray exif;        // the first APP1 that starts "Exif\0\0"
    QByteArray xmp;         // the first APP1 that starts with the XMP namespace
    QList<QByteArray> icc;  // every APP2 that starts "ICC_PROFILE\0", in file order

    bool isEmpty() const { return exif.isEmpty() && xmp.isEmpty() && icc.isEmpty(); }
};

// The codes of the application markers that carry metadata: APP1 holds EXIF and XMP, APP2 the
// ICC profile.
inline constexpr int kApp1Marker = 0xE1;
inline constexpr int kApp2Marker = 0xE2;

// A JPEG marker to be written into an output: its code (kApp1Marker...) and payload.
struct JpegMarker {
    int code;
    QByteArray payload;
};

// Walks the markers from the start of the file to the first scan. The walk stops quietly at
// anything that is not a marker where one should stand, keeping what it found before it.
// complete, when given, is set to false when the bytes end inside the header, so that more of
// the file can be read.
JpegMetadata jpegMetadata(QByteArrayView bytes, bool* complete = nullptr);

// The metadata of the JPEG file at path, reading no more of it than its header; nothing for
// a file that cannot be read or is not a JPEG.
JpegMetadata jpegMetadataOf(const QString& path);

}  // namespace vm
