#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>

class QPaintEvent;
class QWidget;

namespace forms {

// Keeps the few looks a widget takes in turn (a signal blinking through its colours) as ready pictures: a
// repaint in a look shown before copies that look's picture rather than having the style draw the widget
// again. A look is the widget's colours, its size and pixel ratio, and its state (enabled, pressed, checked,
// default, under the pointer, holding the keyboard and showing it, its window active); a new font or style,
// or the owner's word that what the widget shows has changed (its text or icon), lets every picture go.
//
// A new palette's look is drawn into its picture as the palette is set, and the repaint that follows copies it;
// a look that comes otherwise is drawn by the widget itself, onto the screen, and its picture made just after.
class ReadyLooks : public QObject {
public:
    explicit ReadyLooks(QWidget* widget);

    // What the widget shows has changed: every look is drawn again.
    void changed();
    // How many times the widget's own drawing has run, onto the screen or into a picture (the diagnostics of
    // a run).
    int drawings() const { return m_drawings; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QByteArray look() const;
    bool paint(const QPaintEvent& event);
    void make();

    static constexpr int kMostLooks = 32;

    QWidget* m_widget;
    QHash<QByteArray, QPixmap> m_looks;
    bool m_making = false;
    bool m_makeAsked = false;
    int m_drawings = 0;
};

} // namespace forms
