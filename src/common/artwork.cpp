/*
 * Draws the program's pictures in code: the menu icons by resource number, the main window's logo,
 * the splash screen and a dotted background. An icon is a rounded tile in its group's colour with
 * a white glyph, drawn on a 64-unit canvas and scaled to the size asked. icon() hands out an
 * engine that draws each size and mode on demand and keeps the result in QPixmapCache. The logo
 * and the splash share one lungs drawing, and the splash fits its texts with fittedFont.
 */
#include "common/artwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>

namespace artwork {

namespace {

// Resources fall into groups by tens: below 10, 10 to 19, 20 to 29, 30 to 39, and 40 upward. So
// 34, 35 and 36 take the reports colour, although their glyphs reuse those of 1, 5 and 6 with a
// list mark added.
QColor groupColour(int resource) {
    if (resource < 10)
        return QColor(0, 128, 138); // data entry: teal
    if (resource < 20)
        return QColor(33, 102, 172); // results: blue
    if (resource < 30)
        return QColor(196, 120, 20); // file maintenance: amber
    if (resource < 40)
        return QColor(106, 76, 156); // reports: violet
    return QColor(178, 52, 52);      // quit: red
}

// Glyphs are drawn on a 64 × 64 canvas with a white pen.
void document(QPainter& p, const QRectF& r) {
    // The top-right corner is cut 8 units in each direction, which gives a folded-corner outline.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 8, r.top());
    path.lineTo(r.right(), r.top() + 8);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

// Draws n lines of width w, the first at y and each next one gap lower; lines(p, 22, 26, 20, 3, 7)
// draws at y 26, 33 and 40.
void lines(QPainter& p, double x, double y, double w, int n, double gap = 6) {
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + i * gap), QPointF(x + w, y + i * gap));
}

void capsule(QPainter& p, const QPointF& c, double angle) {
    // Saved and restored so the translation and rotation touch only this capsule; the shape is
    // centred on the origin, so angle turns it about c.
    p.save();
    p.translate(c);
    p.rotate(angle);
    const QRectF r(-16, -7, 32, 14);
    p.drawRoundedRect(r, 7, 7);
    p.drawLine(QPointF(0, -7), QPointF(0, 7));
    p.restore();
}

void box(QPainter& p, const QRectF& r) {
    p.drawRect(r);
    // The lid line sits 8 units below the top, and the tape line runs down the middle to 14 units
    // below it.
    p.drawLine(QPointF(r.left(), r.top() + 8), QPointF(r.right(), r.top() + 8));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + 14));
}

void listMark(QPainter& p) {
    // The brush colour is read before the brush turns white, so the tick is drawn in the tile
    // colour that glyph set. The mark is a white disc in the lower right corner.
    const QColor fill = p.brush().color();
    p.save();
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(46, 46), 10, 10);
    p.setPen(QPen(fill, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(41, 46), QPointF(45, 50), QPointF(51, 42)}));
    p.restore();
}

