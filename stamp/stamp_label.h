#pragma once

#include "stamp/stamp_font.h"

#include <QObject>
#include <QSize>
#include <QString>

namespace vm {

// The stamp over the preview: one line of text in the stamp font, transparent, sized to its
// text, with its top-left corner at labelLeft, labelTop on the picture, in the picture's pixels,
// wherever the preview is scrolled. The window draws it; the outputs burn in the same.
class StampLabel : public QObject {
    Q_OBJECT
public:
    const QString& text() const { return text_; }
    void setText(const QString& text);

    const StampFont& font() const { return font_; }
    void setFont(const StampFont& font);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    int labelLeft() const { return left_; }
    int labelTop() const { return top_; }
    void setLabelLeft(int left);
    void setLabelTop(int top);

    // Whether the text holds the file time because the capture date it was to hold is missing.
    bool captureDateMissing() const { return captureDateMissing_; }
    void setCaptureDateMissing(bool missing);

    // The text drawn on one line in the label's font, trailing blanks included.
    QSize size() const;
    int width() const { return size().width(); }

signals:
    void changed();

private:
    QString text_;
    StampFont font_ = StampFont::standard();
    bool visible_ = true;
    bool captureDateMissing_ = false;
    int left_ = 35;
    int top_ = 40;
};

}  // namespace vm
