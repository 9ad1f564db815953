/*
 * Shows a db::Recordset in Qt table views and fits the columns of list grids. RecordsetModel holds
 * the recordset and optional column names that pick and order its fields. It also holds row and
 * column limits, and colours and bold rows keyed by row number, which are dropped whenever a new
 * recordset comes in. Given a next-page function, it appends pages through canFetchMore and
 * fetchMore as a view asks for more. setUpListView makes a grid a single-row, read-only list and
 * attaches one ListColumnFitter, which refits the columns whenever the model or the viewport
 * changes.
 */
#include "suite/recordsetmodel.h"

#include "platform/compat/vbdates.h"
#include "platform/forms/boundary.h"
#include "platform/forms/wholecolumns.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>

namespace {

// The stand-in keeps dates as ISO text; the grids show them as the workstation's general date does.
QString shown(const QString& cell) {
    // Only text that is wholly a date, or a date followed by a blank, hours, minutes and optional
    // seconds, is reformatted. Codes and names that merely contain digits pass through unchanged.
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$)"));
    if (!iso.match(cell).hasMatch())
        return cell;
    const auto when = compat::parseDateTime(cell);
    return when ? compat::generalDate(*when) : cell;
}

} // namespace

namespace suite {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// Decorations are cleared because they are keyed by the row and column numbers of the old rows.
// The name-to-field map is rebuilt inside the reset, so each listed name finds its field in the
// new result before views read again.
void RecordsetModel::setRecordset(const db::Recordset& rs) {
    beginResetModel();
    m_rs = rs;
    m_backgrounds.clear();
    m_cellBackgrounds.clear();
    m_foregrounds.clear();
    m_boldRows.clear();
    m_sourceColumns.clear();
    for (const QString& name : m_columnNames)
        m_sourceColumns << m_rs.indexOf(name);
    endResetModel();
}

void RecordsetModel::setColumnNames(const QStringList& names) {
    m_columnNames = names;
    // Re-applies the current recordset through a copy so the field map follows the new names; this
    // also clears colours and bold rows.
    setRecordset(db::Recordset(m_rs));
}

// Without names, the columns are the fields in order. With names, a column past the map gives -1,
// which text() shows as empty.
int RecordsetModel::sourceColumn(int column) const {
    if (m_columnNames.isEmpty())
        return column;
    return column < m_sourceColumns.size() ? m_sourceColumns.at(column) : -1;
}

void RecordsetModel::clear() {
    setRecordset(db::Recordset());
}

void RecordsetModel::setHeaders(const QStringList& headers) {
    m_headers = headers;
    // Captions change no rows, so only the header is told, and only when there are columns to
    // name.
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A negative limit means no limit, as rowCount and columnCount read it; the reset makes views ask
// for the counts again.
void RecordsetModel::setColumnLimit(int n) {
    beginResetModel();
    m_columnLimit = n;
    endResetModel();
}

void RecordsetModel::setRowLimit(int n) {
    beginResetModel();
    m_rowLimit = n;
    endResetModel();
}

void RecordsetModel::setRowBackground(int row, const QColor& colour) {
    m_backgrounds.insert(row, colour);
    // With no columns there is no valid index range to report, so the colour is stored without a
    // signal.
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

void RecordsetModel::setCellBackground(int row, int column, const QColor& colour) {
    m_cellBackgrounds.insert({row, column}, colour);
    Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::BackgroundRole});
}

void RecordsetModel::setRowForeground(int row, const QColor& colour) {
    m_foregrounds.insert(row, colour);
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole});
}

void RecordsetModel::setRowBold(int row, bool bold) {
    if (bold)
        m_boldRows.insert(row);
    else
        m_boldRows.remove(row);
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::FontRole});
}

