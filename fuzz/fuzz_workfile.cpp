// The work file as the lists, the form and the viewer read it, attachments decoded.
// The input is the file.

#include "fuzzsupport.h"

#include "store/attachments.h"
#include "store/database.h"
#include "store/linereader.h"
#include "store/workfile.h"
#include "store/workwriter.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratch() + QStringLiteral("work.ldx");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const std::optional<WorkHeadline> headline = readWorkHeadline(path);
    const std::optional<WorkRecord> record = loadWorkRecord(path);
    FUZZ_CHECK(headline.has_value() == record.has_value());
    (void)isWorkLevelFile(path);

    const std::optional<int> group = GroupOfWork(path);
    if (group)
        FUZZ_CHECK(*group >= 1 && record && record->group == *group);

    const WorkReader reader(path);
    FUZZ_CHECK(reader.hasW() == headline.has_value());
    if (headline) {
        // The headline reads the data block in memory, the reader from the file: the same fields.
        FUZZ_CHECK(headline->section.value_or(QByteArray()) == reader.field("section"));
        FUZZ_CHECK(headline->theme.value_or(QByteArray()) == reader.field("theme"));
        FUZZ_CHECK(headline->group.value_or(QByteArray()) == reader.field("group"));
        FUZZ_CHECK(headline->firstAuthorName() == reader.firstAuthorName());
        FUZZ_CHECK(record->authors == reader.authors());
        FUZZ_CHECK(record->supervisors == reader.supervisors());
    }

    const Lines names = attachmentNames(path);
    const Lines lines = readFileLines(path);
    for (const QByteArray &name : names) {
        const QString fileName = attachmentFileName(name);
        FUZZ_CHECK(!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')));
        FUZZ_CHECK(fileName != QLatin1String("..") && fileName != QLatin1String("."));
        const TagRange at = findAttachment(path, name);
        if (!at.found())
            continue;
        const std::optional<QByteArray> decoded = decodeAttachment(path, at);
        // The streaming decoder and the one over lines in memory agree.
        const std::optional<Lines> hex = ReadTag(lines, "data", at);
        FUZZ_CHECK(decoded == (hex ? decodeHexLines(*hex) : std::nullopt));
    }
    return 0;
}
