// The space tables window; see SpaceTablesForm.h.
#include "SpaceTablesForm.h"

#include "FileTypeColours.h"
#include "GrowthSummary.h"
#include "ShownText.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order here is the order on screen, and the header labels in ShowTables are listed to match
// it. kColumnCount must stay last, since it is passed as the number of columns.
enum TColumn { kNameColumn, kSizeColumn, kFilesColumn, kShareColumn, kWhenColumn, kColumnCount };

constexpr QSize kFirstSize(640, 420);
constexpr int kRowIndexRole = Qt::UserRole;
constexpr int kShareRole = Qt::UserRole + 1;
constexpr int kBarMargin = 3; // pixels above and below the bar in its line

// Draws a line's share of the folder as a bar across its cell, the percentage beside it.
class TShareBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The share comes from kShareRole, not from the cell's text, which stays empty. The background
    // is drawn first, then the bar from the left edge, then the percentage right-aligned in a
    // strip of its own.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override
    {
        QStyledItemDelegate::paint(Painter, Option, QModelIndex()); // the selection's ground
        const double share = Index.data(kShareRole).toDouble();
        const QRect cell = Option.rect.adjusted(kBarMargin, kBarMargin, -kBarMargin, -kBarMargin);
        const QString percent = QLocale().toString(share * 100, 'f', 1) + "%";
        // Room for the widest usual percentage is set aside in each line, whatever its own text,
        // so that bars of different lines share one scale and can be compared.
        const int textWidth = Option.fontMetrics.horizontalAdvance(QStringLiteral("100.0%")) + 6;
        // With a cell 150 pixels wide inside its margins and 50 kept for the text, a share of 0.25
        // gives a bar of 25 pixels. The clamp limits the bar alone; the percentage is written from
        // the share as it came.
        const QRect bar(cell.left(), cell.top(),
                        int((cell.width() - textWidth) * std::clamp(share, 0.0, 1.0)),
                        cell.height());
        // The view uses the same painter for other cells, so the pen set below has to be undone
        // before returning.
        Painter->save();
        Painter->fillRect(bar, Option.palette.color(QPalette::Highlight));
        Painter->setPen(Option.palette.color(
            Option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The text takes the line's whole height, the bar less.
        const QRect text(cell.right() - textWidth, Option.rect.top(), textWidth,
                         Option.rect.height());
        Painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, percent);
        Painter->restore();
    }
};

QString Heading(TSpaceView View)
{
    switch (View) {
    case TSpaceView::LargestFiles:
        return TFormSpaceTables::tr("File");
    case TSpaceView::ByType:
        return TFormSpaceTables::tr("Type");
    default:
        return TFormSpaceTables::tr("Last changed");
    }
}

QString Title(TSpaceView View)
{
    switch (View) {
    case TSpaceView::LargestFiles:
        return TFormSpaceTables::tr("Largest files");
    case TSpaceView::ByType:
        return TFormSpaceTables::tr("Space by type");
    default:
        return TFormSpaceTables::tr("Space by age");
    }
}

QString GrowthText(double Growth)
{
    // The sign is put on by hand and the size text is made from the magnitude, so -2048 becomes
    // "-" followed by the text for 2048. No change counts as "+".
    return (Growth < 0 ? "-" : "+") + QString::fromStdString(HumanSizeText(std::abs(Growth)));
}

} // namespace

TFormSpaceTables::TFormSpaceTables(QWidget* Parent) : QDialog(Parent)
{
    LabelFolder = new QLabel(this);
    TableSpace = new QTreeWidget(this);
    TableSpace->setObjectName(QStringLiteral("TableSpace"));
    TableSpace->setColumnCount(kColumnCount);
    TableSpace->setUniformRowHeights(true);
    // The view does not take ownership of a delegate; making the table its parent is what frees
    // it.
    TableSpace->setItemDelegateForColumn(kShareColumn, new TShareBarDelegate(TableSpace));
    // Only the name column should take up spare width, and a header would otherwise stretch its
    // last section as well.
    TableSpace->header()->setStretchLastSection(false);
    TableSpace->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    LabelFolder->setBuddy(TableSpace);
    connect(TableSpace, &QTreeWidget::itemDoubleClicked, this,
            &TFormSpaceTables::TableSpaceDblClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelFolder);
    layout->addWidget(TableSpace);
    resize(kFirstSize);
}

