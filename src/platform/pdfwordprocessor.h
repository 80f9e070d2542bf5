#pragma once

#include "platform/wordprocessor.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumo {

// The word processor's calls laid out straight into a PDF, with no word processor on
// the machine: A4 with the margins of the .docx document, the fonts embedded (Times New
// Roman as its metric twin Liberation Serif), paragraphs spaced as a new Word document
// spaces them until the calls set otherwise, and a new page at every break. It takes
// and refuses what DocxWordProcessor takes and refuses, so both give the same document.
class PdfWordProcessor : public WordProcessor
{
public:
    PdfWordProcessor();

    void addDocument() override;
    void setVisible(bool value) override;
    void typeText(const QString &text) override;
    void insertBreak() override;
    void setFontName(const QString &name) override;
    void setFontBold(int value) override;
    void setFontItalic(int value) override;
    void setFontUnderline(int value) override;
    double fontSize() override;
    void setFontSize(double points) override;
    void setLineSpacingRule(int rule) override;
    void setAlignment(int value) override;
    void setSpaceBefore(int points) override;
    void setSpaceAfter(int points) override;

    // The font a name is drawn with: metric twins for the Windows fonts Word documents
    // name, the twin of Word's default Calibri where none is named.
    static QString pdfFamily(const QString &fontName);

    // The document as PDF. Needs a QGuiApplication. Throws Error when it cannot be made.
    QByteArray pdf() const;
    // Writes the PDF to path, replacing a file there whole or not at all. Throws IoError.
    void save(const QString &path) const;

private:
    struct CharFormat
    {
        QString fontName; // empty: the document's default font
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int halfPoints = 24;
        bool same(const CharFormat &o) const
        {
            return fontName == o.fontName && bold == o.bold && italic == o.italic && underline == o.underline
                   && halfPoints == o.halfPoints;
        }
    };
    // -1: not set, a new document's value holds.
    struct ParaFormat
    {
        int alignment = -1;
        int lineRule = -1;
        int spaceBefore = -1;
        int spaceAfter = -1;
    };
    struct Run
    {
        CharFormat format;
        QString text; // may hold '\t' and QChar::LineSeparator
    };
    struct Paragraph
    {
        ParaFormat format;
        QList<Run> runs;
        CharFormat mark;
        bool pageBreakAfter = false;
    };

    void append(QChar c);
    void newParagraph();
    Paragraph &current() { return m_paragraphs.last(); }

    QList<Paragraph> m_paragraphs;
    CharFormat m_format;
};

} // namespace lumo
