// The school information file: read as the school page and the documents read it, then
// written back from its data lines and read again. The input is info.ldx.

#include "fuzzsupport.h"

#include "store/cp1251.h"
#include "store/readfile.h"
#include "store/schoolfile.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString info = fuzz::scratch() + QStringLiteral("base/info.ldx");
    const QString work = fuzz::scratch() + QStringLiteral("base/1/LumoDataFile(1).ldx");
    fuzz::writeFile(info, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    static const bool workWritten = (fuzz::writeFile(work, QByteArray("[w]\r\n[/w]\r\n")), true);
    (void)workWritten;

    const std::optional<Lines> lines = readSchoolData(info);
    const std::optional<Lines> level = ReadTag(readLinesAnyBreak(info), "level");
    const bool isSchool = lines && level && !level->isEmpty() && level->first() == "s";
    FUZZ_CHECK(SchoolCaption(work) == (isSchool ? firstLine(lines) : QByteArray()));
    FUZZ_CHECK(SchoolCity(work) == (isSchool && lines->size() > 17 ? lines->at(17) : QByteArray()));
    if (!lines)
        return 0;

    // A page saved from what was read holds the same lines. Lines that look like tags
    // cannot come from the page: it stores what a person typed, one line per field.
    std::array<QByteArray, kSchoolLineCount> fields;
    for (int i = 0; i < kSchoolLineCount; ++i) {
        fields[size_t(i)] = lines->value(i);
        if (cp1251::trimControl(fields[size_t(i)]).startsWith('['))
            return 0;
    }
    writeSchoolFile(info, fields);
    const std::optional<Lines> again = readSchoolData(info);
    FUZZ_CHECK(again && again->size() == kSchoolLineCount);
    for (int i = 0; i < kSchoolLineCount; ++i)
        FUZZ_CHECK(again->at(i) == fields[size_t(i)]);
    FUZZ_CHECK(SchoolCaption(work) == fields[0]);
    return 0;
}
