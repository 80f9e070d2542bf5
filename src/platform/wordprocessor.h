#pragma once

#include <QString>

#include <memory>

namespace lumo {

// The word processor an export drives, as Word's automation objects are driven: every
// call acts on the one open document at its insertion point ("Selection"). Calls are made
// in the order the export needs them; an implementation must not reorder or merge them in
// a way that changes the document. A call the word processor refuses throws lumo::Error
// with a Russian text; what was typed before it stays in the document.
class WordProcessor
{
public:
    virtual ~WordProcessor() = default;

    // Documents.Add: a new empty document, the insertion point at its start.
    virtual void addDocument() = 0;
    // Visible := value. Shows (or hides) the word processor's window.
    virtual void setVisible(bool value) = 0;

    // Selection.TypeText: text goes in at the insertion point, which moves behind it.
    // A CR, a CR LF pair or a lone LF starts a new paragraph that keeps the paragraph
    // formatting in force.
    virtual void typeText(const QString &text) = 0;
    // Selection.InsertBreak with the default type: a page break.
    virtual void insertBreak() = 0;

    // Selection.Font.Name := name; applies to what is typed after it.
    virtual void setFontName(const QString &name) = 0;
    // Selection.Font.Bold := value; -2 on, 0 off.
    virtual void setFontBold(int value) = 0;
    // Selection.Font.Italic := value; -2 on, 0 off.
    virtual void setFontItalic(int value) = 0;
    // Selection.Font.Underline := value; 1 single underline, 0 none.
    virtual void setFontUnderline(int value) = 0;
    // Selection.Font.Size (get): the size in force, in points; 12 in a new document.
    virtual double fontSize() = 0;
    // Selection.Font.Size := points; a whole number from a template or a value got from
    // fontSize() earlier.
    virtual void setFontSize(double points) = 0;

    // Selection.Paragraphs.LineSpacingRule := rule; 0 single. Applies to the paragraph
    // holding the insertion point and to the paragraphs started after it.
    virtual void setLineSpacingRule(int rule) = 0;
    // Selection.Paragraphs.Alignment := value; 1 centred, 0 left. Applies to the paragraph
    // holding the insertion point and to the paragraphs started after it.
    virtual void setAlignment(int value) = 0;
    // Selection.ParagraphFormat.SpaceBefore := points (0 in use).
    virtual void setSpaceBefore(int points) = 0;
    // Selection.ParagraphFormat.SpaceAfter := points (0 in use).
    virtual void setSpaceAfter(int points) = 0;
};

// Starts a word processor for one export and ends it. The export calls start(), then
// addDocument() and setVisible(true) on what it got, plays its works, and calls finish()
// exactly once at the end, also when the export ended with an error, so that what was
// typed so far reaches the user.
class WordProcessorFactory
{
public:
    virtual ~WordProcessorFactory() = default;

    // Creates the word processor ("Word.Application"). Throws lumo::Error with a Russian
    // text when none can be started; nothing has been written then.
    virtual std::unique_ptr<WordProcessor> start() = 0;
    // Hands the document to the user: the document implementation writes it to the
    // temporary folder and opens it with the desktop's default program, or tells the
    // user its path when nothing can open it. Throws lumo::IoError when the file cannot
    // be written.
    virtual void finish(WordProcessor &processor) = 0;
    // The file the last finish() wrote; empty when it writes none.
    virtual QString lastDocument() const { return QString(); }
};

} // namespace lumo
