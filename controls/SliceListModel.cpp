// The slices' lines as a list model; see SliceListModel.h.
#include "SliceListModel.h"

// Starts with an empty list rather than a null pointer, so the row count and data can be read
// before any slices are set.
TSliceListModel::TSliceListModel(QObject* Parent)
    : QAbstractListModel(Parent), Slices(std::make_shared<TStringListWithDouble>())
{
}

void TSliceListModel::SetSlices(std::shared_ptr<const TStringListWithDouble> NewSlices)
{
    // The swap has to lie between the two reset calls, so that views drop the indexes and row
    // count they hold for the old list.
    beginResetModel();
    Slices = std::move(NewSlices);
    endResetModel();
}

void TSliceListModel::RowsReordered(size_t First, size_t Last)
{
    // Rejects a reversed range or one past the end, which also covers an empty list.
    if (First > Last || Last >= Slices->Count()) return;
    emit dataChanged(index(static_cast<int>(First)), index(static_cast<int>(Last)));
}

int TSliceListModel::rowCount(const QModelIndex& Parent) const
{
    // The list is flat: rows hang under the invalid root index, and a row has no children.
    return Parent.isValid() ? 0 : static_cast<int>(Slices->Count());
}

QVariant TSliceListModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || Index.row() < 0 || size_t(Index.row()) >= Slices->Count()) return {};
    const auto row = static_cast<size_t>(Index.row());
    if (Role == Qt::DisplayRole) return QString::fromStdString(Slices->Strings(row));
    if (Role == Qt::ToolTipRole && Hint) return Hint(row);
    if (Role == kSliceObjectRole) return QVariant::fromValue(Slices->Objects(row).SourceObject);
    return {};
}
