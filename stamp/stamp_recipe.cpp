#include "stamp/stamp_recipe.h"

#include "core/integer_syntax.h"
#include "stamp/stamp_text.h"

#include <cmath>
#include <limits>

namespace vm {

namespace {

int roundHalfToEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace

DateFormat dateFormatOf(const QString& code) {
    return code == kDateAndTime ? DateFormat::DateAndTime : DateFormat::DateOnly;
}

QPoint StampPlace::on(int pictureWidth, int stampWidth) const {
    if (!leftRatio) return {left, top};
    int x = roundHalfToEven(static_cast<double>(pictureWidth) * *leftRatio);
    if (static_cast<long long>(x) + stampWidth > pictureWidth) x = pictureWidth - stampWidth;
    return {x, top};
}

std::optional<int> jpegQualityFromLevel(const QString& level) {
    const std::optional<int> q = parseInteger(level);
    if (!q) return std::nullopt;
    return *q & 0xFF;
}

StampRecipe recipeFromSession(const SessionState& session, const RegionalFormat& regional, const StampFont& font,
                              StampPlace place) {
    StampRecipe recipe;
    recipe.dateFormat = dateFormatOf(session.date);
    recipe.inscription = session.text;
    recipe.regional = regional;
    recipe.font = font;
    recipe.place = place;
    recipe.quality = jpegQualityFromLevel(session.level);
    recipe.level = session.level;
    recipe.dateSource = session.dateSource;
    recipe.upright = session.upright;
    recipe.keepMetadata = session.keepMetadata;
    recipe.keepFileTime = session.keepFileTime;
    recipe.lossless = session.lossless;
    return recipe;
}

QString stampLine(const StampRecipe& recipe, const std::optional<QDateTime>& time) {
    return composeStampText(recipe.dateFormat, recipe.inscription, time, recipe.regional);
}

}  // namespace vm
