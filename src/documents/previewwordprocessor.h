#pragma once

#include "platform/wordprocessor.h"

#include <QTextCursor>

class QTextDocument;

namespace lumo {

// Plays an export into a text document on the screen instead of a word processor, so
// that the template window can show what the export will write: bold, italic,
// underline, size, alignment; a page break shows as a marked line.
class PreviewWordProcessor : public WordProcessor
{
public:
    explicit PreviewWordProcessor(QTextDocument &document);

    void addDocument() override;
    void setVisible(bool) override {}
    void typeText(const QString &text) override;
    void insertBreak() override;
    void setFontName(const QString &name) override;
    void setFontBold(int value) override;
    void setFontItalic(int value) override;
    void setFontUnderline(int value) override;
    double fontSize() override { return m_format.fontPointSize(); }
    void setFontSize(double points) override;
    void setLineSpacingRule(int) override {}
    void setAlignment(int value) override;
    void setSpaceBefore(int) override {}
    void setSpaceAfter(int) override {}

    // The text a page break shows as.
    static QString breakMark();

private:
    QTextDocument &m_document;
    QTextCursor m_cursor;
    QTextCharFormat m_format;
};

} // namespace lumo
