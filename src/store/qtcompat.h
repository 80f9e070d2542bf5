#pragma once
// The few places where Qt 5.15 and Qt 6 differ, so that the rest of the code reads the same on both.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace lumo {

// The index and size type of Qt's containers: int in Qt 5, qsizetype in Qt 6. Qt 5's
// operator[] takes int or uint, so a qsizetype index there is ambiguous.
using Index = decltype(QByteArray().size());

// A list of n copies of value (Qt 5's QList has neither the size constructor nor resize()).
template<class T>
QList<T> listOfSize(Index n, const T &value = T())
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QList<T>(n, value);
#else
    QList<T> list;
    list.reserve(n);
    for (Index i = 0; i < n; ++i)
        list.append(value);
    return list;
#endif
}

} // namespace lumo

// Qt before 6.3 has the exception check under another name, its arguments the other way round.
#if QT_VERSION < QT_VERSION_CHECK(6, 3, 0) && !defined(QVERIFY_THROWS_EXCEPTION)
#define QVERIFY_THROWS_EXCEPTION(type, ...) QVERIFY_EXCEPTION_THROWN((__VA_ARGS__), type)
#endif
