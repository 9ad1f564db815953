#pragma once

#include <QObject>
#include <QPixmap>

class QPaintEvent;
class QWidget;

namespace forms {

// Keeps a widget whose drawing changes only when told (a logo played from drawing commands) as one ready
// picture of what shows there: its parent's background and the widget's own drawing over it, at the widget's
// size and its screen's pixel ratio. Whatever moves or animates above the widget then has what lies beneath
// it copied from that picture at each of its frames, instead of the parent filling its background and the
// widget drawing itself again; and the widget counts as opaque, so its parent fills nothing beneath it.
//
// A drawing of the whole widget (the window's first drawing, at start-up) is left to the widget itself: there
// is nothing to make first. The picture is made once something above the widget has asked for a part of it
// (right after that drawing, which the widget still does itself), and made again after the widget's size,
// palette, font, style or pixel ratio has changed, or its owner says that what it shows has.
class ReadyLayer : public QObject {
public:
    explicit ReadyLayer(QWidget* widget);

    // What the widget shows has changed: its next drawing is its own again.
    void changed();
    // How many times the widget's own drawing has run, onto the screen or into the picture (the diagnostics
    // of a run).
    int drawings() const { return m_drawings; }
    bool isReady() const { return !m_ready.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool paint(const QPaintEvent& event);
    void make();

    QWidget* m_widget;
    QPixmap m_ready;
    bool m_making = false;
    bool m_makeAsked = false;
    int m_drawings = 0;
};

} // namespace forms
