#include "model/core/Mesh2Grammar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/core/TextScan.h"

namespace {

// The smallest text one list element can take: "<0,0,0>".
constexpr size_t kSmallestElement = 7;

// A byte of an identifier or keyword.
bool IsWordByte(char c)
{
    return IsDigit(c) || static_cast<unsigned>((c | 0x20) - 'a') < 26u || c == '_';
}

bool IsSeparator(char c)
{
    return IsSpace(c) || c == '=' || c == ',' || c == '{' || c == '}';
}

// The first ">" or "}" at or after p, or end. Lists of millions of vectors are stepped over
// this way, so eight bytes are tested at a time.
const char* ToElementEnd(const char* p, const char* end)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const auto hasByte = [](uint64_t word, char c) {
        const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
        return (x - kOnes) & ~x & kHighs;
    };
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (hasByte(word, '>') | hasByte(word, '}'))
            break;
        p += 8;
    }
    while (p < end && *p != '>' && *p != '}')
        ++p;
    return p;
}

// "//normal_start_at n" or "//index_start_at n": where the exporter wrote normal_vectors and
// face_indices, as byte offsets from the start of the text.
void ReadHeaderOffset(Mesh2Words& words, std::string_view keyword, Mesh2Header& header)
{
    const std::string_view number = words.Next();
    int64_t value = -1;
    ParseInt(number.data(), number.data() + number.size(), value);
    (keyword == "//normal_start_at" ? header.normalOffset : header.faceOffset) = value;
}

// One number of a vector and the separator after it; null when the text there is not a plain
// number.
const char* Component(const char* p, const char* end, float& value, char separator)
{
    p = SkipSpace(p, end);
    const char* after = ScanFloat(p, end, value);
    if (after == p)
        return nullptr;
    after = SkipSpace(after, end);
    return after < end && *after == separator ? after + 1 : nullptr;
}

// Reads "a,b,c>" from p, as exporters mostly write it (numbers of fewer than eight digits, at
// most one blank before each), into out, a number a word of text at a time; null when the
// triple is written any other way. The caller has checked there are 31 bytes from p.
const char* ReadCompactTriple(const char* p, std::vector<int32_t>& out)
{
    int32_t corner[3];
    for (int k = 0; k < 3; ++k) {
        uint64_t word = LoadWord(p);
        if (static_cast<char>(word) == ' ')  // a branch, well predicted, keeps the loads apart
            word = LoadWord(++p);
        uint64_t value = 0;
        const int digits = ShortNumber(word, value);
        // The byte after the digits is in the word already: no second load to wait for.
        if (digits == 0 || static_cast<char>(word >> (8 * digits)) != (k < 2 ? ',' : '>'))
            return nullptr;
        corner[k] = static_cast<int32_t>(value);
        p += digits + 1;
    }
    out.push_back(corner[0]);
    out.push_back(corner[1]);
    out.push_back(corner[2]);
    return p;
}

// Reads "a, b, c>" from p in any spacing, byte by byte; null when it is not three plain
// integers. A value outside the indices' range becomes -1, for the draw preparation to drop.
const char* ReadTriple(const char* p, const char* end, std::vector<int32_t>& out)
{
    int32_t corner[3];
    for (int k = 0; k < 3; ++k) {
        int64_t value = 0;
        const char* digits = SkipSpace(p, end);
        p = ParseInt(digits, end, value);
        if (p == digits || (p == digits + 1 && (*digits == '+' || *digits == '-')))
            return nullptr;
        p = SkipSpace(p, end);
        if (p >= end || *p != (k < 2 ? ',' : '>'))
            return nullptr;
        ++p;
        corner[k] = value >= 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
    }
    out.push_back(corner[0]);
    out.push_back(corner[1]);
    out.push_back(corner[2]);
    return p;
}

// A value of a constant expression: a number, or a vector of two or three components.
struct ExpressionValue {
    float v[3] = {0, 0, 0};
    int size = 1;  // 1 for a number, which stands for a vector of itself in every component
};

// Recursive descent over sums of products of signed primaries: numbers, x, y, z,
// parentheses and <a, b[, c]>. Nesting is bounded, so no text can exhaust the stack.
class ConstantExpression {
public:
    ConstantExpression(const char* p, const char* end) : m_p(p), m_end(end) {}

    const char* Read(ExpressionValue& value) { return Sum(value) ? m_p : nullptr; }

private:
    static constexpr int kDeepest = 32;

    char Peek()
    {
        m_p = SkipSpace(m_p, m_end);
        return m_p < m_end ? *m_p : '\0';
    }

    static bool Combine(ExpressionValue& a, const ExpressionValue& b, char op)
    {
        if (a.size > 1 && b.size > 1 && a.size != b.size)
            return false;
        const int size = std::max(a.size, b.size);
        const ExpressionValue left = a;
        for (int k = 0; k < 3; ++k) {
            const float l = left.v[left.size == 1 ? 0 : k], r = b.v[b.size == 1 ? 0 : k];
            a.v[k] = op == '+' ? l + r : op == '-' ? l - r : op == '*' ? l * r : l / r;
        }
        a.size = size;
        return true;
    }

