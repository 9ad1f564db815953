/*
 * Runs the single patient search dialog: a marked list of admissions or walk-in visits, three
 * search boxes, category labels with a hover pointer, and a beating heart picture. SearchPatients
 * builds the procedure from the patient type and the three boxes, runs it on the user connection
 * and refills the list, clearing the marker. A click takes a row and enables the procedures, while
 * gridChosen takes the current row as a double-click, which may refuse a closed bill. Taking a row
 * marks it and validates the patient and the admission or out-patient visit in the session,
 * setting the chosen room class.
 */
#include "patients/frmsearchpatient.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/frmsearchpatientrules.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/readablecolours.h"
#include "suite/recordsetmodel.h"

#include "ui_frmsearchpatient.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace patients {

// The list with a marker column in front: ">" on the row last taken.
class MarkedRecordsetModel : public suite::RecordsetModel {
public:
    using suite::RecordsetModel::RecordsetModel;
    // Only the old and new marked rows are repainted; -1 clears the marker and is skipped as out
    // of range.
    void setMarked(int row) {
        const int before = m_marked;
        m_marked = row;
        for (int r : {before, row})
            if (r >= 0 && r < rowCount())
                Q_EMIT dataChanged(index(r, 0), index(r, 0));
    }
    int marked() const { return m_marked; }
    // Column 0 shows only the marker for display; its other roles and every other column come from
    // the recordset.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == 0 && role == Qt::DisplayRole)
            return index.row() == m_marked ? QStringLiteral(">") : QString();
        return suite::RecordsetModel::data(index, role);
    }

private:
    int m_marked = -1;
};

} // namespace patients

namespace {

// The two pictures the window's animation swaps: a heart in two sizes.
QPixmap beat(int size) {
    // Drawn on a 40×40 transparent square centred at (20,20); size 30 spans 5 to 35, and size 24
    // spans 8 to 32.
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 60));
    p.setPen(Qt::NoPen);
    const QRectF r(20 - size / 2.0, 20 - size / 2.0, size, size);
    QPainterPath path;
    // Both curves start and end at the bottom point and meet at the dip, 30% of the way down from
    // the top.
    path.moveTo(r.center().x(), r.bottom());
    path.cubicTo(r.left(), r.center().y(), r.left() + r.width() * 0.1, r.top(), r.center().x(),
                 r.top() + r.height() * 0.3);
    path.cubicTo(r.right() - r.width() * 0.1, r.top(), r.right(), r.center().y(), r.center().x(), r.bottom());
    p.drawPath(path);
    return pm;
}

} // namespace

frmSearchPatient& frmSearchPatient::instance() {
    static frmSearchPatient* window = new frmSearchPatient;
    return *window;
}

frmSearchPatient::frmSearchPatient() : ui(std::make_unique<Ui::frmSearchPatient>()) {
    ui->setupUi(this);
    m_model = new patients::MarkedRecordsetModel(ui->MSHFlexList);
    // The column order matches the indexes takePatient reads: 1 is the hospital number, 2 the
    // admission number, 5 the billing date.
    m_model->setColumnNames({QString(), QStringLiteral("Hospital #"), QStringLiteral("Admission #"),
                             QStringLiteral("Patient Name"), QStringLiteral("admission date"),
                             QStringLiteral("Billing Date")});
    m_model->setHeaders({QString(), QStringLiteral("Hospital #"), QStringLiteral("ADM. Num."),
                         QStringLiteral(" Patient Name"), QStringLiteral("Admission Date"),
                         QStringLiteral("Billing Date")});
    bindList(ui->MSHFlexList, ui->lblListNotice, nullptr, m_model);
    ui->MSHFlexList->verticalHeader()->hide();
    ui->Picture2->setPixmap(beat(30));
    m_txtSearch = {ui->txtSearch_0, ui->txtSearch_1, ui->txtSearch_2};
    m_label7 = {ui->Label7_0, ui->Label7_1, ui->Label7_2};
    m_lblProcedures = {ui->lblProcedures_0, ui->lblProcedures_1, ui->lblProcedures_2};
    // The pointer beside the category under the mouse; a picture placed by hand, outside the frame's layout.
    m_image2 = new QLabel(QStringLiteral("\u25B6"), ui->Frame3);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->hide();
    for (QLineEdit* box : m_txtSearch)
        box->installEventFilter(this);
    for (QLabel* label : m_label7 + m_lblProcedures)
        label->installEventFilter(this);
    ui->Frame3->installEventFilter(this);
    // Choosing either patient type reruns the search.
    for (QRadioButton* option : {ui->optPatientType_0, ui->optPatientType_1})
        forms::on(option, &QRadioButton::clicked, this, &frmSearchPatient::SearchPatients);
    forms::on(ui->Command1, &QPushButton::clicked, this, &frmSearchPatient::SearchPatients);
    forms::on(ui->MSHFlexList, &QTableView::clicked, this,
              [this](const QModelIndex& i) { takePatient(i.row(), false); });
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(500);
    // Every 500 ms the frame flips between 0 and 1, swapping the 30 and 24 pixel hearts.
    forms::on(m_timer1, &QTimer::timeout, this, [this] {
        m_frame = 1 - m_frame;
        ui->Picture2->setPixmap(beat(m_frame == 0 ? 30 : 24));
    });
}

frmSearchPatient::~frmSearchPatient() = default;

QTableView* frmSearchPatient::MSHFlexList() const {
    return ui->MSHFlexList;
}

