// Texts are drawn as Qt's text layout shapes them in the pages' face, and measured by what is drawn. The face
// keeps what the layout answers for single characters and their neighbours, so that a page's thousands of
// values are not laid out one by one; whatever a text holds, its glyphs, their places and its width must be
// those the layout gives the whole text.

#include "platform/reports/textmetrics.h"
#include "scriptnames.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

// One glyph as a text draws it: its font, its index and its place from the start of the baseline, in ems.
struct Placed {
    QString font;
    quint32 glyph = 0;
    QPointF place;
};

// A font Qt stands in where no installed font has a glyph has no font file behind it, and no family to ask for.
QString fontOf(const QRawFont& font) {
    if (font.fontTable("head").isEmpty())
        return QStringLiteral("(no font)");
    return font.familyName() + u'|' + font.styleName();
}

QList<Placed> sorted(QList<Placed> glyphs) {
    std::sort(glyphs.begin(), glyphs.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.font, a.glyph) < std::tie(b.font, b.glyph) ||
               (a.font == b.font && a.glyph == b.glyph &&
                std::pair(a.place.x(), a.place.y()) < std::pair(b.place.x(), b.place.y()));
    });
    return glyphs;
}

QList<Placed> glyphsOf(const reports::ShapedText& shaped) {
    QList<Placed> out;
    for (const reports::ShapedRun& run : shaped.runs) {
        for (qsizetype i = 0; i < run.glyphs.size(); ++i)
            out << Placed{fontOf(run.font), run.glyphs[i], run.places[i]};
    }
    return sorted(out);
}

// The whole text laid out by Qt on one line, in the face as the pages use it: DejaVu Sans at the reference size,
// its design metrics, no hinting, no kerning, no ligatures (its letters spaced at 100 %).
struct Laid {
    QList<Placed> glyphs;
    double advance = 0;
};

Laid laidOut(const QString& text, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    font.setPixelSize(int(reports::Face::kReferencePixels));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    Laid laid;
    const double em = reports::Face::kReferencePixels;
    laid.advance = line.horizontalAdvance() / em;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            laid.glyphs << Placed{fontOf(run.rawFont()), run.glyphIndexes()[i],
                                  QPointF(run.positions()[i].x() / em, (run.positions()[i].y() - line.ascent()) / em)};
    }
    laid.glyphs = sorted(laid.glyphs);
    return laid;
}

QString differences(const QList<Placed>& shaped, const QList<Placed>& laid) {
    QStringList out;
    if (shaped.size() != laid.size())
        out << QStringLiteral("%1 glyphs drawn, %2 laid out").arg(shaped.size()).arg(laid.size());
    for (qsizetype i = 0; i < qMin(shaped.size(), laid.size()); ++i) {
        const Placed& a = shaped[i];
        const Placed& b = laid[i];
        if (a.font != b.font || a.glyph != b.glyph || qAbs(a.place.x() - b.place.x()) > 1e-6 ||
            qAbs(a.place.y() - b.place.y()) > 1e-6)
            out << QStringLiteral("glyph %1 of %2 at %3,%4 drawn; %5 of %6 at %7,%8 laid out")
                       .arg(a.glyph)
                       .arg(a.font)
                       .arg(a.place.x())
                       .arg(a.place.y())
                       .arg(b.glyph)
                       .arg(b.font)
                       .arg(b.place.x())
                       .arg(b.place.y());
    }
    return out.join(u'\n');
}

} // namespace

