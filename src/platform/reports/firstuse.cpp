#include "platform/reports/firstuse.h"

#include "platform/reports/frmreportviewer.h"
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
}

void prepareFirstUseOnIdle() {
    if (gNext >= kPieceCount || !QCoreApplication::instance())
        return;
    gOnIdle = true;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (!prepareFirstUseStep()) {
            gOnIdle = false;
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

bool preparingFirstUse() {
    return gOnIdle && gNext < kPieceCount;
}

int firstUsePreparations() {
    return gDone;
}

bool preparedForFirstUse() {
    return gNext >= kPieceCount;
}

} // namespace reports
