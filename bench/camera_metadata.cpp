#include "bench/camera_metadata.h"

#include "bench/scene.h"
#include "picture/jpeg_codec.h"
#include "tests/support/exif_builder.h"

#include <QImage>
#include <QtEndian>

namespace vm::bench {

namespace {

QByteArray thumbnail() {
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, y * 2, (x + y) / 2));
    const CanvasRows rows{picture.width(), picture.height(), [&picture](int y) { return picture.constScanLine(y); }};
    return encodeJpeg(rows, 85);
}

QByteArray exif() {
    const QByteArray taken = photoTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    test::ExifFields fields;
    fields.make = "Bench Camera";
    fields.dateTime = taken;
    fields.dateTimeOriginal = taken;
    fields.dateTimeDigitized = taken;
    fields.orientation = kCameraOrientation;
    fields.thumbnail = thumbnail();
    return test::exifPayload(fields);
}

// A packet as photo managers write it: the properties, then the padding they leave for
// editing in place.
QByteArray xmp() {
    QByteArray packet("http://ns.adobe.com/xap/1.0/", 29);
    packet +=
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:CreateDate=\"2007-03-05T09:05:08\" "
        "xmp:Rating=\"4\"/></rdf:RDF></x:xmpmeta>";
    packet += QByteArray(2048, ' ');
    packet += "<?xpacket end=\"w\"?>";
    return packet;
}

// The size of the common sRGB profile; its bytes do not matter to the program, which copies them.
QByteArray icc() {
    constexpr int kProfileBytes = 3144;
    QByteArray chunk("ICC_PROFILE\0", 12);
    chunk += char(1);  // this chunk's number
    chunk += char(1);  // of one
    QByteArray profile(kProfileBytes, '\0');
    qToBigEndian<quint32>(kProfileBytes, profile.data());
    profile.replace(36, 4, "acsp");
    for (int i = 128; i < kProfileBytes; ++i) profile[i] = static_cast<char>(i * 7);
    return chunk + profile;
}

}  // namespace

QList<JpegMarker> cameraMarkers() {
    return {{kApp1Marker, exif()}, {kApp1Marker, xmp()}, {kApp2Marker, icc()}};
}

}  // namespace vm::bench
