#include "platform/reports/firstuse.h"

#include "platform/db/connection.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <iterator>

namespace reports {

namespace {

// The characters most reports are written in: a page's names, numbers, dates and amounts.
QString commonCharacters() {
    QString text;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        text += QChar(c);
    return text;
}

// A face learns each character of the text and how it shapes beside every other (Face::ems).
void learnFace(bool bold) {
    (void)Face::of(bold).ems(commonCharacters());
}

// The face's glyphs drawn once into a small image, at a size of a page on a screen: the font's file opened for
// drawing and the painting's glyph cache started.
void drawFace(bool bold) {
    const Face& face = Face::of(bold);
    const ShapedText shaped = face.shaped(commonCharacters());
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const double pixels : {11.0, 13.0}) {
        for (const ShapedRun& run : shaped.runs) {
            QGlyphRun glyphs;
            glyphs.setRawFont(run.ownFace ? face.rawFont(pixels) : run.font);
            glyphs.setGlyphIndexes(run.glyphs);
            QList<QPointF> places;
            places.reserve(run.places.size());
            for (const QPointF& p : run.places)
                places << QPointF(p.x() * pixels, pixels + p.y() * pixels);
            glyphs.setPositions(places);
            painter.drawGlyphRun(QPointF(0, 0), glyphs);
        }
    }
}

// The viewer's window built and polished, its own and its children's style looked up, then let go: a window is
// made for each report.
void buildViewer() {
    frmReportViewer viewer;
    viewer.ensurePolished();
    const QList<QWidget*> children = viewer.findChildren<QWidget*>();
    for (QWidget* child : children)
        child->ensurePolished();
}

bool withFonts() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

struct Piece {
    void (*work)();
    bool needsFonts;
};

const Piece kPieces[] = {
    {[] { learnFace(false); }, true}, {[] { learnFace(true); }, true}, {[] { drawFace(false); }, true},
    {[] { drawFace(true); }, true},   {buildViewer, true},
};
constexpr int kPieceCount = int(std::size(kPieces));

int gNext = 0;
int gDone = 0;
bool gOnIdle = false;
QTimer* gTimer = nullptr;
int gPlanned = 0;

// The session's pieces, done after the run's.
QList<std::function<void()>> gSessionPieces;

bool sessionPiecesLeft() {
    return !gSessionPieces.isEmpty();
}

// Does the next piece of the run's, else of the session's; false once nothing is left.
bool idleStep() {
    if (gNext < kPieceCount) {
        prepareFirstUseStep();
        return true;
    }
    if (sessionPiecesLeft()) {
        const std::function<void()> piece = gSessionPieces.takeFirst();
        piece();
    }
    return sessionPiecesLeft();
}

void startIdleSteps() {
    if (gTimer || !QCoreApplication::instance())
        return;
    gOnIdle = true;
    gTimer = new QTimer(QCoreApplication::instance());
    gTimer->setInterval(0);
    QObject::connect(gTimer, &QTimer::timeout, gTimer, [] {
        if (!idleStep()) {
            gOnIdle = false;
            gTimer->stop();
            gTimer->deleteLater();
            gTimer = nullptr;
        }
    });
    gTimer->start();
}

} // namespace

bool prepareFirstUseStep() {
    while (gNext < kPieceCount) {
        const Piece& piece = kPieces[gNext++];
        if (piece.needsFonts && !withFonts())
            continue;
        piece.work();
        ++gDone;
        break;
    }
    return gNext < kPieceCount;
}

void prepareFirstUse() {
    while (prepareFirstUseStep()) {
    }
    gSessionPieces.clear();
}

void prepareFirstUseOnIdle() {
    if (gNext >= kPieceCount && !sessionPiecesLeft())
        return;
    startIdleSteps();
}

void prepareSessionOnIdle(QList<std::function<void()>> pieces) {
    gSessionPieces = std::move(pieces);
    if (sessionPiecesLeft())
        startIdleSteps();
}

bool preparingFirstUse() {
    return gOnIdle && (gNext < kPieceCount || sessionPiecesLeft());
}

int firstUsePreparations() {
    return gDone;
}

bool preparedForFirstUse() {
    return gNext >= kPieceCount && !sessionPiecesLeft();
}

bool planAhead(db::Connection& c, const QString& sql, const QVariantList& values) {
    if (sql.trimmed().isEmpty() || !c.isOpen() || c.isBusy() || c.transactionDepth() > 0)
        return false;
    const QString explain = c.dialect().engine() == db::Engine::Sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ")
                                                                         : QStringLiteral("EXPLAIN ");
    // As a timer's poll: a connection found gone is tried again within a blink, not for the half minute that
    // holds the windows; the user's next step does that.
    try {
        c.asPoll([&] { (void)c.open(explain + sql, values); });
        ++gPlanned;
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

int statementsPlannedAhead() {
    return gPlanned;
}

std::pair<QString, QVariantList> dataSetStatement(const QString& path, const QString& database,
                                                  const QVariantList& params) {
    const std::shared_ptr<Report> report = openedUnfilled(path, database, params, false);
    return {report->statement(), report->boundValues()};
}

} // namespace reports
