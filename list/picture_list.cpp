#include "list/picture_list.h"

#include "app/error.h"

#include <algorithm>

namespace vm {

PictureList::PictureList(QObject* parent) : QAbstractListModel(parent), selection_(this) {}

int PictureList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PictureList::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count()) return {};
    return entries_.at(index.row());
}

void PictureList::setEntries(const QStringList& entries) {
    beginResetModel();
    entries_ = entries;
    ++revision_;
    endResetModel();
}

void PictureList::append(const QString& path) {
    append(QStringList{path});
}

void PictureList::append(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(paths.size()) - 1);
    entries_.append(paths);
    ++revision_;
    endInsertRows();
}

void PictureList::clear() {
    setEntries({});
}

int PictureList::current() const {
    const QModelIndex index = selection_.currentIndex();
    return index.isValid() ? index.row() : -1;
}

void PictureList::setCurrent(int index) {
    if (index < 0 || index >= count()) return;
    selection_.setCurrentIndex(this->index(index), QItemSelectionModel::NoUpdate);
}

QString PictureList::currentPath() const {
    const int index = current();
    if (index < 0) throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    return entries_.at(index);
}

bool PictureList::isSelected(int index) const {
    return index >= 0 && index < count() && selection_.isRowSelected(index);
}

void PictureList::select(int index, bool selected) {
    if (index < 0 || index >= count()) return;
    selection_.select(this->index(index),
                      selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void PictureList::removeSelected() {
    QList<int> rows;
    for (const QItemSelectionRange& range : selection_.selection())
        for (int r = range.top(); r <= range.bottom(); ++r) rows.append(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Remove runs of neighbouring rows at once, the highest run first.
    int end = static_cast<int>(rows.size()) - 1;
    while (end >= 0) {
        int start = end;
        while (start > 0 && rows[start - 1] == rows[start] - 1) --start;
        beginRemoveRows(QModelIndex(), rows[start], rows[end]);
        entries_.remove(rows[start], rows[end] - rows[start] + 1);
        ++revision_;
        endRemoveRows();
        end = start - 1;
    }
}

}  // namespace vm
