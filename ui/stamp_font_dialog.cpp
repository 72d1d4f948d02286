/*
 * Builds the font dialog in code and keeps its edits, lists, check boxes and colour box in step
 * with one another. The controls themselves hold the choice, except for the colour, which is kept
 * in color_. Changes to them end in refresh(), which reads everything back through choice(),
 * enables or disables the OK button and redraws the sample. Typing marks a matching list row with
 * the list's signals blocked, while picking a row writes its text into the edit. The constructor
 * creates all the controls before it fills in the initial font, because filling already calls
 * refresh().
 */
#include "ui/stamp_font_dialog.h"

#include "stamp/stamp_font.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vm {

namespace {

// The size limits serve both the edit's validator and the check in refresh(), so the two must use
// the same pair.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 1638;
constexpr int kCommonSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr qreal kInset = 2;  // the sample's margin inside its pane

// Bold and italic, in the order the style list shows them.
struct Style {
    const char* name;
    bool bold;
    bool italic;
};
// All four combinations of bold and italic are present, so the constructor finds a row for
// whatever initial font it gets. Rows of the style list index this table directly, so the list
// must be filled in the same order.
constexpr Style kStyles[] = {
    {"Обычный", false, false},
    {"Курсив", false, true},
    {"Полужирный", true, false},
    {"Полужирный курсив", true, true},
};

QIcon swatch(const QColor& color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    // The grey frame keeps a white swatch visible on a light background. The rectangle is one
    // pixel smaller each way because the pen draws its right and bottom edges just past the given
    // size.
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

// Packs a colour with red in the lowest byte, the reverse of QRgb's order: pure red becomes 255
// and pure blue 16711680. Alpha is dropped.
int storedColorOf(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The inverse of storedColorOf(); bits above the lowest 24 are ignored.
QColor colorOfStored(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The sample: the text in the font being chosen, at the pixel height the stamp will have. A
// size too large for the pane shows the whole text scaled down to fit it, rather than a few
// letters cut out of its middle, or nothing at all.
class FontSample : public QWidget {
public:
    FontSample(const QString& text, QWidget* parent) : QWidget(parent), text_(text) { setMinimumSize(220, 70); }
    void setChoice(const Dialogs::FontChoice& choice) {
        font_ = QFont(choice.face);
        // A point is 1/72 inch, so 12 points at 96 dots per inch give 16 pixels. The floor of 1 is
        // needed because choice() reports 0 points for an empty size edit, and QFont does not
        // accept a pixel size of 0.
        font_.setPixelSize(std::max(1, static_cast<int>(std::lround(choice.points * screenDpi() / 72.0))));
        font_.setBold(choice.bold);
        font_.setItalic(choice.italic);
        font_.setUnderline(choice.underline);
        font_.setStrikeOut(choice.strikeOut);
        color_ = colorOfStored(choice.color);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.setFont(font_);
        painter.setPen(color_);
        // The line around the baseline: its whole height, and every pixel the letters cover,
        // which a slanted face carries past the line's ends.
        const QFontMetricsF metrics(font_);
        const QRectF line = QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(text_), metrics.height())
                                .united(metrics.boundingRect(text_));
        const QRectF room = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
        // The factor is capped at 1, so small text is not enlarged. A pane of 220 by 70 leaves
        // room for 216 by 66; a line of 432 by 33 then gets min(1, 0.5, 2), which is 0.5.
        const qreal scale = std::min({1.0, room.width() / line.width(), room.height() / line.height()});
        // Moving to the pane's middle comes before scaling so that the move itself is not scaled.
        // Drawing at minus the line's centre then puts that centre on the middle of the pane.
        painter.translate(room.center());
        painter.scale(scale, scale);
        painter.drawText(-line.center(), text_);
    }

private:
    QString text_;
    QFont font_;
    QColor color_;
};

}  // namespace

// Built once on first use, so the returned reference stays valid. The order matters: an index here
// is also the row in the colour box, which setColor() relies on.
const QList<QPair<QString, QColor>>& StampFontDialog::commonColors() {
    static const QList<QPair<QString, QColor>> kColors = {
        {QStringLiteral("Чёрный"), QColor(0, 0, 0)},
        {QStringLiteral("Бордовый"), QColor(128, 0, 0)},
        {QStringLiteral("Зелёный"), QColor(0, 128, 0)},
        {QStringLiteral("Оливковый"), QColor(128, 128, 0)},
        {QStringLiteral("Тёмно-синий"), QColor(0, 0, 128)},
        {QStringLiteral("Фиолетовый"), QColor(128, 0, 128)},
        {QStringLiteral("Сине-зелёный"), QColor(0, 128, 128)},
        {QStringLiteral("Серый"), QColor(128, 128, 128)},
        {QStringLiteral("Серебристый"), QColor(192, 192, 192)},
        {QStringLiteral("Красный"), QColor(255, 0, 0)},
        {QStringLiteral("Салатовый"), QColor(0, 255, 0)},
        {QStringLiteral("Жёлтый"), QColor(255, 255, 0)},
        {QStringLiteral("Синий"), QColor(0, 0, 255)},
        {QStringLiteral("Фуксия"), QColor(255, 0, 255)},
        {QStringLiteral("Голубой"), QColor(0, 255, 255)},
        {QStringLiteral("Белый"), QColor(255, 255, 255)},
    };
    return kColors;
}

StampFontDialog::StampFontDialog(QWidget* parent, const Dialogs::FontChoice& initial, const QString& sample)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Шрифт"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout(this);
    // Lays out one column as caption, edit and list in grid rows 0 to 2. The buddy makes the
    // letter marked with & in the caption move the focus to the edit.
    auto column = [&](int at, const char* caption, QLineEdit* edit, QListWidget* list) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(edit);
        grid->addWidget(label, 0, at);
        grid->addWidget(edit, 1, at);
        grid->addWidget(list, 2, at);
        list->setMinimumHeight(140);
    };
    faceEdit_ = new QLineEdit(this);
    faceList_ = new QListWidget(this);
    styleEdit_ = new QLineEdit(this);
    styleEdit_->setReadOnly(true);
    styleList_ = new QListWidget(this);
    sizeEdit_ = new QLineEdit(this);
    // The validator still lets unfinished input such as an empty edit stand while typing, so
    // refresh() checks the range again before OK is enabled.
    sizeEdit_->setValidator(new QIntValidator(kMinPoints, kMaxPoints, sizeEdit_));
    sizeList_ = new QListWidget(this);
    column(0, "&Шрифт:", faceEdit_, faceList_);
    column(1, "&Начертание:", styleEdit_, styleList_);
    column(2, "&Размер:", sizeEdit_, sizeList_);
    faceList_->setMinimumWidth(190);
    styleList_->setMinimumWidth(140);
    sizeList_->setFixedWidth(64);
    sizeEdit_->setFixedWidth(64);

    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) faceList_->addItem(family);
    for (const Style& style : kStyles) styleList_->addItem(QString::fromUtf8(style.name));
    for (int size : kCommonSizes) sizeList_->addItem(QString::number(size));

    auto* effects = new QGroupBox(QStringLiteral("Видоизменение"), this);
    auto* effectsColumn = new QVBoxLayout(effects);
    strikeOut_ = new QCheckBox(QStringLiteral("З&ачёркнутый"), effects);
    underline_ = new QCheckBox(QStringLiteral("&Подчёркнутый"), effects);
    effectsColumn->addWidget(strikeOut_);
    effectsColumn->addWidget(underline_);
    auto* colorCaption = new QLabel(QStringLiteral("&Цвет:"), effects);
    effectsColumn->addWidget(colorCaption);
    auto* colorRow = new QHBoxLayout;
    colorBox_ = new QComboBox(effects);
    for (const auto& [name, color] : commonColors()) colorBox_->addItem(swatch(color), name, color);
    colorCaption->setBuddy(colorBox_);
    otherColor_ = new QPushButton(QStringLiteral("&Другой..."), effects);
    // An auto-default button takes over Enter while it has the focus; without this, Enter there
    // would open the colour dialog instead of confirming.
    otherColor_->setAutoDefault(false);
    colorRow->addWidget(colorBox_, 1);
    colorRow->addWidget(otherColor_);
    effectsColumn->addLayout(colorRow);
    effectsColumn->addStretch(1);
    grid->addWidget(effects, 3, 0);

    auto* sampleBox = new QGroupBox(QStringLiteral("Образец"), this);
    auto* sampleColumn = new QVBoxLayout(sampleBox);
    // Blank text would leave nothing to judge the font by, and FontSample divides by the width of
    // the line it draws.
    const QString sampleText = sample.trimmed().isEmpty() ? QStringLiteral("АаБбYyZz") : sample;
    sample_ = new FontSample(sampleText, sampleBox);
    sampleColumn->addWidget(sample_);
    grid->addWidget(sampleBox, 3, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The initial font goes in before the signals below are connected, so the handlers do not
    // react to half-filled controls. faceTyped() and sizeTyped() are called by hand because
    // setText() does not emit textEdited.
    faceEdit_->setText(initial.face);
    faceTyped(initial.face);
    for (int row = 0; row < styleList_->count(); ++row)
        if (kStyles[row].bold == initial.bold && kStyles[row].italic == initial.italic) styleList_->setCurrentRow(row);
    styleEdit_->setText(styleList_->currentItem()->text());
    sizeEdit_->setText(QString::number(initial.points));
    sizeTyped(sizeEdit_->text());
    strikeOut_->setChecked(initial.strikeOut);
    underline_->setChecked(initial.underline);
    setColor(colorOfStored(initial.color));

    connect(faceEdit_, &QLineEdit::textEdited, this, &StampFontDialog::faceTyped);
    // Typing can leave a row current but no longer selected. Clicking that row does not change the
    // current item, so only itemClicked reports it.
    connect(faceList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        faceEdit_->setText(item->text());
        refresh();
    });
    connect(faceList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // A row can become current without being selected, and such a row must not replace the
        // name in the edit. While the edit has the focus, its text belongs to the person typing.
        if (item && item->isSelected() && !faceEdit_->hasFocus()) faceEdit_->setText(item->text());
        refresh();
    });
    connect(styleList_, &QListWidget::currentRowChanged, this, [this](int row) {
        styleEdit_->setText(styleList_->item(row)->text());
        refresh();
    });
    connect(sizeEdit_, &QLineEdit::textEdited, this, &StampFontDialog::sizeTyped);
    connect(sizeList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && !sizeEdit_->hasFocus()) sizeEdit_->setText(item->text());
        refresh();
    });
    connect(strikeOut_, &QCheckBox::toggled, this, &StampFontDialog::refresh);
    connect(underline_, &QCheckBox::toggled, this, &StampFontDialog::refresh);
    // The activated signal comes only from a person's choice, so the setCurrentIndex() inside
    // setColor() does not call back here.
    connect(colorBox_, &QComboBox::activated, this,
            [this](int index) { setColor(colorBox_->itemData(index).value<QColor>()); });
    connect(otherColor_, &QPushButton::clicked, this, &StampFontDialog::chooseOtherColor);
    refresh();
}

