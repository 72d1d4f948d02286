#pragma once

#include "bench/inputs.h"
#include "bench/processes.h"
#include "core/session_state.h"

#include <QString>

namespace vm::bench {

// Each measurement runs in a process of its own (ImageMagick in its own program), so that the
// peak memory reported is that of the one thing measured. The single-picture measurements
// take the set's first picture; the output goes to outFolder.

// A process of the program that has started and drawn its stamp once, doing nothing more:
// what every measurement's peak memory includes before any picture is touched.
ProcessCost measureIdle();

// The program with its main window up and nothing listed: what a batch run's peak memory holds
// besides the pictures.
ProcessCost measureIdleWindow();

// What the program does for "Cохранить как...": the picture is shown in the window first, as a
// person sees it before saving it (untimed); then the file is read again for its metadata, its
// pixels are taken from the preview, stamped, encoded and written.
ProcessCost measureProgramPath(const PictureSet& set, const QString& outFolder);

// The least any program must do: read the file, decode, encode at the same quality, write.
ProcessCost measureFloor(const PictureSet& set, const QString& outFolder);

// The least a program that decodes on one thread and encodes on another must do: the floor's
// decode feeding its encoder each band of rows as it comes.
ProcessCost measureTwoThreadFloor(const PictureSet& set, const QString& outFolder);

// ImageMagick's convert drawing the same text at the same place and quality; wall time of the
// whole program.
ProcessCost measureImageMagick(const QString& convert, const PictureSet& set, const QString& outFolder);

// What a batch run is asked to do besides stamping each picture at the scene's place.
enum class BatchOptions {
    None,
    // Every extra option on: the capture date, upright pictures turned by kCameraOrientation,
    // kept metadata and file time, the stamp's digits kStampHeightPercent of each picture,
    // outlined, in its bottom-right corner.
    Every,
    // The source's blocks kept but for those under the stamp, which stands at the scene's place
    // near the top.
    KeptBlocksAtTop,
    // The same with the stamp's digits kStampHeightPercent of each picture, in its bottom-right
    // corner, below every other row.
    KeptBlocksAtBottomRight,
    // The options of the stamp's look alone: its digits kStampHeightPercent of each picture, in
    // its bottom-right corner, on the backing asked for.
    StampLook,
};

// Where a run's first picture comes from: the window, which decoded it when the folder was
// added, as in a person's run; or its own decode, as every later picture's.
enum class FirstPicture { FromWindow, Decoded };

// The program's batch run in its main window over the set's folder, added to the list as a
// person adds it, with options, and backing where they are StampLook; the seconds of StartBatch
// per picture.
ProcessCost measureBatch(const PictureSet& set, const QString& outFolder, BatchOptions options = BatchOptions::None,
                         StampBacking backing = StampBacking::None, FirstPicture first = FirstPicture::FromWindow);

}  // namespace vm::bench
