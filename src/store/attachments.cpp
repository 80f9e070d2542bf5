/*
 * Attachments are kept as lines of hex digits, and this code encodes bytes into such lines,
 * decodes them again or only checks them. Lookup tables built on first use hold the digit rule,
 * and vector code speeds up the encoder and the checker without changing their results. To extract
 * a file, a caller gets its content range from findAttachment; extractAttachment then decodes the
 * "data" tag inside that range and writes the target only once all of it has decoded.
 * attachmentFileName reduces a stored name to its last path component.
 */
#include "store/attachments.h"

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/workfile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lumo {
namespace {

// Both tables are indexed by the unsigned byte: 0x4F finds '4' and 'F' at pairs[158] and
// pairs[159]. The later loops must follow the first, since they overwrite its -2 for the 22 digit
// characters.
struct HexTables
{
    std::array<char, 512> pairs{}; // byte -> two digits
    std::array<signed char, 256> value{}; // digit -> 0..15; -1 ignored; -2 foreign
    HexTables()
    {
        static const char digits[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            pairs[size_t(2 * b)] = digits[b >> 4];
            pairs[size_t(2 * b + 1)] = digits[b & 15];
            value[size_t(b)] = b <= 0x20 ? -1 : -2;
        }
        for (int d = 0; d < 10; ++d)
            value[size_t('0' + d)] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d) {
            value[size_t('A' + d)] = static_cast<signed char>(10 + d);
            value[size_t('a' + d)] = static_cast<signed char>(10 + d);
        }
    }
};

const HexTables &tables()
{
    static const HexTables t;
    return t;
}

// Names are compared by this key, so " Photo.JPG " and "photo.jpg" match. Only ASCII is folded:
// Cyrillic names that differ in case stay different.
QByteArray nameKey(const QByteArray &name)
{
    return cp1251::asciiLower(cp1251::trimControl(name));
}

} // namespace

#if defined(__SSE2__)
// Sixteen bytes to 32 digits at once: each half-byte n becomes n + '0', plus 7 above 9.
inline void encode16(const unsigned char *in, char *out)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i seven = _mm_set1_epi8(7);
    // The shift works on 16-bit units and drags in bits of the neighbouring byte; the mask clears
    // them.
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), low4);
    const __m128i lo = _mm_and_si128(v, low4);
    // The half-byte 11 gives 11 + 48 + 7 = 66, which is 'B'.
    const __m128i h = _mm_add_epi8(_mm_add_epi8(hi, zero), _mm_and_si128(_mm_cmpgt_epi8(hi, nine), seven));
    const __m128i l = _mm_add_epi8(_mm_add_epi8(lo, zero), _mm_and_si128(_mm_cmpgt_epi8(lo, nine), seven));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(h, l));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16), _mm_unpackhi_epi8(h, l));
}
#endif

// 130 bytes become a line of 127 and one of 3, so 256 + 8 = 264 characters. The caller provides
// that room; nothing is written for n = 0.
size_t encodeHexLines(const unsigned char *in, size_t n, char *out)
{
    const char *pairs = tables().pairs.data();
    char *o = out;
    while (n > 0) {
        const size_t take = n < kAttachmentLineBytes ? n : kAttachmentLineBytes;
        size_t i = 0;
#if defined(__SSE2__)
        // A full line of 127 bytes takes seven blocks, up to byte 112, and a last one from byte
        // 111, so one byte is encoded twice. With fewer than 16 bytes that overlap would start
        // before the line, so the table does those.
        if (take >= 16) {
            for (; i + 16 <= take; i += 16)
                encode16(in + i, o + 2 * i);
            // The tail as one more block that overlaps the last: the same digits again.
            if (i < take)
                encode16(in + take - 16, o + 2 * (take - 16));
            i = take;
        }
#endif
        for (; i < take; ++i)
            std::memcpy(o + 2 * i, pairs + 2 * size_t(in[i]), 2);
        o += 2 * take;
        *o++ = '\r';
        *o++ = '\n';
        in += take;
        n -= take;
    }
    return size_t(o - out);
}

void HexDecoder::feed(std::string_view line)
{
    if (m_damaged)
        return;
    const signed char *value = tables().value.data();
    const qsizetype start = m_out.size();
    // A waiting digit and k new ones make at most k / 2 + 1 bytes: three digits after a waiting
    // one fill two. The last resize cuts off what blanks left unused.
    m_out.resize(start + qsizetype(line.size() / 2) + 1);
    char *o = m_out.data() + start;
    int high = m_high;
    for (const char c : line) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v >= 0) {
            if (high < 0) {
                high = v;
            } else {
                *o++ = char((high << 4) | v);
                high = -1;
            }
        } else if (v == -2) {
            m_damaged = true;
            break;
        }
    }
    // The waiting digit outlives the line: "4" ending one line and "1" starting the next give
    // 0x41.
    m_high = high;
    m_out.resize(qsizetype(o - m_out.data()));
}

std::optional<QByteArray> HexDecoder::finish()
{
    // No digits at all is valid input and gives an empty array, not none.
    if (m_damaged || m_high >= 0)
        return std::nullopt;
    return m_out;
}

std::optional<QByteArray> decodeHexLines(const Lines &lines)
{
    HexDecoder d;
    for (const QByteArray &l : lines)
        d.feed(std::string_view(l.constData(), size_t(l.size())));
    return d.finish();
}

#if defined(__GNUC__) && defined(__x86_64__)
// x in [0, n] for unsigned bytes: min(x, n) == x.
__attribute__((target("avx2"))) inline __m256i upTo(__m256i x, __m256i n)
{
    return _mm256_cmpeq_epi8(_mm256_min_epu8(x, n), x);
}

