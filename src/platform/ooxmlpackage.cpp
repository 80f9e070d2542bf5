/*
 * Builds a zip archive in memory from the parts collected by add(). zip() lets libzip write into a
 * growable buffer source, closes the archive, then reads the finished bytes back from that same
 * source. It leaves m_parts unchanged, so it can be called again. The failure paths release the
 * archive and the buffer before fail() throws.
 */
#include "platform/ooxmlpackage.h"

#include "store/errors.h"

#include <zip.h>

#include <cstdio>

namespace lumo {
namespace {
[[noreturn]] void fail(const char *what, zip_error_t *err)
{
    // The text belongs to err, so it is copied before zip_error_fini releases it.
    const QString detail = QString::fromLocal8Bit(zip_error_strerror(err));
    zip_error_fini(err);
    throw Error(QStringLiteral("Не удалось собрать документ Word (%1): %2").arg(QLatin1String(what), detail));
}
} // namespace

void OoxmlPackage::add(const QString &partName, const QByteArray &bytes)
{
    m_parts.append({partName, bytes});
}

QByteArray OoxmlPackage::zip() const
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!target)
        fail("buffer", &err);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &err);
    if (!archive) {
        // The archive takes over the target only when opening succeeds, so here it is still ours
        // to free.
        zip_source_free(target);
        fail("open", &err);
    }
    // The target must outlive zip_close, which writes into it.
    zip_source_keep(target);

    for (const Part &p : m_parts) {
        // The part's bytes stay alive in m_parts until zip_close has read them.
        zip_source_t *s = zip_source_buffer(archive, p.bytes.constData(), zip_uint64_t(p.bytes.size()), 0);
        // With the overwrite flag, a part added twice under one name ends up as one entry holding
        // the later bytes.
        const zip_int64_t index =
            s ? zip_file_add(archive, p.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // Deflate at its fastest level: a document's XML still shrinks several times, and the
        // default level spent most of an export's time in the compressor.
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0) {
            // A successful zip_file_add hands the source to the archive, which frees it. It is
            // freed here only when the add itself failed, not when setting the compression did.
            if (s && index < 0)
                zip_source_free(s);
            // The error lives inside the archive and must be copied out before zip_discard
            // destroys it.
            zip_error_set(&err, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
            zip_discard(archive);
            zip_source_free(target);
            fail("add", &err);
        }
    }
    if (zip_close(archive) < 0) {
        zip_error_set(&err, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
        // A failed zip_close leaves the archive open, so it still has to be discarded. The target
        // is then freed for the reference kept above.
        zip_discard(archive);
        zip_source_free(target);
        fail("close", &err);
    }

    QByteArray out;
    if (zip_source_open(target) < 0) {
        zip_source_free(target);
        fail("read", &err);
    }
    zip_source_seek(target, 0, SEEK_END);
    // The position at the end of the data is its size, so the buffer can be allocated once.
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    if (size > 0) {
        out.resize(qsizetype(size));
        zip_int64_t done = 0;
        // One read may return fewer bytes than asked for, so reading goes on from where the last
        // one stopped.
        while (done < size) {
            const zip_int64_t n = zip_source_read(target, out.data() + done, zip_uint64_t(size - done));
            if (n <= 0)
                break;
            done += n;
        }
        out.resize(qsizetype(done));
    }
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&err);
    return out;
}

} // namespace lumo
