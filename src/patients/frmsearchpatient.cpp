#include "patients/frmsearchpatient.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace patients {

// The list with a marker column in front: ">" on the row last taken.
class MarkedRecordsetModel : public suite::RecordsetModel {
public:
    using suite::RecordsetModel::RecordsetModel;
    void setMarked(int row) {
        const int before = m_marked;
        m_marked = row;
        for (int r : {before, row})
            if (r >= 0 && r < rowCount())
                Q_EMIT dataChanged(index(r, 0), index(r, 0));
    }
    int marked() const { return m_marked; }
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
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 60));
    p.setPen(Qt::NoPen);
    const QRectF r(20 - size / 2.0, 20 - size / 2.0, size, size);
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    path.cubicTo(r.left(), r.center().y(), r.left() + r.width() * 0.1, r.top(), r.center().x(),
                 r.top() + r.height() * 0.3);
    path.cubicTo(r.right() - r.width() * 0.1, r.top(), r.right(), r.center().y(), r.center().x(), r.bottom());
    p.drawPath(path);
    return pm;
}

const QStringList kCategories = {QStringLiteral("Send Requests / Post charges"),
                                 QStringLiteral("View Clinical Results"), QStringLiteral("Clinical Summary")};

} // namespace

frmSearchPatient& frmSearchPatient::instance() {
    static frmSearchPatient* window = new frmSearchPatient;
    return *window;
}

frmSearchPatient::frmSearchPatient() {
    setObjectName(QStringLiteral("frmSearchPatient"));
    setWindowTitle(QStringLiteral("Patient List"));
    setModal(true);

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* heading = new QLabel(QStringLiteral("Patient Searching"), frame1);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    heading->setFont(f);
    m_picture2 = new QLabel(frame1);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture2->setPixmap(beat(30));
    auto* type = new QGroupBox(QStringLiteral("Patient Type"), frame1);
    auto* typeLayout = new QHBoxLayout(type);
    const QStringList types = {QStringLiteral("In Patient"), QStringLiteral("Out Patient")};
    for (int i = 0; i < 2; ++i) {
        m_optPatientType[i] = new QRadioButton(types[i], type);
        m_optPatientType[i]->setObjectName(QStringLiteral("optPatientType_%1").arg(i));
        typeLayout->addWidget(m_optPatientType[i]);
        connect(m_optPatientType[i], &QRadioButton::clicked, this, [this] { SearchPatients(); });
    }
    m_optPatientType[0]->setChecked(true);
    auto* boxes = new QVBoxLayout;
    const QStringList labels = {QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                                QStringLiteral("Enter Admission Number :")};
    for (int i = 0; i < 3; ++i) {
        m_txtSearch[i] = new QLineEdit(frame1);
        m_txtSearch[i]->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
        m_txtSearch[i]->installEventFilter(this);
        connect(m_txtSearch[i], &QLineEdit::textEdited, this, [this] { SearchPatients(); });
        boxes->addWidget(new QLabel(labels[i], frame1));
        boxes->addWidget(m_txtSearch[i]);
    }
    m_command1 = new QPushButton(QStringLiteral("&Search"), frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setAutoDefault(false);
    connect(m_command1, &QPushButton::clicked, this, [this] { SearchPatients(); });

    m_frame3 = new QGroupBox(QStringLiteral("Search Category"), frame1);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    auto* categories = new QVBoxLayout(m_frame3);
    for (int i = 0; i < 3; ++i) {
        m_label7[i] = new QLabel(kCategories[i], m_frame3);
        m_label7[i]->setObjectName(QStringLiteral("Label7_%1").arg(i));
        m_label7[i]->installEventFilter(this);
        categories->addWidget(m_label7[i]);
    }
    m_image2 = new QLabel(QStringLiteral("\u25B6"), m_frame3);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->hide();
    m_frame3->installEventFilter(this);
    auto* procedures = new QGroupBox(QStringLiteral("Clinical Procedures"), frame1);
    auto* procLayout = new QVBoxLayout(procedures);
    for (int i = 0; i < 3; ++i) {
        m_lblProcedures[i] = new QLabel(kCategories[i], procedures);
        m_lblProcedures[i]->setObjectName(QStringLiteral("lblProcedures_%1").arg(i));
        m_lblProcedures[i]->installEventFilter(this);
        procLayout->addWidget(m_lblProcedures[i]);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(m_picture2);
    top->addWidget(heading, 1);
    auto* left = new QVBoxLayout(frame1);
    left->addLayout(top);
    left->addWidget(type);
    left->addLayout(boxes);
    left->addWidget(m_command1);
    left->addWidget(m_frame3);
    left->addWidget(procedures);
    left->addStretch();
    frame1->setFixedWidth(280);

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("MSHFlexList"));
    m_model = new patients::MarkedRecordsetModel(m_list);
    m_model->setColumnNames({QString(), QStringLiteral("Hospital #"), QStringLiteral("Admission #"),
                             QStringLiteral("Patient Name"), QStringLiteral("admission date"),
                             QStringLiteral("Billing Date")});
    m_model->setHeaders({QString(), QStringLiteral("Hospital #"), QStringLiteral("ADM. Num."),
                         QStringLiteral(" Patient Name"), QStringLiteral("Admission Date"),
                         QStringLiteral("Billing Date")});
    m_list->setModel(m_model);
    suite::setUpListView(m_list);
    m_list->verticalHeader()->hide();
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& i) { takePatient(i.row(), false); });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { takePatient(i.row(), true); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(m_list, 1);

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, [this] {
        m_frame = 1 - m_frame;
        m_picture2->setPixmap(beat(m_frame == 0 ? 30 : 24));
    });
    resize(980, 560);
}

