/*
 * Unpacks single parts of a workbook held in memory and walks their XML with a stream reader. The
 * shared string table is read first, because cells of type "s" hold only an index into it. Row and
 * cell references, not element order, decide where a value lands.
 */
#pragma once
// Reads the first sheet of an .xlsx workbook back as rows of cell texts, for tests.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

namespace lumo::test {

// One part of a zip archive; empty when missing.
inline QByteArray zipPart(const QByteArray &archive, const char *name)
{
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the buffer with the caller, so the archive bytes must outlive the handle.
    zip_source_t *src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &err);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    QByteArray bytes;
    if (!za) {
        // A successful open hands the source to the archive, which frees it on closing; after a
        // failed open it still has to be freed here.
        if (src)
            zip_source_free(src);
    } else {
        zip_stat_t st;
        if (zip_stat(za, name, 0, &st) == 0) {
            bytes.resize(qsizetype(st.size));
            zip_file_t *f = zip_fopen(za, name, 0);
            const zip_int64_t n = f ? zip_fread(f, bytes.data(), st.size) : -1;
            if (f)
                zip_fclose(f);
            // A failed open or read gives -1 and ends as an empty array; a short read is cut to
            // the bytes received.
            bytes.resize(n < 0 ? 0 : qsizetype(n));
        }
        zip_close(za);
    }
    zip_error_fini(&err);
    return bytes;
}

// Rows of the first sheet, each padded to `columns` cells: shared, inline and plain
// values read as their text.
inline QList<QStringList> readSheet(const QByteArray &xlsx, int columns)
{
    QStringList shared;
    {
        QXmlStreamReader x(zipPart(xlsx, "xl/sharedStrings.xml"));
        bool inT = false;
        while (!x.atEnd()) {
            x.readNext();
            // Text is appended per si element, so a string split into several t runs stays one
            // entry and the indexes remain right.
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared << QString();
            else if (x.isStartElement() && x.name() == QLatin1String("t"))
                inT = true;
            else if (x.isEndElement() && x.name() == QLatin1String("t"))
                inT = false;
            else if (x.isCharacters() && inT)
                shared.last() += x.text();
        }
    }
    QList<QStringList> rows;
    QXmlStreamReader x(zipPart(xlsx, "xl/worksheets/sheet1.xml"));
    QString type;
    int column = 0;
    bool inValue = false;
    QString value;
    while (!x.atEnd()) {
        x.readNext();
        const QString n = x.name().toString();
        if (x.isStartElement() && n == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            // Row numbers start at 1 and may skip: with one row read, r="3" adds two blank rows.
            while (rows.size() < r) {
                rows << QStringList();
                for (int c = 0; c < columns; ++c)
                    rows.last() << QString();
            }
        } else if (x.isStartElement() && n == QLatin1String("c")) {
            type = x.attributes().value(QLatin1String("t")).toString();
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            column = 0;
            for (QChar ch : ref) {
                if (!ch.isLetter())
                    break;
                // Letters count in base 26 from A = 1: "AB7" gives 1, then 1 * 26 + 2 = 28, and
                // the decrement below makes index 27. Without a reference the index is -1 and the
                // cell is dropped.
                column = column * 26 + (ch.unicode() - 'A' + 1);
            }
            --column;
            value.clear();
        } else if (x.isStartElement() && (n == QLatin1String("v") || n == QLatin1String("t"))) {
            inValue = true;
        } else if (x.isEndElement() && (n == QLatin1String("v") || n == QLatin1String("t"))) {
            inValue = false;
        } else if (x.isCharacters() && inValue) {
            value += x.text();
        } else if (x.isEndElement() && n == QLatin1String("c") && column >= 0 && column < columns && !rows.isEmpty()) {
            // An index outside the shared table yields an empty text.
            rows.last()[column] = type == QLatin1String("s") ? shared.value(value.toInt()) : value;
        }
    }
    return rows;
}

} // namespace lumo::test