void glyph(QPainter& p, int resource, const QColor& tile) {
    // Closed shapes are filled with the tile's plain colour and outlined with the caller's white
    // pen, so they cover the gradient with a flat face.
    p.setBrush(tile);
    switch (resource) {
    case 1: // assessment: a clipboard with a priced line
    case 34:
        p.drawRoundedRect(QRectF(16, 14, 32, 38), 3, 3);
        p.drawRect(QRectF(25, 10, 14, 7));
        lines(p, 22, 26, 20, 3, 7);
        if (resource == 34)
            listMark(p);
        break;
    case 2: // charge entry: a receipt
        document(p, QRectF(18, 12, 28, 40));
        lines(p, 23, 22, 16, 3, 6);
        p.drawLine(QPointF(30, 44), QPointF(41, 44));
        break;
    case 3: // in-patient: a bed
        p.drawLine(QPointF(12, 18), QPointF(12, 48));
        p.drawLine(QPointF(12, 40), QPointF(52, 40));
        p.drawLine(QPointF(52, 32), QPointF(52, 48));
        p.drawRoundedRect(QRectF(16, 29, 12, 8), 3, 3);
        p.drawRoundedRect(QRectF(30, 30, 22, 7), 3, 3);
        break;
    case 4: // discharge notice: a door with an arrow out
        p.drawRect(QRectF(14, 12, 22, 40));
        p.drawEllipse(QPointF(31, 33), 1.5, 1.5);
        p.drawLine(QPointF(32, 32), QPointF(52, 32));
        p.drawPolyline(QPolygonF({QPointF(45, 25), QPointF(52, 32), QPointF(45, 39)}));
        break;
    case 5: // pharmacy: a capsule
    case 35:
        capsule(p, QPointF(30, 30), -40);
        if (resource == 35)
            listMark(p);
        break;
    case 6: // central supply: a box
    case 36:
        box(p, QRectF(14, 20, 34, 28));
        if (resource == 36)
            listMark(p);
        break;
    case 10: // result entry: a pencil on a page
        document(p, QRectF(14, 12, 28, 38));
        lines(p, 19, 22, 14, 2, 6);
        p.save();
        p.translate(40, 40);
        p.rotate(-45);
        p.drawRect(QRectF(-3, -16, 7, 24));
        p.drawPolygon(QPolygonF({QPointF(-3, 8), QPointF(4, 8), QPointF(0.5, 14)}));
        p.restore();
        break;
    case 11: // result inquiry: a magnifier
        p.drawEllipse(QPointF(28, 28), 12, 12);
        p.drawLine(QPointF(37, 37), QPointF(50, 50));
        break;
    case 20: // request cancellation: a page with a cross
        document(p, QRectF(16, 12, 28, 40));
        p.drawLine(QPointF(23, 26), QPointF(37, 40));
        p.drawLine(QPointF(37, 26), QPointF(23, 40));
        break;
    case 21: // re-print: a printer
        p.drawRect(QRectF(20, 12, 24, 12));
        p.drawRoundedRect(QRectF(12, 24, 40, 18), 3, 3);
        p.drawRect(QRectF(20, 36, 24, 16));
        lines(p, 24, 42, 16, 2, 5);
        break;
    case 22: // ledger: a book
        p.drawRoundedRect(QRectF(16, 12, 32, 40), 2, 2);
        p.drawLine(QPointF(22, 12), QPointF(22, 52));
        lines(p, 27, 22, 15, 2, 6);
        break;
    case 23: // census by station: a building
        p.drawRect(QRectF(16, 14, 32, 38));
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(21 + col * 9, 19 + row * 9, 4, 4));
        }
        p.drawRect(QRectF(28, 44, 8, 8));
        break;
    case 24: // all patients: people
        p.drawEllipse(QPointF(24, 22), 6, 6);
        p.drawEllipse(QPointF(41, 22), 6, 6);
        // drawArc angles are in sixteenths of a degree, so 0 to 180 × 16 is the upper half circle
        // that forms the shoulders.
        p.drawArc(QRectF(12, 31, 24, 24), 0, 180 * 16);
        p.drawArc(QRectF(29, 31, 24, 24), 0, 180 * 16);
        break;
    case 25: // receivables: coins
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(16, 38 - i * 9, 32, 11));
        break;
    case 30: // audit report: a shield with a check
        p.drawPath([] {
            QPainterPath s;
            s.moveTo(32, 10);
            s.lineTo(50, 17);
            s.quadTo(50, 44, 32, 54);
            s.quadTo(14, 44, 14, 17);
            s.closeSubpath();
            return s;
        }());
        p.drawPolyline(QPolygonF({QPointF(24, 32), QPointF(30, 38), QPointF(41, 26)}));
        break;
    case 31: // statistics: bars
        p.drawLine(QPointF(12, 52), QPointF(52, 52));
        p.drawRect(QRectF(16, 34, 7, 18));
        p.drawRect(QRectF(28, 22, 7, 30));
        p.drawRect(QRectF(40, 14, 7, 38));
        break;
    case 32: // monthly report: a calendar
        p.drawRoundedRect(QRectF(12, 16, 40, 36), 3, 3);
        p.drawLine(QPointF(12, 26), QPointF(52, 26));
        p.drawLine(QPointF(22, 11), QPointF(22, 20));
        p.drawLine(QPointF(42, 11), QPointF(42, 20));
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 4; ++col)
                p.drawPoint(QPointF(19 + col * 9, 34 + row * 9));
        }
        break;
    case 33: // daily income: a rising line
        p.drawLine(QPointF(12, 52), QPointF(52, 52));
        p.drawLine(QPointF(12, 12), QPointF(12, 52));
        p.drawPolyline(QPolygonF({QPointF(16, 44), QPointF(26, 34), QPointF(34, 40), QPointF(48, 20)}));
        p.drawPolyline(QPolygonF({QPointF(41, 20), QPointF(48, 20), QPointF(48, 27)}));
        break;
    case 40: // quit: a power sign
        // The arc starts at 120° and sweeps 300°, ending at 60°, which leaves a gap at the top
        // where the vertical line goes.
        p.drawArc(QRectF(14, 15, 36, 36), 120 * 16, 300 * 16);
        p.drawLine(QPointF(32, 10), QPointF(32, 30));
        break;
    case 41: // user rights: a key
        p.drawEllipse(QPointF(22, 32), 9, 9);
        p.drawLine(QPointF(31, 32), QPointF(52, 32));
        p.drawLine(QPointF(46, 32), QPointF(46, 40));
        p.drawLine(QPointF(40, 32), QPointF(40, 38));
        break;
    // Any number without a case of its own gets a blank page.
    default: // no picture: a blank page
        document(p, QRectF(18, 12, 28, 40));
        break;
    }
}

} // namespace

