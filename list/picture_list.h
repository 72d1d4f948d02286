#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStringList>

namespace vm {

// The picture list: an unsorted sequence of paths (duplicates allowed), a selection of any
// entries, and a current entry (the focus mark) kept apart from the selection. The window's
// list view shows this model and this selection model.
class PictureList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PictureList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QItemSelectionModel* selectionModel() { return &selection_; }

    int count() const { return static_cast<int>(entries_.size()); }
    const QString& at(int index) const { return entries_.at(index); }
    const QStringList& entries() const { return entries_; }

    void setEntries(const QStringList& entries);
    void append(const QString& path);
    void append(const QStringList& paths);
    void clear();

    // -1 when the list has no current entry.
    int current() const;
    // Moves the focus mark; the selection stays as it is.
    void setCurrent(int index);
    // Throws vm::Error when there is no current entry.
    QString currentPath() const;

    bool isSelected(int index) const;
    void select(int index, bool selected = true);
    // Removes every selected entry, the highest first.
    void removeSelected();

    // Grows with every change of the entries, so a long operation can tell that the list
    // changed under it.
    quint64 revision() const { return revision_; }

signals:
    // After removeSelected or clear: the rows the entries had before, in ascending order.
    void entriesRemoved(const QList<int>& rows);

private:
    QStringList entries_;
    QItemSelectionModel selection_;
    quint64 revision_ = 0;
};

}  // namespace vm
