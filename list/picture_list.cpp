#include "list/picture_list.h"

#include "core/error.h"
#include "core/messages.h"

#include <numeric>
#include <vector>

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
    QList<int> rows(count());
    std::iota(rows.begin(), rows.end(), 0);
    setEntries({});
    emit entriesRemoved(rows);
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
    if (index < 0) throw Error(message::kNoCurrentEntry);
    return entries_.at(index);
}

bool PictureList::isSelected(int index) const {
    return index >= 0 && index < count() && selection_.isRowSelected(index);
}

void PictureList::select(int index, bool selected) {
    if (index < 0 || index >= count()) return;
    selection_.select(this->index(index), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void PictureList::removeSelected() {
    std::vector<char> removed(entries_.size(), 0);
    bool any = false;
    for (const QItemSelectionRange& range : selection_.selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) removed[r] = 1;
        any = true;
    }
    if (!any) return;

    // The current entry stays on its entry when that is kept; otherwise it goes to the last
    // kept entry before it, or to the first one when none is kept before it.
    const int oldCurrent = current();
    int newCurrent = -1;
    QStringList kept;
    kept.reserve(entries_.size());
    QList<int> removedRows;
    for (int i = 0; i < count(); ++i) {
        if (removed[i]) {
            removedRows.append(i);
            continue;
        }
        if (i <= oldCurrent || newCurrent < 0) newCurrent = static_cast<int>(kept.size());
        kept.append(entries_[i]);
    }
    // One reset rather than a removal per run of rows: a scattered selection in a long list
    // would otherwise shift the list and every persistent index once per run.
    setEntries(kept);
    if (oldCurrent >= 0) setCurrent(newCurrent);
    emit entriesRemoved(removedRows);
}

}  // namespace vm
