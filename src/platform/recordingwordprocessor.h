#pragma once

#include "platform/wordprocessor.h"

#include <QString>
#include <QStringList>

namespace lumo {

// Writes down every call as one line of the call log that `lumo-tool render --calls`
// prints. Consecutive typed texts make one TypeText= line; in typed text a backslash,
// CR, LF and TAB are written \\, \r, \n and \t. The size starts at 12 and a read
// answers the last size set.
class RecordingWordProcessor : public WordProcessor
{
public:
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

    // The log so far, one entry per line, without line ends.
    QStringList lines() const;
    // The log as text, each line followed by "\n".
    QString log() const;

    static QString escape(const QString &text);

private:
    void add(const QString &line);

    QStringList m_lines;
    QString m_pendingText; // typed text not yet closed by another call
    double m_size = 12;
};

// A factory for tests and the tool: start() hands out recording word processors that
// stay owned by the caller; finish() only counts.
class RecordingWordProcessorFactory : public WordProcessorFactory
{
public:
    std::unique_ptr<WordProcessor> start() override;
    void finish(WordProcessor &processor) override;

    int started = 0;
    int finished = 0;
    // The log of the processor last finished.
    QString lastLog;
};

} // namespace lumo
