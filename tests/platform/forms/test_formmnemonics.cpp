// Every form of the program, read from its .ui file: each Alt key reaches exactly one control of its
// window. The controls whose captions underline a letter are the buttons, check boxes and option buttons,
// the labels that hand the keyboard to a box, the frames with a title, the pages of a tab box and the menus
// of a menu bar; two pages of one tab box or stack never show together, so their controls may share a key.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A control whose caption underlines a letter, and the pages it stands on (a stack's name and the page's
// place in it).
struct Keyed {
    QString name;
    QChar key;
    QList<std::pair<QString, int>> pages;
};

// The letter a caption underlines, if any ("&&" is an ampersand).
QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// Whether two controls can show at the same time: on every stack both stand on, they stand on one page.
bool showTogether(const Keyed& a, const Keyed& b) {
    for (const auto& [stack, page] : a.pages) {
        for (const auto& [otherStack, otherPage] : b.pages) {
            if (stack == otherStack && page != otherPage)
                return false;
        }
    }
    return true;
}

// One widget element being read: its class, name, the caption and buddy its properties give, and how
// many pages its children have made so far (for a stack).
struct Element {
    QString className;
    QString name;
    QString caption;
    bool buddy = false;
    int pages = 0;
};

bool isStack(const QString& className) {
    return className == u"QTabWidget" || className == u"QStackedWidget" || className == u"QToolBox";
}

bool takesKey(const Element& e, const Element* parent) {
    static const QSet<QString> buttons = {QStringLiteral("QPushButton"), QStringLiteral("QToolButton"),
                                          QStringLiteral("QCheckBox"), QStringLiteral("QRadioButton"),
                                          QStringLiteral("QCommandLinkButton"), QStringLiteral("QGroupBox")};
    if (buttons.contains(e.className))
        return true;
    if (e.className == u"QLabel")
        return e.buddy;
    // A menu of a menu bar; the items inside a menu answer their keys only while it is open.
    return e.className == u"QMenu" && parent && parent->className == u"QMenuBar";
}

// The keyed controls of one form.
QList<Keyed> keyedControls(const QString& file, QString& error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return {};
    }
    QXmlStreamReader xml(&f);
    QList<Element> open;
    QList<std::pair<QString, int>> pages;
    QList<Keyed> out;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView tag = xml.name();
            if (tag == u"widget") {
                Element e;
                e.className = xml.attributes().value(QStringLiteral("class")).toString();
                e.name = xml.attributes().value(QStringLiteral("name")).toString();
                if (!open.isEmpty() && isStack(open.last().className))
                    pages.append({open.last().name, open.last().pages++});
                open.append(e);
            } else if ((tag == u"property" || tag == u"attribute") && !open.isEmpty()) {
                property = xml.attributes().value(QStringLiteral("name")).toString();
            } else if ((tag == u"string" || tag == u"cstring") && !open.isEmpty()) {
                const QString text = xml.readElementText();
                if (property == u"text" || property == u"title") {
                    // A page's title belongs to its tab, which shows whenever the tab box does.
                    if (xml.name() == u"string" && property == u"title" && open.size() >= 2 &&
                        open[open.size() - 2].className == u"QTabWidget") {
                        Keyed tab{open.last().name + QStringLiteral(" (tab)"), mnemonicOf(text), pages.mid(0, pages.size() - 1)};
                        if (!tab.key.isNull())
                            out.append(tab);
                    } else {
                        open.last().caption = text;
                    }
                } else if (property == u"buddy") {
                    open.last().buddy = !text.isEmpty();
                }
            }
        } else if (xml.isEndElement()) {
            const QStringView tag = xml.name();
            if (tag == u"property" || tag == u"attribute") {
                property.clear();
            } else if (tag == u"widget") {
                const Element e = open.takeLast();
                const Element* parent = open.isEmpty() ? nullptr : &open.last();
                const QChar key = mnemonicOf(e.caption);
                if (!key.isNull() && takesKey(e, parent))
                    out.append(Keyed{e.name, key, pages});
                if (parent && isStack(parent->className) && !pages.isEmpty())
                    pages.removeLast();
            }
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return out;
}

QStringList allForms() {
    QStringList files;
    QDirIterator it(QStringLiteral(PULMO_SOURCE_DIR "/src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestFormMnemonics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyAltKeyReachesOneControl_data() {
        QTest::addColumn<QString>("file");
        const QStringList files = allForms();
        QVERIFY(files.size() > 50);
        for (const QString& file : files)
            QTest::newRow(qPrintable(QDir(QStringLiteral(PULMO_SOURCE_DIR)).relativeFilePath(file))) << file;
    }
    void everyAltKeyReachesOneControl() {
        QFETCH(QString, file);
        QString error;
        const QList<Keyed> keyed = keyedControls(file, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList shared;
        for (qsizetype i = 0; i < keyed.size(); ++i) {
            for (qsizetype j = i + 1; j < keyed.size(); ++j) {
                if (keyed[i].key == keyed[j].key && showTogether(keyed[i], keyed[j]))
                    shared << QStringLiteral("Alt+%1: %2 and %3").arg(keyed[i].key).arg(keyed[i].name, keyed[j].name);
            }
        }
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(u'\n')));
    }

    // The walk finds a shared key where there is one, and only there.
    void aSharedKeyIsFound() {
        const QChar s = mnemonicOf(QStringLiteral("&Save"));
        QCOMPARE(s, QChar(u'S'));
        QCOMPARE(mnemonicOf(QStringLiteral("Fish && &Chips")), QChar(u'C'));
        QVERIFY(mnemonicOf(QStringLiteral("R&&D")).isNull());
        const Keyed first{QStringLiteral("a"), s, {{QStringLiteral("tabs"), 0}}};
        const Keyed sameTab{QStringLiteral("b"), s, {{QStringLiteral("tabs"), 0}}};
        const Keyed otherTab{QStringLiteral("c"), s, {{QStringLiteral("tabs"), 1}}};
        const Keyed outside{QStringLiteral("d"), s, {}};
        QVERIFY(showTogether(first, sameTab));
        QVERIFY(!showTogether(first, otherTab));
        QVERIFY(showTogether(first, outside));
    }
};

QTEST_MAIN(TestFormMnemonics)
#include "test_formmnemonics.moc"
