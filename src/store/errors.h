#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace lumo {

// Unexpected failures travel as these; the application's event-loop handler shows
// message() in one error box and the program goes on.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that cannot be opened, read, created or written.
class IoError : public Error
{
public:
    using Error::Error;
    static IoError cannotOpen(const QString &path);
    static IoError cannotRead(const QString &path);
    static IoError cannotWrite(const QString &path);
};

} // namespace lumo