class TestTextShaping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shapedAsTheLayoutShapesTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("a name") << QStringLiteral("DELA CRUZ, JUAN SANTOS") << false;
        QTest::newRow("bold capitals and a figure") << QStringLiteral("ARTERIAL BLOOD GAS (ABG) 1,250,000.50") << true;
        QTest::newRow("the font's ligatures")
            << QStringLiteral("findings of fluid overload, difficult office flow; affluent, baffled") << false;
        QTest::newRow("accents typed after their letters") << QStringLiteral("GONZA\u0301LEZ, NIN\u0303A") << false;
        QTest::newRow("accents typed after their letters, bold")
            << QStringLiteral("GONZA\u0301LEZ, NIN\u0303A") << true;
        QTest::newRow("accented letters") << QStringLiteral("GONZ\u00c1LEZ, NI\u00d1A, PE\u00d1A") << false;
        QTest::newRow("accents on letters that have no accented form")
            << QStringLiteral("q\u0301 x\u0303 Q\u0301 W\u0308") << false;
        QTest::newRow("an accent at the start and after a blank") << QStringLiteral("\u0301A B \u0303C") << false;
        QTest::newRow("a character the faces lack") << QStringLiteral("DELA CRUZ, JUAN \u4e2d 14") << false;
        QTest::newRow("Greek and Cyrillic")
            << QStringLiteral("\u0391\u0392\u0393 \u03b4\u03bf\u03ba \u0418\u0432\u0430\u043d\u043e\u0432") << false;
        QTest::newRow("a word written from right to left")
            << QStringLiteral("ABC \u05e9\u05dc\u05d5\u05dd DEF") << false;
        QTest::newRow("empty") << QString() << false;
        // Names as another system stores them in the patient master, in scripts a machine may have no font for.
        for (const auto& [script, name] : scriptNames())
            QTest::newRow(qPrintable(script)) << name << false;
    }
    // Drawn twice: the second time from what the face kept of the first.
    void shapedAsTheLayoutShapesTheWholeText() {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        const reports::Face& face = reports::Face::of(bold);
        const Laid laid = laidOut(text, bold);
        for (int time = 1; time <= 2; ++time) {
            const reports::ShapedText shaped = face.shaped(text);
            const QString different = differences(glyphsOf(shaped), laid.glyphs);
            QVERIFY2(different.isEmpty(), qPrintable(QStringLiteral("time %1:\n%2").arg(time).arg(different)));
            QVERIFY2(qAbs(shaped.advance - laid.advance) < 1e-6,
                     qPrintable(QStringLiteral("%1 ems drawn, %2 laid out").arg(shaped.advance).arg(laid.advance)));
            QVERIFY(qAbs(face.ems(text) - laid.advance) < 1e-6);
        }
    }

    // Every letter of a text is drawn as a glyph of its own, the font's ligatures too: a PDF's text layer reads
    // each glyph back as the characters it was drawn for, and a ligature's glyph reads as a character of its
    // own (U+FB01 for "fi"), which no search for the word finds.
    void everyLetterHasItsGlyph_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("weight");
        QTest::newRow("fi, ffi, ff, fl, ffl")
            << QStringLiteral("difficult office efficient Griffin-Maffei fluid baffled affluent") << QString();
        QTest::newRow("bold") << QStringLiteral("Difficult offices, efficient staff") << QStringLiteral("bold");
    }
    void everyLetterHasItsGlyph() {
        QFETCH(QString, text);
        QFETCH(QString, weight);
        const reports::Face& face = reports::Face::of(weight == u"bold");
        const reports::ShapedText shaped = face.shaped(text);
        QCOMPARE(shaped.runs.size(), 1);
        const QRawFont& font = shaped.runs[0].font;
        QList<quint32> letters;
        for (const QChar c : text)
            letters << font.glyphIndexesForString(QString(c)).value(0);
        QCOMPARE(shaped.runs[0].glyphs, letters);
    }

    // A text that another system stored with the characters it ends its lines with, or with a tab: cut into
    // lines, each name stands on a line of its own; drawn, every letter of both names has its glyph. No letter
    // is dropped or joined to the next.
    void linesEndedAsOtherSystemsEndThem_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("line separator") << QStringLiteral("\u2028");
        QTest::newRow("paragraph separator") << QStringLiteral("\u2029");
        QTest::newRow("form feed") << QStringLiteral("\f");
        QTest::newRow("carriage return") << QStringLiteral("\r");
        QTest::newRow("carriage return and line feed") << QStringLiteral("\r\n");
        QTest::newRow("line feed") << QStringLiteral("\n");
        QTest::newRow("vertical tab") << QStringLiteral("\v");
        QTest::newRow("next line") << QStringLiteral("\u0085");
        QTest::newRow("tab") << QStringLiteral("\t");
    }
    void linesEndedAsOtherSystemsEndThem() {
        QFETCH(QString, between);
        const QString text = QStringLiteral("SANTOS") + between + QStringLiteral("REYES");
        const reports::TextMeasure measure(reports::PageSetup{});
        // Eight columns: room for either name, not for both.
        QCOMPARE(measure.wrap(text, 8, 1.0, false), (QStringList{QStringLiteral("SANTOS"), QStringLiteral("REYES")}));
        const reports::Face& face = reports::Face::of(false);
        QList<quint32> letters;
        for (const reports::ShapedRun& run : face.shaped(QStringLiteral("SANTOSREYES")).runs)
            letters << run.glyphs;
        QList<quint32> drawn;
        for (const reports::ShapedRun& run : face.shaped(text).runs) {
            for (const quint32 glyph : run.glyphs) {
                if (letters.contains(glyph))
                    drawn << glyph;
            }
        }
        QCOMPARE(drawn, letters);
    }

    // A name whose accents were typed after their letters is drawn and measured as the name typed with its
    // accented letters: the same glyphs at the same places, the same width, so that it wraps where that does.
    void accentsTypedAfterTheirLettersAreTheAccentedLetters() {
        const QString typed = QStringLiteral("GONZA\u0301LEZ, NIN\u0303A"),
                      accented = QStringLiteral("GONZ\u00c1LEZ, NI\u00d1A");
        for (const bool bold : {false, true}) {
            const reports::Face& face = reports::Face::of(bold);
            QCOMPARE(differences(glyphsOf(face.shaped(typed)), glyphsOf(face.shaped(accented))), QString());
            QCOMPARE(face.ems(typed), face.ems(accented));
        }
        const reports::TextMeasure measure(reports::PageSetup{});
        QCOMPARE(measure.columns(typed, 1.0, true), measure.columns(accented, 1.0, true));
        QCOMPARE(measure.wrap(typed + u' ' + typed, 20, 1.0, true), (QStringList{typed, typed}));
    }

    // What a PDF is told each glyph stands for covers every glyph of every run, in order, each cluster's letters
    // a stretch of the text; a Latin text reads back by its glyphs and is told nothing.
    void clustersCoverTheGlyphs_data() {
        QTest::addColumn<QString>("text");
        for (const auto& [script, name] : scriptNames())
            QTest::newRow(qPrintable(script)) << name;
        QTest::newRow("accent typed after its letter") << QStringLiteral("GONZA\u0301LEZ, NIN\u0303A");
    }
    void clustersCoverTheGlyphs() {
        QFETCH(QString, text);
        const reports::ShapedText shaped = reports::Face::of(false).shaped(text);
        QVERIFY(!shaped.readsBack);
        for (const reports::ShapedRun& run : shaped.runs) {
            qsizetype glyphs = 0;
            for (const reports::GlyphLetters& cluster : run.clusters) {
                QVERIFY(cluster.glyphs > 0);
                QVERIFY2(text.contains(cluster.letters), qPrintable(cluster.letters));
                glyphs += cluster.glyphs;
            }
            QCOMPARE(glyphs, run.glyphs.size());
        }
        QVERIFY(reports::Face::of(true).shaped(QStringLiteral("LIM, JUAN 1,250.50")).readsBack);
    }

    // A file the amendment cannot read as Qt's writer writes it, or whose pages are not those drawn, is left as it
    // was.
    void aFileNotAsWrittenIsLeftAsItWas() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("written.pdf"));
        {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), QStringLiteral("LIM"));
        }
        const reports::PageText page{1, {reports::WrittenRun{0, {reports::GlyphLetters{1, QStringLiteral("L")}}}}};
        const auto contents = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray written = contents();
        QVERIFY(!written.isEmpty());
        QVERIFY(!reports::markWrittenText(path, {page, page}));
        QCOMPARE(contents(), written);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a PDF");
        file.close();
        QVERIFY(!reports::markWrittenText(path, {page}));
        QCOMPARE(contents(), QByteArray("not a PDF"));
        QVERIFY(reports::markWrittenText(path, {reports::PageText{}}));
        QCOMPARE(contents(), QByteArray("not a PDF"));
    }
};

QTEST_MAIN(TestTextShaping)
#include "test_textshaping.moc"