void TFormSpaceTables::ShowTables(TSpaceView View, const TFolderList* Folder,
                                  const TFolderList* Then, int64_t Now)
{
    ShownView = View;
    setWindowTitle(Title(View));
    // The items hold positions in Rows, so the old ones are removed before Rows is replaced.
    TableSpace->clear();
    Rows = Folder ? SpaceRows(View, *Folder, Then, Now) : std::vector<TSpaceRow>{};
    LabelFolder->setText(Folder ? tr("Below %1").arg(ShownText(Folder->Path())) : QString());
    const bool largest = View == TSpaceView::LargestFiles;
    // Largest files are not compared with the earlier scan even when one is given. That leaves the
    // last column free to hold their times in that view and the growth in the others.
    const bool compared = !largest && Then;
    TableSpace->setHeaderLabels({Heading(View), tr("Size"), tr("Files"), tr("Share"),
                                 largest ? tr("Changed") : tr("Growth")});
    // Each largest file's row counts exactly one file, so the column would say nothing.
    TableSpace->setColumnHidden(kFilesColumn, largest);
    TableSpace->setColumnHidden(kWhenColumn, !largest && !compared);
    TableSpace->setRootIsDecorated(View == TSpaceView::ByAge);
    QTreeWidgetItem* year = nullptr;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TSpaceRow& row = Rows[i];
        // A month is attached to the last row that was not a month, which relies on SpaceRows
        // placing months straight after their year.
        auto* item =
            row.Month && year ? new QTreeWidgetItem(year) : new QTreeWidgetItem(TableSpace);
        if (!row.Month) year = item;
        item->setText(kNameColumn, row.Label);
        // The type's colour in the treemap: this table is its legend.
        if (row.Type) item->setData(kNameColumn, Qt::DecorationRole, FileTypeColour(*row.Type));
        item->setText(kSizeColumn, QString::fromStdString(HumanSizeText(row.Size)));
        item->setText(kFilesColumn, QLocale().toString(qlonglong(row.Files)));
        item->setData(kShareColumn, kShareRole, row.Share);
        item->setText(kWhenColumn, largest      ? row.When
                                   : row.Growth ? GrowthText(*row.Growth)
                                                : QString());
        // Nesting makes an item's place in the tree differ from its place in Rows: after a year
        // with two months, the next year is top-level item 1 but row 3. The position is therefore
        // stored with the item for the double click to read.
        item->setData(kNameColumn, kRowIndexRole, qulonglong(i));
        for (const int column : {kSizeColumn, kFilesColumn, kWhenColumn})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Comes before the columns are fitted, because the view measures only the lines laid out, and
    // months under a closed year would be missed.
    TableSpace->expandAll();
    for (const int column : {kSizeColumn, kFilesColumn, kWhenColumn})
        TableSpace->resizeColumnToContents(column);
    // The bar has no text to fit a width to, so the column gets the width of 22 digits in the
    // table's font.
    TableSpace->setColumnWidth(kShareColumn, TableSpace->fontMetrics().horizontalAdvance('0') * 22);
}

void TFormSpaceTables::TableSpaceDblClick()
{
    const QTreeWidgetItem* item = TableSpace->currentItem();
    if (!item) return;
    const TSpaceRow& row = Rows[item->data(kNameColumn, kRowIndexRole).toULongLong()];
    // Only rows of largest files carry a folder; a double click on a type, year or month does
    // nothing here.
    if (row.Folder) emit FileChosen(row.Folder, row.Index);
}