// Only backgrounds are cleared; foregrounds and bold rows stay.
void RecordsetModel::clearBackgrounds() {
    m_backgrounds.clear();
    m_cellBackgrounds.clear();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// The model column goes through the name map first, and a null value reads as empty text.
QString RecordsetModel::text(int row, int column) const {
    const int source = sourceColumn(column);
    if (source < 0)
        return QString();
    const QVariant v = m_rs.at(row, source);
    return v.isNull() ? QString() : v.toString();
}

void RecordsetModel::setNextPage(NextPage next) {
    m_next = std::move(next);
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    // More is fetched only at the top level, only with a next-page function, only while the last
    // answer said more matched, and never under a row limit.
    return !parent.isValid() && m_next && m_rs.moreMatched() && m_rowLimit < 0;
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    db::Recordset page;
    // A failing page function is caught by the boundary and ends paging, so the view does not keep
    // asking for more.
    if (!forms::guard([&] { page = m_next(m_rs); })) {
        m_rs.setMoreMatched(false);
        return;
    }
    if (page.isEmpty()) {
        m_rs.setMoreMatched(false);
        return;
    }
    // The old rows and the page are joined under the old columns. With 1000 rows held and a page
    // of 1000, rows 1000 to 1999 are announced as inserted, and the page's own flag decides
    // whether more can follow.
    const int first = m_rs.recordCount();
    db::Recordset joined(m_rs.columns(), m_rs.rows() + page.rows());
    joined.setMoreMatched(page.moreMatched());
    beginInsertRows({}, first, first + page.recordCount() - 1);
    m_rs = std::move(joined);
    endInsertRows();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // A non-negative row limit caps the count: a limit of 5 on 12 rows shows 5.
    return m_rowLimit >= 0 ? qMin(m_rs.recordCount(), m_rowLimit) : m_rs.recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Without fields, the headers alone give the column count, so an empty list still shows its
    // captions. Names, when set, override both, and a column limit then cuts the total.
    int n = m_rs.fieldCount() > 0 ? m_rs.fieldCount() : int(m_headers.size());
    if (!m_columnNames.isEmpty())
        n = int(m_columnNames.size());
    return m_columnLimit >= 0 ? qMin(n, m_columnLimit) : n;
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The tooltip repeats the shown text, so a cell cut short by elision can still be read in
    // full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shown(text(index.row(), index.column()));
    if (role == Qt::BackgroundRole) {
        // A cell's own colour wins over its row's colour.
        const auto cell = m_cellBackgrounds.constFind({index.row(), index.column()});
        if (cell != m_cellBackgrounds.constEnd())
            return *cell;
        const auto it = m_backgrounds.constFind(index.row());
        if (it != m_backgrounds.constEnd())
            return *it;
    }
    if (role == Qt::ForegroundRole) {
        const auto it = m_foregrounds.constFind(index.row());
        if (it != m_foregrounds.constEnd())
            return *it;
    }
    if (role == Qt::FontRole && m_boldRows.contains(index.row())) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    // Given headers come first, then set column names, then the result's field names. Headers
    // [Name] over three fields give Name, then the second and third field names.
    if (section < m_headers.size())
        return m_headers.at(section);
    if (!m_columnNames.isEmpty())
        return m_columnNames.value(section);
    return m_rs.fieldName(section);
}

namespace {

// Keeps a list grid's columns as wide as their content, and gives the width left over to the name column,
// so names and dates are never cut while an empty band follows the last column.
class ListColumnFitter : public QObject {
public:
    // The filter sits on the viewport, whose resizes change the width to share. The signals
    // followed belong to the model the view holds at this moment.
    explicit ListColumnFitter(QTableView* view) : QObject(view), m_view(view) {
        view->viewport()->installEventFilter(this);
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        connect(model, &QAbstractItemModel::modelReset, this, &ListColumnFitter::fit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ListColumnFitter::fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ListColumnFitter::fit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ListColumnFitter::fit);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &ListColumnFitter::fit);
        // A row drawn in another font (bold) asks for another width.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    // An empty role list means any role may have changed.
                    if (roles.isEmpty() || roles.contains(Qt::FontRole))
                        fit();
                });
    }

    // A width of zero or less removes the column's minimum.
    void setMinimum(int column, int pixels) {
        if (pixels > 0)
            m_minimum.insert(column, pixels);
        else
            m_minimum.remove(column);
        fit();
    }

    void fit() {
        QAbstractItemModel* model = m_view ? m_view->model() : nullptr;
        if (!model || m_fitting)
            return;
        // The flag stops a fit started from inside another one, as when new column widths resize
        // the viewport and its filter calls fit again.
        m_fitting = true;
        const int columns = model->columnCount();
        QList<int> widths(columns, 0);
        int used = 0;
        for (int c = 0; c < columns; ++c) {
            if (m_view->isColumnHidden(c))
                continue;
            // Every row's value, not only those in sight, with a little air after the widest, as the
            // hierarchical grid showed it.
            const int content =
                qMax(forms::columnContentWidth(m_view, c), m_view->horizontalHeader()->sectionSizeHint(c)) + 6;
            widths[c] = qMax(content, m_minimum.value(c));
            used += widths[c];
        }
        // Left-over width goes to the name column: a 600-pixel viewport over columns of 150, 200
        // and 100 leaves 150 for it. With no spare width, the columns keep their content widths.
        const int spare = m_view->viewport()->width() - used;
        const int name = nameColumn(model);
        if (spare > 0 && name >= 0)
            widths[name] += spare;
        for (int c = 0; c < columns; ++c)
            if (!m_view->isColumnHidden(c))
                m_view->setColumnWidth(c, widths[c]);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Returns the first visible column whose caption contains name in any case; otherwise the last
    // visible column; or -1 when every column is hidden.
    int nameColumn(const QAbstractItemModel* model) const {
        int last = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (m_view->isColumnHidden(c))
                continue;
            if (model->headerData(c, Qt::Horizontal).toString().contains(u"name", Qt::CaseInsensitive))
                return c;
            last = c;
        }
        return last;
    }

    QPointer<QTableView> m_view;
    QHash<int, int> m_minimum;
    bool m_fitting = false;
};

