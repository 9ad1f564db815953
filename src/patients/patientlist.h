#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QVariantList>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;

namespace suite {
class RecordsetModel;
}

// A procedure and its values: the lists never put a search text into a statement.
struct ProcedureCall {
    QString procedure;
    QVariantList values;
};

// The one base of the patient list windows (the in-patient list, the two pick lists, the out-patient display
// list, the nursing station's patient search and the walk-in update's search list): a grid bound to the
// answer of a search, with the notice under it when the answer holds more rows than the list shows; a
// search box whose typed letters are upper-cased, with Enter and the Down arrow; Enter and double-click on
// the grid. Every key, click and focus change of the list runs inside the error boundary, so a failing
// search shows one message and leaves the window with what was typed.
class PatientListWindow : public QDialog {
    Q_OBJECT
public:
    // The most rows a list shows: a longer list helps nobody pick a patient (a search by name answers far
    // fewer).
    static constexpr int kShownRows = 1000;

    suite::RecordsetModel* model() const { return m_model; }

protected:
    explicit PatientListWindow(QWidget* parent = nullptr);

    // Called once the form is set up: the grid, the notice label under it, the search box if any, and the
    // grid's model when the window brings its own (the list makes a plain one otherwise).
    void bindList(QTableView* grid, QLabel* notice, QLineEdit* searchBox = nullptr,
                  suite::RecordsetModel* model = nullptr);

    // Shows an answer (its first kShownRows rows) and says under the grid when more matched, whether the
    // search cut its answer or the list cuts it. countAll, when given, counts every match; it runs only
    // when more matched.
    void showAnswer(const db::Recordset& rs, const std::function<std::optional<int>()>& countAll = {});
    // What the list's rows are, as its notice names them ("patients" unless said).
    void setListNoun(const QString& noun) { m_noun = noun; }
    // Empties the grid and the notice.
    void clearAnswer();
    // An empty list showing these captions as its header.
    void showEmptyHeader(const QStringList& captions);
    // The current row made the first one, selected, when the list has rows.
    void selectFirstRow();
    // After a refusal: the keyboard back in the search text, the text selected, so the next name typed
    // replaces it and Enter searches instead of taking the refused row again.
    void backToSearch();
    // The current row's cell as text ("" before a search or outside the answer's columns).
    QString chosenCell(int column) const;
    // A column's width in twips.
    void setColumnTwips(int column, int twips);

    QTableView* grid() const { return m_grid; }
    QLineEdit* searchBox() const { return m_searchBox; }

    // The list's keys; true when the key is taken. By default Enter in the search box runs
    // searchBoxEnter(), the Down arrow searchBoxDown(), typed letters go in upper case; Enter on the grid
    // runs gridChosen(), as a double-click does.
    virtual bool searchBoxKey(QKeyEvent* key);
    virtual void searchBoxEnter() {}
    // Makes the first row current and gives the grid the focus, when it is visible and has rows.
    virtual void searchBoxDown();
    virtual bool gridKey(QKeyEvent* key);
    virtual void gridChosen() {}
    // Events of the other controls a window watches (installEventFilter(this)); true eats the event.
    virtual bool watch(QObject* watched, QEvent* event);

private:
    bool eventFilter(QObject* watched, QEvent* event) final;

    QTableView* m_grid = nullptr;
    QLabel* m_notice = nullptr;
    QString m_noun = QStringLiteral("patients");
    QLineEdit* m_searchBox = nullptr;
    suite::RecordsetModel* m_model = nullptr;
};