void StampFontDialog::faceTyped(const QString& text) {
    // The first face that begins with what is typed is shown, without changing the typing.
    const QSignalBlocker blocker(faceList_);
    // This removes the highlight but leaves the current item as it was, so choice() must ask
    // whether that item is selected. With empty or unmatched text nothing is marked.
    faceList_->clearSelection();
    if (!text.isEmpty()) {
        for (int row = 0; row < faceList_->count(); ++row) {
            QListWidgetItem* item = faceList_->item(row);
            if (item->text().startsWith(text, Qt::CaseInsensitive)) {
                faceList_->setCurrentItem(item);
                faceList_->scrollToItem(item, QAbstractItemView::PositionAtTop);
                break;
            }
        }
    }
    refresh();
}

void StampFontDialog::sizeTyped(const QString& text) {
    const QSignalBlocker blocker(sizeList_);
    sizeList_->clearSelection();
    // Sizes match whole, unlike faces: typing 1 on the way to 14 marks nothing, where a match by
    // beginning would jump to 10. A size outside the list is still valid and simply has no marked
    // row.
    const QList<QListWidgetItem*> found = sizeList_->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) {
        sizeList_->setCurrentItem(found.first());
        sizeList_->scrollToItem(found.first());
    }
    refresh();
}

void StampFontDialog::setColor(const QColor& color) {
    color_ = color;
    const QList<QPair<QString, QColor>>& common = commonColors();
    const int count = static_cast<int>(common.size());
    // An index equal to count means the colour was not found among the common ones, and it is also
    // the row just after them.
    int index = count;
    for (int i = 0; i < count; ++i)
        if (common[i].second.rgb() == color.rgb()) index = i;
    // A colour outside the list stands after it, named by its code.
    if (index == count) {
        // The extra row is added only once and then reused, so the box holds at most one colour
        // beyond the common ones. It stays when a common colour is chosen later.
        if (colorBox_->count() == count) colorBox_->addItem(QString());
        colorBox_->setItemIcon(count, swatch(color));
        colorBox_->setItemText(count, color.name().toUpper());
        colorBox_->setItemData(count, color);
    }
    colorBox_->setCurrentIndex(index);
    refresh();
}

