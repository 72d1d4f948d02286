/*
 * Gathers the session's choices into one recipe and derives from it the stamp's line, font and
 * corner. The recipe is filled once from the session, while the layout is worked out for a given
 * picture size, on which font and corner can depend.
 */
#include "stamp/stamp_recipe.h"

#include "core/integer_syntax.h"
#include "stamp/stamp_text.h"

#include <QFontMetrics>

namespace vm {

DateFormat dateFormatOf(const QString& code) {
    return code == kDateAndTime ? DateFormat::DateAndTime : DateFormat::DateOnly;
}

std::optional<int> jpegQualityFromLevel(const QString& level) {
    const std::optional<int> q = parseInteger(level);
    if (!q) return std::nullopt;
    // 336 gives 80, 300 gives 44 and -1 gives 255, so the result lies in 0 to 255 and can exceed
    // 100.
    return *q & 0xFF;
}

StampRecipe recipeFromSession(const SessionState& session, const RegionalFormat& regional, const StampFont& font,
                              StampPlace place) {
    StampRecipe recipe;
    recipe.dateFormat = dateFormatOf(session.date);
    recipe.inscription = session.text;
    recipe.regional = regional;
    recipe.font = font;
    recipe.look = lookOf(session);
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

StampLayout layOutStamp(const StampRecipe& recipe, const QString& text, QSize picture) {
    StampLayout layout{fontForPicture(recipe.font, recipe.look, picture), {}};
    // Measured with the font already sized for this picture, as the cell's width and height help
    // decide the corner.
    const QFontMetrics metrics(layout.font.font);
    StampPlace place = recipe.place;
    // Only the local copy loses its fractions; on() then falls back to leftRatio, or to left and
    // top.
    if (!recipe.look.followsPicture()) place.roomFractions.reset();
    layout.place = place.on(picture, {metrics.horizontalAdvance(text), metrics.height()},
                            backingReach(layout.font.font, recipe.look.backing));
    return layout;
}

QString stampLine(const StampRecipe& recipe, const std::optional<QDateTime>& time) {
    return composeStampText(recipe.dateFormat, recipe.inscription, time, recipe.regional);
}

}  // namespace vm
