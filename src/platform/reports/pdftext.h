#pragma once

#include <QList>
#include <QString>

// Qt's PDF writer reads each glyph back as the first code of the basic plane the font draws with it: a glyph that
// stands for more than one letter (a conjunct), letters drawn in another order than typed (a vowel sign before
// its consonant), a letter beyond the basic plane or a glyph that two codes share read back wrong or not at all.
// The pages note such texts as they paint them, and the file is amended once written: each cluster of glyphs
// marked with the letters it stands for (the PDF's "ActualText"), which readers copy and search in place of the glyphs.
namespace reports {

// Glyphs of a run, one after the other, that stand for letters together (a cluster of Qt's shaping: a conjunct, a
// vowel sign with its consonant, a letter with its accents, a ligature); empty letters for the glyphs of a cluster
// whose letters another part of it carries. Glyphs that each read back as their letter are left as they are.
struct GlyphLetters {
    qsizetype glyphs = 0;
    QString letters;
    bool readsBack = false;
};

// A glyph run of a page whose glyphs do not read back as their letters: its place among the page's runs, counted
// from the first in the order they were drawn (each run a text object of the PDF, each glyph a text operator of
// it), and what its glyphs stand for, in their order.
struct WrittenRun {
    int run = 0;
    QList<GlyphLetters> clusters;
};

// What a page drew: its count of glyph runs and the runs among them to be marked.
struct PageText {
    int runs = 0;
    QList<WrittenRun> marked;
};

// Marks the runs in a PDF that Qt's writer has just written of these pages, in order, each cluster's glyphs with
// its letters, by an incremental update (the pages' content appended anew, the file before it left as it was). A
// file with nothing to mark is not touched. False, the file unchanged, when it is not as the writer writes it
// (its pages, their text objects or their glyphs are not those drawn) or cannot be written.
bool markWrittenText(const QString& path, const QList<PageText>& pages);

} // namespace reports