    bool Sum(ExpressionValue& value)
    {
        if (!Product(value))
            return false;
        for (char op = Peek(); op == '+' || op == '-'; op = Peek()) {
            ++m_p;
            ExpressionValue next;
            if (!Product(next) || !Combine(value, next, op))
                return false;
        }
        return true;
    }

    bool Product(ExpressionValue& value)
    {
        if (!Signed(value))
            return false;
        for (char op = Peek(); op == '*' || op == '/'; op = Peek()) {
            ++m_p;
            ExpressionValue next;
            if (!Signed(next) || !Combine(value, next, op))
                return false;
        }
        return true;
    }

    bool Signed(ExpressionValue& value)
    {
        if (++m_depth > kDeepest)
            return false;
        const char c = Peek();
        bool ok;
        if (c == '-' || c == '+') {
            ++m_p;
            ok = Signed(value);
            if (c == '-')
                for (float& v : value.v)
                    v = -v;
        } else {
            ok = Primary(value);
        }
        --m_depth;
        return ok;
    }

    bool Primary(ExpressionValue& value)
    {
        const char c = Peek();
        if (c == '(') {
            ++m_p;
            if (!Sum(value) || Peek() != ')')
                return false;
            ++m_p;
            return true;
        }
        if (c == '<') {
            ++m_p;
            int k = 0;
            for (; k < 3; ++k) {
                ExpressionValue component;
                if (!Sum(component) || component.size != 1)
                    return false;
                value.v[k] = component.v[0];
                const char next = Peek();
                ++m_p;
                if (next == '>')
                    break;
                if (next != ',')
                    return false;
            }
            value.size = k + 1;
            return k >= 1 && k < 3;
        }
        if (c == 'x' || c == 'y' || c == 'z') {
            const char* after = m_p + 1;
            if (after < m_end && IsWordByte(*after))
                return false;  // an identifier that only starts like one
            value = {};
            value.v[c - 'x'] = 1;
            value.size = 3;
            m_p = after;
            return true;
        }
        if (c != '.' && !IsDigit(c))
            return false;  // no identifiers, nan or inf: only what a plain number list allows
        const char* after = ScanFloat(m_p, m_end, value.v[0]);
        if (after == m_p)
            return false;
        value.size = 1;
        m_p = after;
        return true;
    }

    const char* m_p;
    const char* m_end;
    int m_depth = 0;
};

}  // namespace

const char* ParseVectorExpression(const char* p, const char* end, int components, float* out)
{
    ExpressionValue value;
    const char* after = ConstantExpression(p, end).Read(value);
    if (!after || (value.size > 1 && value.size != components))
        return nullptr;
    for (int k = 0; k < components; ++k)
        out[k] = value.v[value.size == 1 ? 0 : k];
    return after;
}

size_t ElementsThatFit(const char* from, const char* end)
{
    return size_t(end - from) / kSmallestElement;
}

std::string_view Mesh2Words::Next()
{
    while (true) {
        while (p < end && IsSeparator(*p))
            ++p;
        if (!skipComments || end - p < 2 || p[0] != '/' || (p[1] != '/' && p[1] != '*'))
            break;
        if (p[1] == '/') {
            p = ToLineFeed(p, end);
        } else {
            const std::string_view rest(p + 2, size_t(end - p - 2));
            const size_t close = rest.find("*/");
            p = close == std::string_view::npos ? end : p + 2 + close + 2;
        }
    }
    const char* start = p;
    while (p < end && !IsSeparator(*p))
        ++p;
    return std::string_view(start, size_t(p - start));
}

bool Mesh2Words::Find(std::string_view word)
{
    for (std::string_view w = Next(); !w.empty(); w = Next())
        if (w == word)
            return true;
    return false;
}

std::string_view Mesh2Words::FindEither(std::string_view a, std::string_view b)
{
    for (std::string_view w = Next(); !w.empty(); w = Next())
        if (w == a || w == b)
            return w;
    return {};
}

bool Mesh2Words::Count(size_t& count)
{
    const std::string_view w = Next();
    if (w.empty() || !std::all_of(w.begin(), w.end(), IsDigit))
        return false;
    int64_t value = 0;
    ParseInt(w.data(), w.data() + w.size(), value);
    count = static_cast<size_t>(value);
    return true;
}

bool Mesh2Words::WordAt(int64_t offset, std::string_view word) const
{
    if (offset < 0 || offset >= end - begin)
        return false;
    Mesh2Words at{begin, begin + offset, end};
    return at.Next() == word && at.p - word.size() == begin + offset;
}

bool Mesh2Words::JumpTo(int64_t offset, std::string_view word)
{
    if (!WordAt(offset, word) || begin + offset < p)
        return false;
    p = begin + offset;
    return true;
}

bool Mesh2Words::SkipListTo(int64_t offset, std::string_view nextWord, size_t count)
{
    if (JumpTo(offset, nextWord))
        return true;
    SkipList(count);
    return false;
}

