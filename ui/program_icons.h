#pragma once

#include <QIcon>
#include <QImage>
#include <array>

namespace vm {

// The sizes at which the program icon is drawn, from the smallest a desktop shows to the largest.
inline constexpr std::array<int, 7> kProgramIconSizes{16, 24, 32, 48, 64, 128, 256};

// The program icon, two overlapping framed photographs with a flower, at one size. 16, 24 and 32
// have drawings of their own fitted to the pixel grid; larger sizes come from the large drawing.
QImage programIconImage(int size);

// The program icon at every size of kProgramIconSizes, for the window and the task bar.
QIcon programIcon();

}  // namespace vm
