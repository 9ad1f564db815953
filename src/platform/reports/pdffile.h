#pragma once

#include "platform/reports/render.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace reports {

// A report's pages written as a PDF by the report engine itself. The pages draw nothing but lines and glyphs
// of the two faces, so the file is made straight from them: each face's glyphs that the document uses are
// embedded as a font of those glyphs only, taken from the face's own tables (read once a run), with the map
// from glyph to character that a reader's text search and copy use. The pages look as Qt's PDF engine draws
// them: the same glyphs at the same places and sizes, the same lines. A text with a character the faces
// lack needs the general text drawing, which only Qt's engine does, and a face whose tables the file cannot
// read is left to it too: addPage() then refuses the page.
class PdfFile {
public:
    static constexpr int kDpi = 300; // the pages' grid, as the printed pages use it

    PdfFile(const QString& title, const PageSetup& setup);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Adds the next page; false (and nothing added) when one of its texts needs the general drawing.
    bool addPage(const Page& page);
    // The whole file, once every page is added.
    QByteArray finish();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace reports
