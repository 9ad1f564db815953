#pragma once

#include "patients/patientlist.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;

// What the charge-slip, cancellation, ledger and discharge windows share.
namespace chargeslips {

// A message titled "Message".
void message(const QString& text, forms::Icon icon = forms::Icon::None);

// The colours of a listed request by its reference: light pink for a receipt; blue with the window's
// background colour as text for any other reference (an empty one included).
struct RowColours {
    QColor background;
    QColor text; // invalid: the grid's own
};
RowColours referenceColours(const QString& reference);

// An entry box's key, inside the error boundary: Enter runs `enter`, a typed letter goes in in capitals;
// true when the key was taken.
bool entryBoxKey(QLineEdit* box, QKeyEvent* key, const std::function<void()>& enter);

// A number as the windows write it into a box: no grouping, no trailing zeros ("150", "33.33").
QString plainNumber(double value);

// The small status pictures of the lists: a notice cleared or not, a request form printed or not, a
// notice's patient cleared or open.
enum class Picture { Check, Uncheck, Printed, Unprinted, Clear, Open };
QIcon picture(Picture which);

// A label that serves as a button ("Proceed", "Print Request Form"): navy text at first, purple while the
// mouse is pressed on it, swapping between the two at every mouse move over it; a click (press and release
// on it) runs `clicked` inside the error boundary.
class ClickableLabel : public QObject {
    Q_OBJECT
public:
    ClickableLabel(QLabel* label, std::function<void()> clicked);

    static QColor navy() { return QColor(0, 0, 128); }
    static QColor purple() { return QColor(128, 0, 128); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(const QColor& colour);

    QLabel* m_label;
    std::function<void()> m_clicked;
    bool m_purple = false;
};

} // namespace chargeslips

// The model of the request lists: a row's text colour and a picture in the first column, besides the row
// colours every list grid has.
class SlipListModel : public suite::RecordsetModel {
    Q_OBJECT
public:
    using suite::RecordsetModel::RecordsetModel;

    void setRowForeground(int row, const QColor& colour);
    void setRowPicture(int row, const QIcon& picture);
    void clearRowLooks();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QColor> m_foregrounds;
    QHash<int, QIcon> m_pictures;
};

// The request lists of the charge-slip search and the prepaid requests: a search box, a grid whose first
// column is a narrow fixed column (a picture at most) followed by the procedure's columns, rows coloured by
// their slip or receipt reference, and the widths of the two lists (columns 1 and 7 hidden).
class SlipListWindow : public PatientListWindow {
    Q_OBJECT
protected:
    explicit SlipListWindow(QWidget* parent = nullptr) : PatientListWindow(parent) {}

    // Call once the form is set up.
    void bindSlipList(QTableView* grid, QLabel* notice, QLineEdit* searchBox);
    SlipListModel* slipModel() const { return m_model; }

    // Runs the list procedure with the department and the search text. No row: "No Patient Found." and
    // the grid keeps what it showed; false. Rows: the grid shows them, coloured by the reference in grid
    // column `referenceColumn`, and the widths are set (lastWidth, when above 0, for grid column 8).
    bool search(const QString& procedure, const QString& text, int referenceColumn, int lastWidth);

private:
    SlipListModel* m_model = nullptr;
};
