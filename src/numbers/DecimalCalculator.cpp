/*
 * Turns an "A OP B" expression into its result text, from three given parts or from a stream of
 * lines. In batch mode a line goes from the reader through the splitter to EvaluateOne, which maps
 * the operator, runs the arithmetic and turns its exceptions into an Outcome. The parts are views
 * into the reader's buffer, so a line is evaluated completely before the next one is read. Results
 * collect in an output buffer that writes them when it is full or destroyed.
 */
#include "numbers/DecimalCalculator.h"

#include "numbers/DecimalArithmetic.h"
#include "numbers/DecimalFormatError.h"
#include "numbers/DivideByZeroError.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::string_view kOperators = "+ - x * / < > == !=";

void RequireNumeral(std::string_view text) {
    if (!DecimalArithmetic::IsWellFormed(text)) throw DecimalFormatError(text);
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 64;
    std::string shown = "\"" + std::string(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return shown + "\"";
}

// Splits a line at runs of spaces and tabs; false unless it has exactly three parts.
bool SplitExpression(std::string_view line, std::array<std::string_view, 3>& parts) {
    // The common form "A OP B" with single spaces, found with memchr.
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // first > 0 rules out a leading space, second > first + 1 a double one, and second + 1 <
    // line.size() a trailing one. With a third space and tabs excluded too, the three pieces are
    // non-empty and free of blanks. Other lines go to the slower loop.
    if (second != std::string_view::npos && first > 0 && second > first + 1 && second + 1 < line.size() &&
        line.find(' ', second + 1) == std::string_view::npos && line.find('\t') == std::string_view::npos) {
        parts = {line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
        return true;
    }
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // A fourth part ends the search before it could be written past the array.
        if (count == parts.size()) return false;
        parts[count++] = line.substr(start, i - start);
    }
    return count == parts.size();
}

// Buffered reading of lines without per-line allocation.
class LineReader {
public:
    explicit LineReader(std::FILE* in) : m_in(in), m_buffer(kChunk) {}

    // The returned view points into m_buffer and holds only until the next call, which may move or
    // reallocate the bytes. The result is false once the input has ended and nothing is pending;
    // an empty line still gives true.
    bool Next(std::string_view& line) {
        while (true) {
            const std::string_view pending(m_buffer.data() + m_begin, m_end - m_begin);
            const std::size_t newline = pending.find('\n');
            if (newline != std::string_view::npos) {
                line = pending.substr(0, newline);
                m_begin += newline + 1;
                return true;
            }
            if (m_eof) {
                if (pending.empty()) return false;
                line = pending;  // last line without a newline
                m_begin = m_end;
                return true;
            }
            Refill();
        }
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    void Refill() {
        const std::size_t pending = m_end - m_begin;
        // Moving the unread bytes to the front reuses the space of consumed lines, so the buffer
        // grows only when the unread part itself is long.
        if (m_begin > 0) {
            std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_begin),
                      m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end), m_buffer.begin());
            m_begin = 0;
            m_end = pending;
        }
        // Growing here also ensures that fread is asked for at least 32768 bytes, so a count of 0
        // cannot come from a full buffer. With 40000 pending bytes in 65536, only 25536 are free
        // and the buffer doubles to 131072.
        if (m_buffer.size() - m_end < kChunk / 2) m_buffer.resize(m_buffer.size() * 2);  // a long line
        const std::size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_in);
        m_end += got;
        if (got == 0) m_eof = true;
    }

    std::FILE* m_in;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
};

// Collects lines and writes them in blocks. The destructor flushes, so results also come out when
// the caller returns early; copying is disabled because two copies would each write the same
// pending text.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* out) : m_out(out) { m_text.reserve(kFlushAt + 256); }
    ~OutputBuffer() { Flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void AppendLine(std::string_view line) {
        m_text.append(line);
        m_text.push_back('\n');
        if (m_text.size() >= kFlushAt) Flush();
    }
    void Flush() {
        if (!m_text.empty()) std::fwrite(m_text.data(), 1, m_text.size(), m_out);
        m_text.clear();
        std::fflush(m_out);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    std::FILE* m_out;
    std::string m_text;
};

}  // namespace

std::optional<DecimalCalculator::Op> DecimalCalculator::ParseOp(std::string_view text) {
    if (text.size() == 1) {
        switch (text[0]) {
            case '+': return Op::Add;
            case '-': return Op::Subtract;
            case 'x':
            case '*': return Op::Multiply;
            case '/': return Op::Divide;
            case '<': return Op::Less;
            case '>': return Op::Greater;
            default: return std::nullopt;
        }
    }
    if (text == "==") return Op::Equal;
    if (text == "!=") return Op::NotEqual;
    return std::nullopt;
}

void DecimalCalculator::Evaluate(std::string_view left, Op op, std::string_view right, std::string& out) {
    switch (op) {
        case Op::Add: return DecimalArithmetic::Add(left, right, out);
        case Op::Subtract: return DecimalArithmetic::Subtract(left, right, out);
        case Op::Multiply: return DecimalArithmetic::Multiply(left, right, out);
        case Op::Divide: return DecimalArithmetic::Divide(left, right, out);
        case Op::Less: out = DecimalArithmetic::Compare(left, right) < 0 ? "true" : "false"; return;
        case Op::Greater: out = DecimalArithmetic::Compare(left, right) > 0 ? "true" : "false"; return;
        case Op::Equal:
        case Op::NotEqual:
            RequireNumeral(left);
            RequireNumeral(right);
            // Compares spellings, not values: "2.0 == 2" gives "false" and "2.0 != 2" gives
            // "true". The inner comparison tells whether the texts match, the outer one flips the
            // answer for NotEqual.
            out = (left == right) == (op == Op::Equal) ? "true" : "false";
            return;
    }
}

DecimalCalculator::Outcome DecimalCalculator::EvaluateOne(std::string_view left, std::string_view op,
                                                          std::string_view right, std::string& out) {
    const auto parsed = ParseOp(op);
    if (!parsed)
        return {Status::BadInput, "unknown operator " + Quoted(op) + " (use " + std::string(kOperators) + ")"};
    try {
        Evaluate(left, *parsed, right, out);
    } catch (const DivideByZeroError& e) {
        return {Status::Failed, e.what()};
    } catch (const DecimalFormatError& e) {
        return {Status::BadInput, e.what()};
    }
    return {};
}

DecimalCalculator::Outcome DecimalCalculator::RunBatch(std::FILE* in, std::FILE* out) {
    LineReader reader(in);
    OutputBuffer output(out);
    std::string result;
    std::array<std::string_view, 3> parts;
    std::string_view line;
    for (std::size_t number = 1; reader.Next(line); ++number) {
        // Drops the carriage return of a CRLF line end, which would otherwise become part of the
        // right operand.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Outcome outcome;
        // A blank line has no parts, so it counts as bad input and ends the batch.
        if (!SplitExpression(line, parts))
            outcome = {Status::BadInput, "expected \"A OP B\", got " + Quoted(line)};
        else
            outcome = EvaluateOne(parts[0], parts[1], parts[2], result);
        if (outcome.status != Status::Ok) {
            outcome.message = "line " + std::to_string(number) + ": " + outcome.message;
            return outcome;  // the buffer flushes the results so far
        }
        // Reached only on success; after a failure, result could still hold the text of an earlier
        // line.
        output.AppendLine(result);
    }
    return {};
}
