#include "suite/recordsetmodel.h"

#include "platform/compat/vbdates.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

namespace {

// The stand-in keeps dates as ISO text; the grids show them as the workstation's general date does.
QString shown(const QString& cell) {
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$)"));
    if (!iso.match(cell).hasMatch())
        return cell;
    const auto when = compat::parseDateTime(cell);
    return when ? compat::generalDate(*when) : cell;
}

} // namespace

namespace suite {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(const db::Recordset& rs) {
    beginResetModel();
    m_rs = rs;
    m_backgrounds.clear();
    m_cellBackgrounds.clear();
    m_sourceColumns.clear();
    for (const QString& name : m_columnNames)
        m_sourceColumns << m_rs.indexOf(name);
    endResetModel();
}

void RecordsetModel::setColumnNames(const QStringList& names) {
    m_columnNames = names;
    setRecordset(db::Recordset(m_rs));
}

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
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void RecordsetModel::setColumnLimit(int n) {
    beginResetModel();
    m_columnLimit = n;
    endResetModel();
}

void RecordsetModel::setRowBackground(int row, const QColor& colour) {
    m_backgrounds.insert(row, colour);
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

void RecordsetModel::setCellBackground(int row, int column, const QColor& colour) {
    m_cellBackgrounds.insert({row, column}, colour);
    Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::BackgroundRole});
}

void RecordsetModel::clearBackgrounds() {
    m_backgrounds.clear();
    m_cellBackgrounds.clear();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QString RecordsetModel::text(int row, int column) const {
    const int source = sourceColumn(column);
    if (source < 0)
        return QString();
    const QVariant v = m_rs.at(row, source);
    return v.isNull() ? QString() : v.toString();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rs.recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    int n = m_rs.fieldCount() > 0 ? m_rs.fieldCount() : int(m_headers.size());
    if (!m_columnNames.isEmpty())
        n = int(m_columnNames.size());
    return m_columnLimit >= 0 ? qMin(n, m_columnLimit) : n;
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shown(text(index.row(), index.column()));
    if (role == Qt::BackgroundRole) {
        const auto cell = m_cellBackgrounds.constFind({index.row(), index.column()});
        if (cell != m_cellBackgrounds.constEnd())
            return *cell;
        const auto it = m_backgrounds.constFind(index.row());
        if (it != m_backgrounds.constEnd())
            return *it;
    }
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_headers.size())
        return m_headers.at(section);
    if (!m_columnNames.isEmpty())
        return m_columnNames.value(section);
    return m_rs.fieldName(section);
}

void setUpListView(QTableView* view) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
}

int twipsToPixels(const QWidget* w, int twips) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return twips * dpi / 1440;
}

} // namespace suite
