#pragma once

#include "platform/wordprocessor.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumo {

// A document of paragraphs and runs, driven as Word's insertion point is driven, and
// written as an Office Open XML (.docx) package. The insertion point is always at the
// end: typed text goes there in the character formatting in force; paragraph formatting
// acts on the last paragraph, and a new paragraph takes over the formatting in force.
class DocxWordProcessor : public WordProcessor
{
public:
    DocxWordProcessor();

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

    bool isVisible() const { return m_visible; }

    QByteArray documentXml() const;
    static QByteArray stylesXml();
    // The whole package. Throws lumo::Error when it cannot be built.
    QByteArray docx() const;
    // Writes the package to path, replacing a file there. Throws IoError.
    void save(const QString &path) const;


private:
    struct CharFormat
    {
        QString fontName; // empty: the style's font
        bool bold = false;
        bool italic = false;
        int underline = 0;
        int halfPoints = 24;
        bool operator==(const CharFormat &o) const
        {
            return fontName == o.fontName && bold == o.bold && italic == o.italic
                && underline == o.underline && halfPoints == o.halfPoints;
        }
        bool operator!=(const CharFormat &o) const { return !(*this == o); }
    };
    // -1: not set, the style's value holds.
    struct ParaFormat
    {
        int alignment = -1;
        int lineRule = -1;
        int spaceBefore = -1;
        int spaceAfter = -1;
    };
    // Text may hold '\t' (tab), '\v' (line break) and '\f' (page break).
    struct Run
    {
        CharFormat format;
        QString text;
    };
    struct Paragraph
    {
        ParaFormat format;
        QList<Run> runs;
        CharFormat mark; // formatting of the paragraph mark
    };

    struct XmlText;
    static void writeParagraph(XmlText &x, const Paragraph &p, const CharFormat &mark);
    static void writeRunProperties(XmlText &x, const CharFormat &f);

    void append(const QString &text);
    void newParagraph();
    Paragraph &current() { return m_paragraphs.last(); }

    QList<Paragraph> m_paragraphs;
    CharFormat m_format;
    bool m_visible = false;
};

} // namespace lumo
