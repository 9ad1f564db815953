/*
 * Binds a grid, a notice label and an optional search box to a recordset model, and routes their
 * keys through one event filter. bindList must run before any other method, since every one of
 * them uses the grid, notice and model it stores. Key presses on the search box go to
 * searchBoxKey, those on the grid to gridKey, and whatever neither takes goes to watch, all inside
 * forms::guardFilter. A double-click calls gridChosen. showAnswer fills the model, capped at
 * kShownRows, and builds the notice from the shown count, whether more matched, and an optional
 * total.
 */
#include "patients/patientlist.h"

#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

PatientListWindow::PatientListWindow(QWidget* parent) : QDialog(parent) {
    setModal(true);
}

void PatientListWindow::bindList(QTableView* grid, QLabel* notice, QLineEdit* searchBox, suite::RecordsetModel* model) {
    m_grid = grid;
    m_notice = notice;
    m_searchBox = searchBox;
    // A window's own model is used as it is; otherwise a plain one is made on the grid.
    m_model = model ? model : new suite::RecordsetModel(grid);
    // The limit is set on either model, so a window's own model is capped at kShownRows too.
    m_model->setRowLimit(kShownRows);
    grid->setModel(m_model);
    suite::setUpListView(grid);
    // Without the filter, Enter on the grid would never reach gridKey, and Enter would not choose
    // a row.
    grid->installEventFilter(this);
    forms::on(grid, &QTableView::doubleClicked, this, [this] { gridChosen(); });
    if (searchBox)
        searchBox->installEventFilter(this);
    // The notice stays hidden until showAnswer gives it text.
    m_notice->clear();
    m_notice->hide();
}

void PatientListWindow::showAnswer(const db::Recordset& rs, const std::function<std::optional<int>()>& countAll) {
    const int shown = qMin(rs.recordCount(), kShownRows);
    // Example: 1200 rows give shown 1000 and more true; 40 rows with moreMatched false give shown
    // 40, more false, and no count.
    const bool more = rs.moreMatched() || rs.recordCount() > kShownRows;
    std::optional<int> total;
    // The count runs only when rows are cut, so an answer that fits costs no second query.
    if (countAll && more)
        total = countAll();
    m_model->setRecordset(rs);
    const QString notice = suite::listNotice(shown, more, total, m_noun);
    m_notice->setText(notice);
    // An empty notice hides the label rather than leaving a blank line under the grid.
    m_notice->setVisible(!notice.isEmpty());
}

void PatientListWindow::clearAnswer() {
    m_model->clear();
    m_notice->clear();
    m_notice->hide();
}

void PatientListWindow::showEmptyHeader(const QStringList& captions) {
    clearAnswer();
    // Clearing first leaves the header showing the captions over no rows.
    m_model->setHeaders(captions);
}

void PatientListWindow::selectFirstRow() {
    // An empty model leaves the current index as it is.
    if (m_model->rowCount() == 0)
        return;
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->selectRow(0);
}

void PatientListWindow::backToSearch() {
    // With no search box, or a hidden one, the focus stays where it is.
    if (!m_searchBox || !m_searchBox->isVisible())
        return;
    m_searchBox->setFocus(Qt::OtherFocusReason);
    m_searchBox->selectAll();
}

QString PatientListWindow::chosenCell(int column) const {
    const QModelIndex current = m_grid->currentIndex();
    // An invalid index (before a search or with no row chosen) or a column past the model's
    // columns gives an empty string.
    if (!current.isValid() || column >= m_model->columnCount())
        return QString();
    return m_model->text(current.row(), column);
}

void PatientListWindow::setColumnTwips(int column, int twips) {
    // The designed width is the least the column gets: a heading or a value wider than it shows whole. A
    // column designed without width is not shown.
    m_grid->setColumnHidden(column, twips == 0);
    // The twips are converted to pixels for this window.
    suite::setMinimumColumnWidth(m_grid, column, suite::twipsToPixels(this, twips));
}

bool PatientListWindow::searchBoxKey(QKeyEvent* key) {
    if (formparts::isEnter(key)) {
        searchBoxEnter();
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        searchBoxDown();
        return true;
    }
    // Any other key is taken only when upperCaseTyped reports that it handled it.
    return formparts::upperCaseTyped(m_searchBox, key);
}

void PatientListWindow::searchBoxDown() {
    // Only the focus moves here; no row is made current.
    if (m_grid->isVisible())
        m_grid->setFocus();
}

bool PatientListWindow::gridKey(QKeyEvent* key) {
    // The grid takes only Enter; arrows and other keys keep their normal handling.
    if (!formparts::isEnter(key))
        return false;
    gridChosen();
    return true;
}

bool PatientListWindow::watch(QObject*, QEvent*) {
    return false;
}

bool PatientListWindow::eventFilter(QObject* watched, QEvent* event) {
    return forms::guardFilter([&] {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key that searchBoxKey does not take falls through to watch rather than being
            // eaten.
            if (m_searchBox && watched == m_searchBox && searchBoxKey(key))
                return true;
            if (watched == m_grid && gridKey(key))
                return true;
        }
        // Non-key events, and keys neither control took, reach watch, which takes nothing by
        // default.
        return watch(watched, event);
    });
}
