#pragma once

#include "stamp/stamp_font.h"
#include "stamp/stamp_look.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

namespace vm {

// The stamp over the preview: one line of text in the stamp font, transparent, sized to its
// text, with its top-left corner at labelLeft, labelTop on the picture, in the picture's pixels,
// wherever the preview is scrolled. It is drawn for the picture it stands on, at the size and
// with the backing its look gives. The window draws it; the outputs burn in the same.
class StampLabel : public QObject {
    Q_OBJECT
public:
    const QString& text() const { return text_; }
    void setText(const QString& text);

    // The font as the person chose it.
    const StampFont& font() const { return font_; }
    void setFont(const StampFont& font);

    const StampLook& look() const { return look_; }
    void setLook(const StampLook& look);

    // The size of the picture the stamp stands on.
    void setPictureSize(QSize size);

    // The font the stamp is drawn in: font() on the picture it stands on (fontForPicture).
    const StampFont& drawnFont() const { return drawnFont_; }
    // How far the backing reaches beyond the text cell.
    QMargins backingReach() const { return reach_; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    int labelLeft() const { return left_; }
    int labelTop() const { return top_; }
    void setLabelLeft(int left);
    void setLabelTop(int top);
    void setLabelPlace(QPoint place);

    // Whether the text holds the file time because the capture date it was to hold is missing.
    bool captureDateMissing() const { return captureDateMissing_; }
    void setCaptureDateMissing(bool missing);

    // The text cell: the text drawn on one line in the drawn font, trailing blanks included.
    QSize size() const;
    int width() const { return size().width(); }

signals:
    void changed();

private:
    void fitToPicture();

    QString text_;
    StampFont font_ = StampFont::standard();
    StampLook look_;
    QSize pictureSize_;
    StampFont drawnFont_ = font_;
    QMargins reach_;
    bool visible_ = true;
    bool captureDateMissing_ = false;
    int left_ = 35;
    int top_ = 40;
};

}  // namespace vm
