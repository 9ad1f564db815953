/*
 * Shows a modal pick list of towns or civil status that queries the database directly as the user
 * searches. The constructor builds the search box, grid and buttons, then runs the first search
 * with the given text. Enter in the box searches again and Down moves into the grid. Enter in the
 * grid, a double-click or Select chooses the current row. choose copies every column of that row
 * and accepts, and runCodeSearchList turns the chosen row into an address or civil-status record.
 */
#include "suite/codesearchlist.h"

#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"
#include "suite/recordsetmodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace suite {

namespace {

// The backslash is escaped first, so the backslashes added for % and _ are not doubled again. The
// % appended then makes it a starts-with match under ESCAPE '\'. For example, "5%_A" becomes
// 5\%\_A%, and an empty text becomes "%", which matches every row.
QString likePrefix(QString text) {
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return text + u'%';
}

} // namespace

frmCodeSearchList::frmCodeSearchList(db::Connection& connection, int kind, const QString& text, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_kind(kind) {
    setObjectName(QStringLiteral("frmCodeSearchList"));
    // Any kind other than civil status is treated as the town list.
    setWindowTitle(kind == CivilStatusList ? QStringLiteral("Civil Status") : QStringLiteral("Town / Province"));
    m_txtSearch = new QLineEdit(text, this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // The filter lets eventFilter see the box's keys before the line edit handles them.
    m_txtSearch->installEventFilter(this);
    m_grdList = new QTableView(this);
    m_grdList->setObjectName(QStringLiteral("grdList"));
    m_model = new RecordsetModel(m_grdList);
    m_grdList->setModel(m_model);
    setUpListView(m_grdList);
    m_grdList->installEventFilter(this);
    connect(m_grdList, &QTableView::doubleClicked, this, [this] { choose(); });
    m_cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // With autoDefault off, Enter does not press a button; eventFilter decides what Enter does
    // instead.
    m_cmdSelect->setAutoDefault(false);
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { choose(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search"), this));
    top->addWidget(m_txtSearch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grdList);
    layout->addLayout(buttons);
    resize(520, 380);
    // Searching here fills the grid before exec shows the dialog.
    search();
}

void frmCodeSearchList::search() {
    const QString text = m_txtSearch->text().trimmed();
    db::Recordset rs;
    if (m_kind == CivilStatusList) {
        rs = m_connection.open(QStringLiteral("SELECT CivilStatus AS [Civil Status], CivilStatusID AS Code "
                                              "FROM BUILD_FILE..tbCoCivilStatus WHERE CivilStatus LIKE ? ESCAPE '\\' "
                                              "ORDER BY CivilStatusID"),
                               {likePrefix(text)});
    } else {
        // A row matches when the text equals its zip code exactly or starts its town name.
        rs = m_connection.open(QStringLiteral("SELECT Town, Province, ZipCode AS [Zip Code] FROM BUILD_FILE..tbCoTown "
                                              "WHERE ZipCode = ? OR Town LIKE ? ESCAPE '\\' ORDER BY Town, Province"),
                               {text, likePrefix(text)});
    }
    m_model->setRecordset(rs);
    // Select is disabled on an empty result. Otherwise the first row is preselected, so Enter or
    // Select picks it straight away.
    m_cmdSelect->setEnabled(!rs.isEmpty());
    if (!rs.isEmpty())
        m_grdList->selectRow(0);
    m_grdList->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
}

void frmCodeSearchList::choose() {
    // With no current row, choose returns early and the dialog stays open.
    const int row = m_grdList->currentIndex().isValid() ? m_grdList->currentIndex().row() : -1;
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_chosen.clear();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_chosen << m_model->text(row, c);
    accept();
}

bool frmCodeSearchList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_txtSearch) {
            if (enter) {
                search();
                return true;
            }
            if (key->key() == Qt::Key_Down && m_model->rowCount() > 0) {
                m_grdList->setFocus();
                return true;
            }
            const QString typed = key->text();
            // When compat::upperKey maps the typed character to a different one, the mapped
            // character is inserted instead and the original key is consumed.
            if (typed.size() == 1 && compat::upperKey(typed.at(0)) != typed.at(0)) {
                m_txtSearch->insert(QString(compat::upperKey(typed.at(0))));
                return true;
            }
        } else if (watched == m_grdList && enter) {
            choose();
            return true;
        }
    }
    // Every other event takes the base class's handling.
    return QDialog::eventFilter(watched, event);
}

bool runCodeSearchList(db::Connection& connection, int kind, const QString& text, AddressRecord& address,
                       CivilStatusRecord& civil, bool& cancelled) {
    frmCodeSearchList list(connection, kind, text);
    // Any result other than Accepted, including closing the window, counts as cancelled.
    cancelled = list.exec() != QDialog::Accepted;
    if (cancelled)
        return false;
    const QStringList row = list.chosen();
    if (kind == CivilStatusList) {
        civil = CivilStatusRecord{row.value(0), row.value(1)};
    } else {
        // QStringList::value gives an empty string for a missing column rather than failing.
        address = AddressRecord{row.value(0), row.value(1), row.value(2)};
    }
    return true;
}

} // namespace suite
