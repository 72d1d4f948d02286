#pragma once

#include "picture/jpeg_metadata.h"

#include <QList>

namespace vm::bench {

// The orientation the camera pictures carry: taken with the camera turned a quarter to the
// right, so that the upright picture is as tall as the stored one is wide.
inline constexpr int kCameraOrientation = 6;

// The markers a camera and a photo manager leave in a picture: an EXIF block with the scene's
// photo time as its capture date, kCameraOrientation and a 160x120 thumbnail; an XMP packet;
// and an ICC profile, each of a size such pictures usually hold.
QList<JpegMarker> cameraMarkers();

}  // namespace vm::bench