QList<int> iconResources() {
    // Every number here has a case of its own in glyph.
    return {1, 2, 3, 4, 5, 6, 10, 11, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 40, 41};
}

QPixmap iconPixmap(int resource, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on everything is in canvas units: at size 32 the scale is 0.5, so the 3.4-unit pen
    // draws 1.7 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    const QColor base = groupColour(resource);
    // The tile runs from a lighter shade of its group colour at the top to a slightly darker one
    // at the bottom.
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The tile leaves a 2-unit margin on each side and has 13-unit rounded corners.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
    p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    glyph(p, resource, base);
    return pm;
}

namespace {

// Draws an icon at the size it is asked for, when it is asked for: a window shows each icon at one size,
// and drawing every size of every icon up front took a good part of the main window's start.
class ArtworkIconEngine : public QIconEngine {
public:
    explicit ArtworkIconEngine(int resource) : m_resource(resource) {}

    QIconEngine* clone() const override { return new ArtworkIconEngine(m_resource); }

    // Painting goes through pixmap(), so it shares the same cache.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Icons are square: the smaller side of the size asked is the size given.
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // The side is at least one pixel, so an empty size still gives a pixmap. The key holds the
        // resource, the side and the mode; the state is left out because the drawing does not use
        // it.
        const int side = qMax(1, qMin(size.width(), size.height()));
        const QString key = QStringLiteral("pulmo-icon-%1-%2-%3").arg(m_resource).arg(side).arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = iconPixmap(m_resource, side);
        // Disabled and selected icons look as Qt makes them from the normal one.
        if (mode != QIcon::Normal && QApplication::instance()) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        // Once stored under its key, a later request for the same resource, side and mode skips
        // drawing for as long as the cache keeps it.
        QPixmapCache::insert(key, pm);
        return pm;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

private:
    int m_resource;
};

} // namespace

QIcon icon(int resource) {
    // The QIcon takes ownership of the engine.
    return QIcon(new ArtworkIconEngine(resource));
}

QCursor cursor(int resource) {
    // 101 is the hand the item buttons show under the mouse.
    return resource == 101 ? QCursor(Qt::PointingHandCursor) : QCursor(Qt::ArrowCursor);
}

namespace {
// Two stylised lungs under a windpipe.
void drawLungs(QPainter& p, const QRectF& r, const QColor& colour) {
    // Every measure is a fraction of r, so the drawing scales with the rectangle; the windpipe is
    // 7% of the width wide and runs down 42% of the height.
    const double w = r.width();
    const double h = r.height();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(r.center().x() - w * 0.035, r.top(), w * 0.07, h * 0.42), w * 0.03, w * 0.03);
    // side is −1 for the left lobe and 1 for the right, which mirrors each coordinate about the
    // centre line.
    for (int side : {-1, 1}) {
        QPainterPath lobe;
        const double cx = r.center().x() + side * w * 0.06;
        lobe.moveTo(cx, r.top() + h * 0.3);
        lobe.cubicTo(cx + side * w * 0.5, r.top() + h * 0.05, cx + side * w * 0.5, r.bottom(), cx + side * w * 0.2,
                     r.bottom());
        lobe.quadTo(cx, r.bottom(), cx, r.top() + h * 0.55);
        lobe.closeSubpath();
        p.drawPath(lobe);
    }
    // The bronchi are drawn in white over the filled shapes, from the windpipe's foot at 42% of
    // the height out to 16% and then 20% of the width on either side.
    p.setPen(QPen(Qt::white, w * 0.025, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        const double cx = r.center().x();
        p.drawLine(QPointF(cx, r.top() + h * 0.42), QPointF(cx + side * w * 0.16, r.top() + h * 0.62));
        p.drawLine(QPointF(cx + side * w * 0.16, r.top() + h * 0.62), QPointF(cx + side * w * 0.2, r.top() + h * 0.8));
    }
}
} // namespace

