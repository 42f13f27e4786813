// The lines of the chart's slices as a list model, for the list box beside the chart: the
// view asks only for the lines it shows, so a folder of 100,000 entries costs no item each.
#pragma once

#include "SliceList.h"

#include <QAbstractListModel>

#include <functional>
#include <memory>

// The item data role that holds a line's object (a const void*).
inline constexpr int kSliceObjectRole = Qt::UserRole;

// Shares the slices it shows with the chart that loaded them; the chart hands it a new list on
// each load, so a model left behind (its box linked elsewhere) keeps showing the old lines.
class TSliceListModel : public QAbstractListModel {
public:
    explicit TSliceListModel(QObject* Parent = nullptr);

    void SetSlices(std::shared_ptr<const TStringListWithDouble> Slices);
    // The rows First..Last of the shared slices were put in another order.
    void RowsReordered(size_t First, size_t Last);

    // The tooltip of a row; without one, the row has none.
    std::function<QString(size_t Row)> Hint;

    int rowCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TStringListWithDouble> Slices;
};