void Mesh2Words::SkipList(size_t count)
{
#if defined(__SSE2__)
    // Sixteen bytes at a time: the ">"s are counted, not found one after the other.
    while (count > 0 && end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto closes = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))));
        const auto braces = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))));
        if (braces)
            closes &= (braces & (0u - braces)) - 1;  // only the ">"s before the first "}"
        const auto found = static_cast<size_t>(std::popcount(closes));
        if (found >= count) {
            for (size_t i = 1; i < count; ++i)
                closes &= closes - 1;
            p += std::countr_zero(closes) + 1;
            return;
        }
        if (braces) {
            p += std::countr_zero(braces);
            return;
        }
        count -= found;
        p += 16;
    }
#endif
    for (size_t i = 0; i < count && p < end; ++i) {
        p = ToElementEnd(p, end);
        if (p < end && *p == '}')
            return;
        if (p < end)
            ++p;
    }
}

bool ReadMesh2Header(Mesh2Words& words, Mesh2Header& header)
{
    for (std::string_view w = words.Next(); w != "#declare"; w = words.Next()) {
        if (w.empty())
            return false;  // no declaration at all
        if (w == "//normal_start_at" || w == "//index_start_at")
            ReadHeaderOffset(words, w, header);
    }
    header.declaredName = std::string(words.Next());
    words.skipComments = true;
    return true;
}

bool ReadListHead(Mesh2Words& words, std::string_view keyword, size_t& count)
{
    return words.Find(keyword) && words.Count(count);
}

size_t ParseVectorList(const char* p, const char* end, size_t count, float* out, bool& ok, const char*& stop,
                       int components)
{
    ok = true;
    size_t parsed = 0;
    for (; parsed < count; ++parsed) {
        // Only blanks and commas may stand between vectors; anything else (an expression
        // such as 1.5*x, an identifier) is not a list this reader can take.
        while (p < end && (IsSpace(*p) || *p == ','))
            ++p;
        if (p >= end || *p == '}')
            break;  // fewer vectors than counted: keep those read
        float* vector = out + size_t(components) * parsed;
        const char* q = nullptr;
        if (*p == '<') {
            q = p + 1;
            for (int k = 0; k < components && q; ++k)
                q = Component(q, end, vector[k], k + 1 < components ? ',' : '>');
        }
        // Exporters write plain numbers; a list written by hand may hold constant expressions
        // (1.5*x, <0, 1/3, 0>). They are tried only where the plain form fails, so a plain
        // list costs nothing more.
        if (!q)
            q = ParseVectorExpression(p, end, components, vector);
        if (!q) {
            ok = false;  // an identifier, a macro, a function: unreadable here
            break;
        }
        p = q;
    }
    stop = p;
    return parsed;
}

FacesEnd ReadTriples(const char*& p, const char* end, size_t count, const char* handover, std::vector<int32_t>& out,
                     size_t& read)
{
    // What may stand between triples: separators, and the plain texture indices a face may
    // carry. One look-up a byte instead of six comparisons.
    static constexpr std::array<bool, 256> kBetween = [] {
        std::array<bool, 256> between{};
        for (int c = 0; c < 256; ++c)
            between[size_t(c)] = c == ',' || IsSpace(char(c)) || IsDigit(char(c));
        return between;
    }();
    for (read = 0; read < count; ++read) {
        while (p < end && kBetween[static_cast<unsigned char>(*p)])
            ++p;
        if (p == handover)
            return FacesEnd::Handover;
        if (p >= end || *p == '}')
            return FacesEnd::Text;  // fewer triples than counted: keep those read
        if (*p != '<')
            return FacesEnd::Unreadable;  // not a plain triple: an expression, a loop, an identifier
        const char* after = end - p >= 32 ? ReadCompactTriple(p + 1, out) : nullptr;
        if (!after)
            after = ReadTriple(p + 1, end, out);
        if (!after)
            return FacesEnd::Unreadable;
        p = after;
    }
    return FacesEnd::Count;
}

bool FindLaterList(const char*& p, const char* end, std::string_view keyword)
{
    const auto inWord = [](char c) { return IsWordByte(c) || c == '.'; };
    int depth = 1;  // inside the list p starts in
    while (p < end) {
        const char c = *p;
        if (c == '/' && end - p >= 2 && (p[1] == '/' || p[1] == '*')) {
            const std::string_view rest(p + 2, size_t(end - p - 2));
            const size_t close = p[1] == '/' ? rest.find('\n') : rest.find("*/");
            p = close == std::string_view::npos ? end : p + 2 + close + (p[1] == '/' ? 1 : 2);
        } else if (c == '{') {
            ++depth;
            ++p;
        } else if (c == '}') {
            if (--depth < 0)
                return false;  // the mesh2 closes
            ++p;
        } else if (inWord(c)) {
            const char* word = p;
            while (p < end && inWord(*p))
                ++p;
            if (depth == 0 && std::string_view(word, size_t(p - word)) == keyword)
                return true;
        } else {
            ++p;
        }
    }
    return false;
}
