// A template played for one work on the recording word processor, as the Word export
// plays it. Parts: the template, the work file, the school information file, the
// nominations file.

#include "fuzzsupport.h"

#include "documents/renderwork.h"
#include "platform/recordingwordprocessor.h"
#include "store/errors.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = fuzz::parts(data, size, 4);
    const QString work = fuzz::scratch() + QStringLiteral("base/1/LumoDataFile(1).ldx");
    fuzz::writeFile(work, p[1]);
    fuzz::writeFile(fuzz::scratch() + QStringLiteral("base/info.ldx"), p[2]);
    fuzz::writeFile(fuzz::scratch() + QStringLiteral("base/comments.ldx"), p[3]);

    RecordingWordProcessor processor;
    processor.addDocument();
    RenderWork(work, p[0], processor);
    (void)processor.log();
    return 0;
}
