// The trailer that carries a module's configuration behind its image: read from bytes
// and from the file, stripped, and written anew. Parts: the image, a configuration.

#include "fuzzsupport.h"

#include "config/carrier.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = fuzz::parts(data, size, 2);
    const QByteArray &image = p[0];
    const QString path = fuzz::scratch() + QStringLiteral("module");
    fuzz::writeFile(path, image);

    const std::optional<QByteArray> carried = readConfigTrailer(image);
    FUZZ_CHECK(readConfigTrailerOfFile(path) == carried);
    const QByteArray bare = stripConfigTrailer(image);
    FUZZ_CHECK(carried ? bare.size() + carried->size() + 16 == image.size() : bare == image);
    (void)isExecutableImage(image);

    const QByteArray written = withConfigTrailer(image, p[1]);
    FUZZ_CHECK(readConfigTrailer(written) == p[1]);
    FUZZ_CHECK(stripConfigTrailer(written) == bare);
    return 0;
}
