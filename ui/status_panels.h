#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace vm {

// What the status bar holds: the hint panel, and beside it, while they are shown, the note that
// the stamp shows the file time in place of a missing capture date, and a run's progress. Each
// panel is as high as its text. The hint panel takes the width the others leave it; where that
// would be less than half the bar, they move to a row of their own under it, so that the hint
// panel runs across the whole bar and the note still shows whole.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent);

    QLabel* hintPanel() const { return hint_; }
    QLabel* dateNote() const { return note_; }
    // "N из M" and the time left while a run goes; hidden otherwise.
    QProgressBar* progressBar() const { return progress_; }

private:
    QLabel* hint_;
    QLabel* note_;
    QProgressBar* progress_;
};

}  // namespace vm