QPicture logo(const QSize& size, const QString& hospitalName) {
    // The drawing is recorded as a QPicture so the window can replay it when it paints; the size
    // only sets the proportions.
    QPicture picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = size.width();
    const double h = size.height();
    const QColor teal(0, 118, 128);
    // A faint halo behind the lungs fades from alpha 40 at its centre to fully clear at its rim,
    // 30% of the height out.
    QRadialGradient halo(QPointF(w / 2, h * 0.34), h * 0.3);
    halo.setColorAt(0, QColor(0, 150, 160, 40));
    halo.setColorAt(1, QColor(0, 150, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(w / 2, h * 0.34), h * 0.3, h * 0.3);
    // The lungs fill a square of 36% of the height, centred across and starting 16% down; at a
    // height of 500 that is 180 by 180 from y 80.
    const double lung = h * 0.36;
    drawLungs(p, QRectF(w / 2 - lung / 2, h * 0.16, lung, lung), teal);

    // The text keeps the grey antialiasing it had on a picture of its own, now that it is drawn straight
    // onto the window.
    QFont title = p.font();
    title.setStyleStrategy(QFont::NoSubpixelAntialias);
    // Pixel sizes follow the height: at a height of 500 the title is 42 pixels and the lines below
    // it 21.
    title.setPixelSize(int(h * 0.085));
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    p.setPen(QColor(30, 60, 70));
    p.drawText(QRectF(0, h * 0.58, w, h * 0.11), Qt::AlignCenter, QStringLiteral("PULMONARY SECTION"));
    QFont sub = p.font();
    sub.setPixelSize(int(h * 0.042));
    sub.setBold(false);
    sub.setLetterSpacing(QFont::PercentageSpacing, 100);
    p.setFont(sub);
    p.setPen(QColor(80, 100, 110));
    p.drawText(QRectF(0, h * 0.69, w, h * 0.06), Qt::AlignCenter, QStringLiteral("Respiratory Therapy"));
    p.setPen(QPen(QColor(0, 118, 128, 120), 1));
    p.drawLine(QPointF(w * 0.3, h * 0.78), QPointF(w * 0.7, h * 0.78));
    p.setPen(QColor(80, 100, 110));
    p.drawText(QRectF(0, h * 0.8, w, h * 0.06), Qt::AlignCenter, hospitalName);
    p.end();
    // Without this the picture's bounds would cover only what was drawn; set to the full size, the
    // replay fills the area it was laid out for.
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    return picture;
}

QFont fittedFont(QFont font, const QString& text, int width) {
    // A font set in points has no pixel size, so the pixel size it resolves to is taken and
    // stepped down from there.
    if (font.pixelSize() <= 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    // Shrinks one pixel at a time until the text fits or the floor of 6 is reached; at 6 a text
    // that is still too long comes back as it is.
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QPixmap splash(const QString& hospitalName, const QString& version) {
    // A fixed 455 by 207 pixmap; the diagonal gradient fills every pixel, so it needs no clearing
    // first.
    QPixmap pm(455, 207);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 455, 207);
    g.setColorAt(0, QColor(0, 104, 116));
    g.setColorAt(1, QColor(0, 70, 96));
    p.fillRect(pm.rect(), g);
    drawLungs(p, QRectF(30, 40, 120, 120), QColor(255, 255, 255, 230));
    // Each text keeps to the room beside the picture, whatever fonts the workstation has.
    auto text = [&p](const QRectF& room, int pixels, bool bold, const QString& t) {
        QFont f = p.font();
        f.setPixelSize(pixels);
        f.setBold(bold);
        // Each text starts at its given pixel size and shrinks to fit its room's 270-pixel width.
        p.setFont(fittedFont(f, t, int(room.width())));
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, t);
    };
    p.setPen(Qt::white);
    text(QRectF(170, 50, 270, 36), 26, true, QStringLiteral("Pulmonary Section"));
    p.setPen(QColor(210, 235, 238));
    text(QRectF(170, 90, 270, 22), 14, false, hospitalName);
    text(QRectF(170, 150, 270, 22), 14, false, QStringLiteral("Version ") + version);
    return pm;
}

QPixmap siteBackground(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(226, 246, 226));
    g.setColorAt(1, QColor(190, 230, 190));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // White at alpha 60, so the dots lighten the gradient without hiding it.
    p.setBrush(QColor(255, 255, 255, 60));
    // Dots are set every 48 pixels, with alternate rows moved 24 to the right: at y 48, y/48 % 2
    // is 1, so that row starts at x 24.
    for (int y = 0; y < size.height(); y += 48) {
        for (int x = (y / 48 % 2) * 24; x < size.width(); x += 48)
            p.drawEllipse(QPointF(x, y), 6, 6);
    }
    return pm;
}

} // namespace artwork