int frmSearchPatient::exec() {
    for (QLabel* l : m_label7)
        l->setStyleSheet(QStringLiteral("color: blue"));
    for (QLabel* l : m_lblProcedures)
        l->setEnabled(false);
    m_frame3->setEnabled(false);
    m_timer1->start();
    SearchPatients();
    const int r = QDialog::exec();
    m_timer1->stop();
    return r;
}

void frmSearchPatient::SearchPatients() {
    m_list->setEnabled(true);
    m_list->setUpdatesEnabled(false);
    const db::Recordset rs =
        common::userConnection().call(QStringLiteral("STATION..spKidney_GetPatient"),
                                      {m_optPatientType[0]->isChecked() ? QStringLiteral("A") : QStringLiteral("O"),
                                       m_txtSearch[0]->text(), m_txtSearch[1]->text(), m_txtSearch[2]->text()});
    m_model->setMarked(-1);
    m_model->setRecordset(rs);
    const int unit = m_list->width() / 13 + suite::twipsToPixels(this, 350);
    m_list->setColumnWidth(0, suite::twipsToPixels(this, 300));
    m_list->setColumnWidth(1, unit);
    m_list->setColumnWidth(2, unit);
    m_list->setColumnWidth(3, unit * 4);
    m_list->setColumnWidth(4, unit + suite::twipsToPixels(this, 1200));
    m_list->setColumnWidth(5, unit + suite::twipsToPixels(this, 1200));
    m_list->setEnabled(!rs.isEmpty());
    if (!rs.isEmpty())
        m_list->setCurrentIndex(m_model->index(0, 1));
    m_list->setUpdatesEnabled(true);
}

int frmSearchPatient::markedRow() const {
    return m_model->marked();
}

void frmSearchPatient::takePatient(int row, bool doubleClick) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!doubleClick) {
        for (QLabel* l : m_lblProcedures)
            l->setEnabled(true);
        m_frame3->setEnabled(true);
    } else if (m_optPatientType[1]->isChecked() && !m_model->text(row, 5).isEmpty()) {
        forms::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                                     "Please contact BILLING DEPARTMENT for further instructions."),
                      forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Closed Bill"));
        return;
    }
    m_model->setMarked(row);
    const QString hospNum = m_model->text(row, 1).trimmed();
    const QString idNum = m_model->text(row, 2);
    Quorvex::clsPatientSearch& search = *session().PatientSearch;
    search.ValidatePatient(hospNum);
    if (m_optPatientType[0]->isChecked()) {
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

void frmSearchPatient::hoverCategory(int index) {
    for (int i = 0; i < 3; ++i)
        m_label7[i]->setStyleSheet(i == index ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    if (index < 0) {
        m_image2->hide();
        return;
    }
    m_image2->move(m_frame3->width() - m_image2->sizeHint().width() - 6, m_label7[index]->y());
    m_image2->show();
    m_image2->raise();
}

void frmSearchPatient::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible())
        SearchPatients();
}

bool frmSearchPatient::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Each box searches alone: entering it empties the others (the last-name box empties all three).
        for (int i = 0; i < 3; ++i) {
            if (watched != m_txtSearch[i])
                continue;
            for (int j = 0; j < 3; ++j)
                if (j != i || i == 0)
                    m_txtSearch[j]->clear();
        }
    } else if (event->type() == QEvent::Enter) {
        if (watched == m_frame3)
            hoverCategory(-1);
        for (int i = 0; i < 3; ++i) {
            if (watched == m_label7[i])
                hoverCategory(i);
            if (watched == m_lblProcedures[i]) {
                for (int j = 0; j < 3; ++j) {
                    QFont f = m_lblProcedures[j]->font();
                    f.setUnderline(j == i);
                    m_lblProcedures[j]->setFont(f);
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
