#pragma once

namespace vm {

// How a picture stored with an EXIF orientation of 1 to 8 is made upright: 2 mirrors it left to
// right, 3 turns it half round, 4 mirrors it top to bottom; 5 to 8 first flip it the same way
// (5 not at all, 6 top to bottom, 7 half round, 8 left to right) and then swap its rows and
// columns, which makes 5 a swap across the main diagonal, 6 a quarter turn clockwise, 7 a swap
// across the other diagonal and 8 a quarter turn anticlockwise. Any other value leaves the
// picture as it is.
struct OrientationSteps {
    bool mirrorRows = false;   // each row reversed, left to right
    bool reverseRows = false;  // the rows in the opposite order, top to bottom
    bool swapAxes = false;     // rows become columns
};

constexpr OrientationSteps orientationSteps(int orientation) {
    switch (orientation) {
        case 2:
            return {true, false, false};
        case 3:
            return {true, true, false};
        case 4:
            return {false, true, false};
        case 5:
            return {false, false, true};
        case 6:
            return {false, true, true};
        case 7:
            return {true, true, true};
        case 8:
            return {true, false, true};
        default:
            return {};
    }
}

}  // namespace vm