// The fitter is looked up among the view's children, so setUpListView adds only one per grid
// however often it runs.
ListColumnFitter* fitterOf(QTableView* view) {
    for (QObject* child : view->children())
        if (auto* fitter = dynamic_cast<ListColumnFitter*>(child))
            return fitter;
    return nullptr;
}

} // namespace

void setUpListView(QTableView* view) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    // Tab leaves the list for the next field; the arrows and Page keys move in it.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep one fixed height: the font's line height plus 8 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setHighlightSections(false);
    // The last section does not stretch, because the fitter hands spare width to the name column
    // itself.
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    if (!fitterOf(view))
        new ListColumnFitter(view);
    fitListColumns(view);
}

// Without a fitter, the minimum becomes a plain column width, set once.
void setMinimumColumnWidth(QTableView* view, int column, int pixels) {
    if (ListColumnFitter* fitter = fitterOf(view))
        fitter->setMinimum(column, pixels);
    else
        view->setColumnWidth(column, pixels);
}

void fitListColumns(QTableView* view) {
    if (ListColumnFitter* fitter = fitterOf(view))
        fitter->fit();
}

// Numbers use English grouping: 1000 shown of a total of 2345 gives First 1,000 of 2,345 rows;
// narrow the search. Without a larger total, the more flag gives First 1,000 rows; more match:
// narrow the search. Otherwise the notice is empty.
QString listNotice(int shown, bool more, std::optional<int> total, const QString& noun) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (total && *total > shown)
        return QStringLiteral("First %1 of %2 %3; narrow the search")
            .arg(english.toString(shown), english.toString(*total), noun);
    if (more)
        return QStringLiteral("First %1 %2; more match: narrow the search").arg(english.toString(shown), noun);
    return QString();
}

// An inch is 1440 twips, so 300 twips at 96 dpi give 20 pixels, and integer division drops any
// fraction. Without a widget, 96 dpi is assumed.
int twipsToPixels(const QWidget* w, int twips) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return twips * dpi / 1440;
}

} // namespace suite
