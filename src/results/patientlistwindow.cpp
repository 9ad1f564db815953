/*
 * A base dialog for patient search lists. A subclass calls bindList once with its form's widgets
 * and then supplies search and process. The base routes the search box's and the grid's key
 * presses, and the grid's double-clicks, to those two methods. Each filtered key runs inside
 * forms::guardFilter. The grid shows a RecordsetModel that showRows and showEmptyHeader refill,
 * and chosenCell reads from it.
 */
#include "results/patientlistwindow.h"

#include "common/sessionstate.h"
#include "platform/compat/vbtext.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

void PatientListWindow::bindList(QComboBox* searchBy, QLineEdit* textSearch, QTableView* grid, bool downToGrid) {
    m_searchBy = searchBy;
    m_textSearch = textSearch;
    m_grid = grid;
    m_downToGrid = downToGrid;
    // The model is parented to the grid, which deletes it.
    m_model = new suite::RecordsetModel(m_grid);
    m_grid->setModel(m_model);
    suite::setUpListView(m_grid);
    // The dialog sees both widgets' keys before they do, and eventFilter decides whether each key
    // goes on.
    m_textSearch->installEventFilter(this);
    m_grid->installEventFilter(this);
    // Choosing a search kind sends the user on to the text.
    forms::on(m_searchBy, &QComboBox::activated, this, [this] {
        if (m_textSearch->isVisible())
            m_textSearch->setFocus();
    });
    forms::on(m_grid, &QTableView::doubleClicked, this, [this] { process(); });
}

void PatientListWindow::showRows(const db::Recordset& rows) {
    // Clearing the captions lets the recordset's column names head the grid.
    m_model->setHeaders({});
    m_model->setRecordset(rows);
    // The first row is highlighted, so Enter or chosenCell works without a click. An empty result
    // leaves no current row, and chosenCell then gives "".
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->selectRow(0);
    }
}

void PatientListWindow::showEmptyHeader(const QStringList& captions) {
    m_model->clear();
    m_model->setHeaders(captions);
}

QString PatientListWindow::chosenCell(int column) const {
    const QModelIndex current = m_grid->currentIndex();
    // Covers a column past a narrower result's last column as well as the case of no highlighted
    // row.
    if (!current.isValid() || column >= m_model->columnCount())
        return QString();
    return m_model->text(current.row(), column);
}

int PatientListWindow::columnCount() const {
    return m_model->columnCount();
}

void PatientListWindow::setColumnTwips(int column, int twips) {
    m_grid->setColumnWidth(column, suite::twipsToPixels(this, twips));
}

void PatientListWindow::clearSearchText() {
    m_textSearch->clear();
    if (m_textSearch->isVisible())
        m_textSearch->setFocus();
}

bool PatientListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Other events, and keys for other watched objects, go on to QDialog unchanged.
    if (event->type() != QEvent::KeyPress || (watched != m_textSearch && watched != m_grid))
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // guardFilter's result becomes the filter's: true swallows the key.
    return forms::guardFilter([&] { return keyPressed(watched, key); });
}

bool PatientListWindow::keyPressed(QObject* watched, const QKeyEvent* key) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_grid) {
        // Keys other than Enter go on to the grid for its own navigation.
        if (!enter)
            return false;
        process();
        return true;
    }
    if (enter) {
        search();
        return true;
    }
    if (key->key() == Qt::Key_Down && m_downToGrid) {
        // The key is swallowed even when the grid is hidden, so the search box never moves its
        // cursor on Down.
        if (m_grid->isVisible())
            m_grid->setFocus();
        return true;
    }
    // Letters come out in capitals, as the hospital's patient files keep names.
    const QString typed = key->text();
    if (typed.size() == 1) {
        // The session's key helper is used when one is set, and compat::upperKey otherwise.
        const QChar upper =
            session().KeyPressHelper ? session().KeyPressHelper->AllUppers(typed.at(0)) : compat::upperKey(typed.at(0));
        // Only a character that changes is inserted by hand, and that key is swallowed. Digits,
        // capitals and keys without exactly one character go through untouched, and the insert
        // replaces any selected text.
        if (upper != typed.at(0)) {
            m_textSearch->insert(QString(upper));
            return true;
        }
    }
    return false;
}
