// The application's lists widen their columns to what their rows hold, as their models change, and leave a
// list alone once it is going.

#include "platform/forms/wholecolumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

namespace {

// Who asked the model for its shape after its list began to go.
struct Going {
    bool started = false;
    int asked = 0;
};

// A model its list owns and that says it resets as it goes, as a tree widget's own model does: it goes with
// the list's children, after the list's own parts are gone.
class ResettingModel : public QStandardItemModel {
public:
    ResettingModel(std::shared_ptr<Going> going, QObject* parent)
        : QStandardItemModel(parent), m_going(std::move(going)) {}
    ~ResettingModel() override {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (m_going->started)
            ++m_going->asked;
        return QStandardItemModel::rowCount(parent);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        if (m_going->started)
            ++m_going->asked;
        return QStandardItemModel::columnCount(parent);
    }

private:
    std::shared_ptr<Going> m_going;
};

class GoingTree : public QTreeView {
public:
    explicit GoingTree(std::shared_ptr<Going> going) : m_going(std::move(going)) {}
    ~GoingTree() override { m_going->started = true; }

private:
    std::shared_ptr<Going> m_going;
};

} // namespace

class TestWholeColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A value wider than its column widens it when the model takes it.
    void columnWidensToItsRows() {
        QTreeWidget tree;
        tree.setColumnCount(2);
        tree.setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name")});
        tree.header()->setStretchLastSection(false);
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree, 5000));
        tree.header()->resizeSection(1, 20);
        const QString name = QStringLiteral("DELA CRUZ-SANTISTEBAN, MARIA CONCEPCION");
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("1"), name}));
        QVERIFY2(tree.header()->sectionSize(1) >= tree.fontMetrics().horizontalAdvance(name),
                 qPrintable(QStringLiteral("the column is %1 wide for a name of %2")
                                .arg(tree.header()->sectionSize(1))
                                .arg(tree.fontMetrics().horizontalAdvance(name))));
    }

    // A list whose model goes with it (a tree widget's does, and says it resets as it goes): the model's
    // signals come after the list's own parts are gone, and nothing measures that list any more.
    void aListGoingIsNotMeasured() {
        auto going = std::make_shared<Going>();
        auto* tree = new GoingTree(going);
        auto* model = new ResettingModel(going, tree);
        model->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name")});
        model->appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("DELA CRUZ"))});
        tree->setModel(model);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree, 5000));
        // The model changes while the list shows: the list follows it.
        model->appendRow({new QStandardItem(QStringLiteral("2")), new QStandardItem(QStringLiteral("SANTOS"))});
        delete tree;
        QVERIFY(going->started);
        QVERIFY2(going->asked == 0,
                 qPrintable(QStringLiteral("the model was asked its shape %1 time(s) while its list went")
                                .arg(going->asked)));
    }
};

QTEST_MAIN(TestWholeColumns)
#include "test_wholecolumns.moc"
