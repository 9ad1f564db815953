#pragma once

#include "platform/db/recordset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

class QTableView;

namespace suite {

// A read-only grid over a result set: the lists of the patient windows bind their grids to it. The rows
// stay in the result set (no copy per cell), so a list of thousands of rows fills at once; a row can carry
// its own background colour (the lists paint patients under cash basis).
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(const db::Recordset& rs);
    void clear();
    const db::Recordset& recordset() const { return m_rs; }

    // A list read a page at a time. While the answer shown says that more matched, a grid that reaches its
    // last row asks `next` for the rows that follow those the list holds (it is handed the answer so far)
    // and adds them under the others. A page that fails to come is said (the error boundary), and the list
    // reads no further until it is shown anew. An empty function (the default) reads nothing more.
    using NextPage = std::function<db::Recordset(const db::Recordset& shown)>;
    void setNextPage(NextPage next);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Headers shown in place of the result's column names (an empty list shows the names).
    void setHeaders(const QStringList& headers);
    // Shows only the first n columns of the result (-1: all).
    void setColumnLimit(int n);
    // Shows only the first n rows of the result (-1: all); answered() still counts every row it holds.
    void setRowLimit(int n);
    int answered() const { return m_rs.recordCount(); }
    // Shows these result columns, found by name, in this order (an empty list: the result's own order).
    // A name the result lacks shows an empty column.
    void setColumnNames(const QStringList& names);

    void setRowBackground(int row, const QColor& colour);
    QColor rowBackground(int row) const { return m_backgrounds.value(row); }
    void clearBackgrounds();
    // One cell's own colour, over its row's.
    void setCellBackground(int row, int column, const QColor& colour);
    // A row's text colour and weight (a new result set starts without them).
    void setRowForeground(int row, const QColor& colour);
    QColor rowForeground(int row) const { return m_foregrounds.value(row); }
    void setRowBold(int row, bool bold);
    bool rowBold(int row) const { return m_boldRows.contains(row); }

    // The cell as the grid shows it: a null reads as an empty text.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    db::Recordset m_rs;
    int sourceColumn(int column) const;

    QStringList m_headers;
    QStringList m_columnNames;
    QList<int> m_sourceColumns;
    int m_columnLimit = -1;
    int m_rowLimit = -1;
    QHash<int, QColor> m_backgrounds;
    QHash<QPair<int, int>, QColor> m_cellBackgrounds;
    QHash<int, QColor> m_foregrounds;
    QSet<int> m_boldRows;
    NextPage m_next;
};

// A list grid as the windows show it: whole rows selected, one row at a time, fixed row heights (so a long
// list lays out at once), no editing, Tab leaving it for the next field; its columns as wide as their content (header
// included) and the spare width given to the name column (the first whose header holds "name", else the last), kept so
// as the rows change and the grid is resized. Call after the model is set.
void setUpListView(QTableView* view);

// The least width a column of a list grid gets (the width a caller asked for); 0 removes it.
void setMinimumColumnWidth(QTableView* view, int column, int pixels);

// Fits a list grid's columns again (the grid does so by itself when its rows change or it is resized).
void fitListColumns(QTableView* view);

// What a list says under its rows when it shows fewer than matched; empty when it shows them all. `shown`
// is the rows it shows, `more` whether more matched (the search cut its answer, or the list the answer),
// `total` the count of every match where it is known.
QString listNotice(int shown, bool more, std::optional<int> total = std::nullopt,
                   const QString& noun = QStringLiteral("patients"));

// Twips (1440 to the inch) as pixels on the view's screen.
int twipsToPixels(const QWidget* w, int twips);

} // namespace suite