int frmSearchPatient::exec() {
    // Each opening resets the category colours and disables the procedures and their frame until a
    // row is taken.
    for (QLabel* l : m_label7)
        forms::designedText(l, Qt::blue);
    for (QLabel* l : m_lblProcedures)
        l->setEnabled(false);
    ui->Frame3->setEnabled(false);
    m_timer1->start();
    forms::guard([this] { SearchPatients(); });
    const int r = QDialog::exec();
    // The animation stops once exec returns, whatever the result.
    m_timer1->stop();
    return r;
}

void frmSearchPatient::SearchPatients() {
    const ProcedureCall call = searchpatient::searchCall(ui->optPatientType_0->isChecked(), ui->txtSearch_0->text(),
                                                         ui->txtSearch_1->text(), ui->txtSearch_2->text());
    const db::Recordset rs = common::userConnection().call(call.procedure, call.values);
    // The marker is cleared before the new rows are shown, because the old row number no longer
    // matches them.
    m_model->setMarked(-1);
    showAnswer(rs);
    // An empty answer disables the list; otherwise the current cell is row 0, column 1, just past
    // the marker column.
    ui->MSHFlexList->setEnabled(!rs.isEmpty());
    if (!rs.isEmpty())
        ui->MSHFlexList->setCurrentIndex(m_model->index(0, 1));
}

int frmSearchPatient::markedRow() const {
    return m_model->marked();
}

void frmSearchPatient::takePatient(int row, bool doubleClick) {
    // Out-of-range rows are ignored, including the -1 that gridChosen passes when there is no
    // current cell.
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!doubleClick) {
        for (QLabel* l : m_lblProcedures)
            l->setEnabled(true);
        ui->Frame3->setEnabled(true);
    } else if (searchpatient::closedBillRefused(ui->optPatientType_1->isChecked(), m_model->text(row, 5))) {
        forms::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                                     "Please contact BILLING DEPARTMENT for further instructions."),
                      forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Closed Bill"));
        return;
    }
    m_model->setMarked(row);
    // Only the hospital number is trimmed; the admission number goes on as the list shows it.
    const QString hospNum = m_model->text(row, 1).trimmed();
    const QString idNum = m_model->text(row, 2);
    Quorvex::clsPatientSearch& search = *session().PatientSearch;
    search.ValidatePatient(hospNum);
    // With the first type option the number is validated as an admission and its room class kept;
    // otherwise it is opened as an out-patient visit with room class "A".
    if (ui->optPatientType_0->isChecked()) {
        if (search.ValidateAdmission(idNum))
            session().ChosenRoomClass = search.Admission().Room().RoomClassID;
        else
            forms::msgBox(QStringLiteral("No Records Found!"));
    } else {
        if (search.PatientClass().clsOutPatient->OpenOutPatient(idNum, hospNum))
            session().ChosenRoomClass = QStringLiteral("A");
        else
            forms::msgBox(QStringLiteral("No Records Found!"));
    }
}

void frmSearchPatient::gridChosen() {
    const QModelIndex current = ui->MSHFlexList->currentIndex();
    takePatient(current.isValid() ? current.row() : -1, true);
}

void frmSearchPatient::hoverCategory(int index) {
    // The hovered category turns red and the others blue; -1 turns them all blue and hides the
    // pointer.
    for (int i = 0; i < 3; ++i)
        forms::designedText(m_label7[i], i == index ? QColor(Qt::red) : QColor(Qt::blue));
    if (index < 0) {
        m_image2->hide();
        return;
    }
    // The pointer sits 6 pixels in from the frame's right edge, level with the label's top.
    m_image2->move(ui->Frame3->width() - m_image2->sizeHint().width() - 6, m_label7[index]->y());
    m_image2->show();
    m_image2->raise();
}

void frmSearchPatient::underlineProcedure(int index) {
    // Only the entered procedure is underlined, and the underline stays after the mouse leaves
    // until another procedure is entered.
    for (int j = 0; j < 3; ++j) {
        QFont f = m_lblProcedures[j]->font();
        f.setUnderline(j == index);
        m_lblProcedures[j]->setFont(f);
    }
}

void frmSearchPatient::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each resize of the visible dialog reruns the search and refills the list.
    if (isVisible())
        forms::guard([this] { SearchPatients(); });
}

bool frmSearchPatient::watch(QObject* watched, QEvent* event) {
    // A failed cast gives a null pointer, whose index is -1, so labels and the frame fall through
    // to the Enter branch.
    const int box = int(m_txtSearch.indexOf(qobject_cast<QLineEdit*>(watched)));
    if (box >= 0 && event->type() == QEvent::FocusIn) {
        // Entering a box clears the boxes the rules name for it.
        for (int j : searchpatient::boxesEmptiedOnEntering(box))
            m_txtSearch[j]->clear();
    } else if (box >= 0 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The search runs with the boxes as they stand, before the key's character reaches its box; a failed
        // search still lets the key through.
        if (searchpatient::keySearches(key->key(), key->text()))
            forms::guard([this] { SearchPatients(); });
    } else if (event->type() == QEvent::Enter) {
        // Entering the frame itself clears the hover; entering a label inside it sets the hover
        // again.
        if (watched == ui->Frame3)
            hoverCategory(-1);
        const int category = int(m_label7.indexOf(qobject_cast<QLabel*>(watched)));
        if (category >= 0)
            hoverCategory(category);
        const int procedure = int(m_lblProcedures.indexOf(qobject_cast<QLabel*>(watched)));
        if (procedure >= 0)
            underlineProcedure(procedure);
    }
    // Every event still goes on to its widget.
    return false;
}
