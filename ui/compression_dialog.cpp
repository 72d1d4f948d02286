/*
 * Edits the session's quality level through a scroll bar, with the position spelled out as a
 * percentage below it. The constructor builds the controls once; showModal loads the level from
 * the workspace before each run, and apply writes it back and closes. In between, the position
 * lives in the scroll bar alone, and the text follows it by signal. The dialog keeps a reference
 * to the workspace, which must outlive it.
 */
#include "ui/compression_dialog.h"

#include "core/integer_syntax.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace vm {

namespace {

// An etched line along the top edge of its area.
class TopLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws a dark row with a light one directly below, which reads as a groove. The end points
    // are inclusive, hence width() - 1; the rest of the widget's height stays unpainted.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width() - 1, 1);
    }
};

// Keys move the thumb as on any scroll bar: Left, Up and Page Up toward 0, Right, Down and
// Page Down toward 100, Home and End to the ends.
class QualityScrollBar : public QScrollBar {
public:
    QualityScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

protected:
    // The handled keys go through triggerAction, which applies the bar's own steps and range, so
    // Right at 100 stays at 100. Other keys keep the base class's behaviour.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                return triggerAction(SliderSingleStepSub);
            case Qt::Key_Right:
            case Qt::Key_Down:
                return triggerAction(SliderSingleStepAdd);
            case Qt::Key_PageUp:
                return triggerAction(SliderPageStepSub);
            case Qt::Key_PageDown:
                return triggerAction(SliderPageStepAdd);
            case Qt::Key_Home:
                return triggerAction(SliderToMinimum);
            case Qt::Key_End:
                return triggerAction(SliderToMaximum);
            default:
                QScrollBar::keyPressEvent(event);
        }
    }
};

QString percentText(int position) {
    return QString::number(position) + QStringLiteral(" %");
}

}  // namespace

CompressionDialog::CompressionDialog(Workspace& ws, QWidget* parent)
    : FixedDialog(parent, Kind::ToolWindow, QStringLiteral("Сжатие..."), {344, 124}, 0), ws_(ws) {
    const QFont tahoma = designFont(QStringLiteral("Tahoma"), 8);

    auto* heading = new QLabel(QStringLiteral("Здесь вы сможете задать уровень сжатия"), clientArea());
    heading->setFont(designFont(QStringLiteral("Tahoma"), 10));
    placeLabel(heading, 48, 8, 252, 16);

    scrollBar_ = place(new QualityScrollBar(clientArea()), 8, 32, 329, 17);
    scrollBar_->setRange(0, 100);
    scrollBar_->setSingleStep(1);
    // With a page as small as a single step, Page Up and Page Down move by one percent, just as
    // the arrows do.
    scrollBar_->setPageStep(1);
    scrollBar_->setFocusPolicy(Qt::StrongFocus);
    // Its menu of scrolling commands would be the toolkit's, not in the program's language.
    scrollBar_->setContextMenuPolicy(Qt::NoContextMenu);
    scrollBar_->setValue(80);

    auto* strong = new QLabel(QStringLiteral("Хорошее сжатие"), clientArea());
    strong->setFont(tahoma);
    strong->setEnabled(false);
    placeLabel(strong, 8, 56, 84, 13);

    // Takes its first text from the bar, already set to 80, because valueChanged is not connected
    // yet.
    position_ = place(new QLabel(percentText(scrollBar_->value()), clientArea()), 99, 56, 134, 13);
    position_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* fine = new QLabel(QStringLiteral("Хорошее качество"), clientArea());
    fine->setFont(tahoma);
    fine->setEnabled(false);
    placeLabel(fine, 240, 56, 94, 13);

    place(new TopLine(clientArea()), 8, 80, 329, 9);

    apply_ = place(makeButton(QStringLiteral("Применить")), 224, 92, 112, 25);
    apply_->setFont(tahoma);
    apply_->setCursor(Qt::PointingHandCursor);

    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { position_->setText(percentText(value)); });
    connect(apply_, &QPushButton::clicked, this, &CompressionDialog::apply);
}

void CompressionDialog::showModal() {
    // A level that does not parse counts as 0, and a parsed 150 is brought down to 100. If the bar
    // already stands at the result, no signal comes, but the text is then right already.
    scrollBar_->setValue(std::clamp(parseInteger(ws_.session.level).value_or(0), 0, 100));
    runModal();
}

// The level is stored as text, the form showModal parses. Closing by another way skips this, and
// the next showModal overwrites the abandoned position.
void CompressionDialog::apply() {
    ws_.session.level = QString::number(scrollBar_->value());
    accept();
}

}  // namespace vm