void StampFontDialog::chooseOtherColor() {
    QColorDialog dialog(color_, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Цвет"));
    // Cancelling leaves color_, the colour box and the sample as they were.
    if (dialog.exec() == QDialog::Accepted) setColor(dialog.selectedColor());
}

Dialogs::FontChoice StampFontDialog::choice() const {
    Dialogs::FontChoice c;
    // A face picked in the list, or the first one that begins with what was typed, is taken in
    // the list's spelling; a face that no list entry begins with is kept as typed.
    const QListWidgetItem* face = faceList_->currentItem();
    c.face = face && face->isSelected() ? face->text() : faceEdit_->text().trimmed();
    // Text that is not a number, an empty edit included, gives 0, which refresh() rejects as below
    // the smallest size.
    c.points = sizeEdit_->text().toInt();
    // No style row is current yet when the constructor first reaches this through faceTyped(); the
    // row is then -1, and the first style stands in for it.
    const Style& style = kStyles[std::max(0, styleList_->currentRow())];
    c.bold = style.bold;
    c.italic = style.italic;
    c.underline = underline_->isChecked();
    c.strikeOut = strikeOut_->isChecked();
    c.color = storedColorOf(color_);
    return c;
}

void StampFontDialog::refresh() {
    const Dialogs::FontChoice c = choice();
    // OK needs a face name and a size in range. A name of spaces alone is trimmed to nothing by
    // choice() and so disables it.
    ok_->setEnabled(!c.face.isEmpty() && c.points >= kMinPoints && c.points <= kMaxPoints);
    // The header knows the sample only as a QWidget because FontSample is local to this source.
    // The cast holds as long as the constructor puts a FontSample there.
    static_cast<FontSample*>(sample_)->setChoice(c);
}

}  // namespace vm