// The byte rule over whole 32-byte blocks at p: digits are counted, blanks passed over.
// Returns where it stopped: at the tail shorter than a block, or at the block that holds
// a foreign byte (the caller's byte rule settles that one).
__attribute__((target("avx2,popcnt"))) const char *hexBlocksAvx2(const char *p, const char *e, size_t &digits)
{
    const __m256i zero = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9);
    const __m256i a = _mm256_set1_epi8('a'), five = _mm256_set1_epi8(5);
    const __m256i lowerCase = _mm256_set1_epi8(0x20), blank = _mm256_set1_epi8(0x20);
    size_t n = 0;
    for (; e - p >= 32; p += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        // Subtraction wraps for bytes below the start of a range, so one unsigned compare tests
        // both ends: '/' - '0' becomes 255, which is above 9. Setting bit 0x20 folds 'A'..'F' onto
        // 'a'..'f' and brings no other character into that range.
        const __m256i digit = _mm256_or_si256(upTo(_mm256_sub_epi8(v, zero), nine),
                                              upTo(_mm256_sub_epi8(_mm256_or_si256(v, lowerCase), a), five));
        const unsigned d = unsigned(_mm256_movemask_epi8(digit));
        const unsigned b = unsigned(_mm256_movemask_epi8(upTo(v, blank)));
        // Every byte must be a digit or a blank. A block that fails is left uncounted, because the
        // caller reads it again from p.
        if ((d | b) != 0xFFFFFFFFu)
            break;
        n += unsigned(__builtin_popcount(d));
    }
    digits += n;
    return p;
}
#endif

// Three stages share p, each going on where the one before stopped: 32-byte blocks, 16-byte
// blocks, single bytes. Only the parity of the digit count is kept between lines, so lines of 3
// and 5 digits are fine together while 3 alone is not.
void HexChecker::feed(std::string_view line)
{
    if (m_damaged)
        return;
    const signed char *value = tables().value.data();
    const char *p = line.data();
    const char *end = p + line.size();
    size_t digits = 0;
    // The byte rule, for a stretch the fast test could not settle.
    const auto bytes = [&](const char *from, const char *to) {
        for (; from < to; ++from) {
            const int v = value[static_cast<unsigned char>(*from)];
            if (v >= 0)
                ++digits;
            else if (v == -2)
                return false;
        }
        return true;
    };
#if defined(__GNUC__) && defined(__x86_64__)
    // The 32-byte code uses instructions that not every x86-64 processor has, so it may run only
    // after this test.
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    if (avx2)
        p = hexBlocksAvx2(p, end, digits);
#endif
#if defined(__SSE2__)
    const __m128i below0 = _mm_set1_epi8('0' - 1), above9 = _mm_set1_epi8('9' + 1);
    const __m128i belowA = _mm_set1_epi8('A' - 1), aboveF = _mm_set1_epi8('F' + 1);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed compares: bytes from 0x80 up are negative and fail both ranges.
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, below0), _mm_cmplt_epi8(v, above9));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(v, belowA), _mm_cmplt_epi8(v, aboveF));
        // A block with lower-case digits or blanks also fails this test without being damaged; the
        // byte rule then counts its digits.
        if (_mm_movemask_epi8(_mm_or_si128(digit, letter)) == 0xFFFF)
            digits += 16;
        else if (!bytes(p, p + 16)) {
            m_damaged = true;
            return;
        }
    }
#endif
    if (!bytes(p, end)) {
        m_damaged = true;
        return;
    }
    if (digits & 1)
        m_odd = !m_odd;
}

TagRange findAttachment(const QString &workPath, const QByteArray &name)
{
    if (!QFileInfo(workPath).isFile())
        return {};
    const QByteArray wanted = nameKey(name);
    const WorkReader reader(workPath, WorkReader::Attachments);
    for (const WorkReader::StoredAttachment &a : reader.attachments())
        if (a.name && nameKey(*a.name) == wanted)
            return a.range;
    return {};
}

Lines attachmentNames(const QString &workPath)
{
    Lines out;
    if (!QFileInfo(workPath).isFile())
        return out;
    const WorkReader reader(workPath, WorkReader::Attachments);
    // A nameless attachment still adds an entry, which keeps list position i in step with tag f(i
    // + 1).
    for (const WorkReader::StoredAttachment &a : reader.attachments())
        out.append(a.name.value_or(QByteArray()));
    return out;
}

std::optional<QByteArray> decodeAttachment(const QString &workPath, TagRange attachment)
{
    if (!attachment.found())
        return std::nullopt;
    const TagRange data = FindTag(workPath, attachment, "data");
    if (!data.found())
        return std::nullopt;
    HexDecoder d;
    // Returning false at the first damaged line ends the reading, so the rest of a large
    // attachment is not gone through.
    forEachLineInRange(workPath, data, [&](std::string_view line) {
        d.feed(line);
        return !d.damaged();
    });
    return d.finish();
}

bool extractAttachment(const QString &workPath, TagRange attachment, const QString &targetPath)
{
    const std::optional<QByteArray> bytes = decodeAttachment(workPath, attachment);
    if (!bytes)
        return false;
    saveWholeFile(targetPath, *bytes);
    return true;
}

QString attachmentFileName(const QByteArray &nameLine)
{
    QString name = cp1251::toUnicode(nameLine);
    // A control character is no part of a name a person gave; a NUL would even end the
    // name early in the calls that open the file, so the checks would see another file.
    name.remove(QRegularExpression(QStringLiteral("\\p{Cc}")));
    name = name.trimmed();
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    // A drive prefix such as "C:" is no part of a Linux name but would be on Windows.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        name = name.mid(2);
    name = name.trimmed();
    // This test comes last because the cuts above can produce such a name: "C:.." has become ".."
    // only by now.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

} // namespace lumo
