#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace macros {

// The way records are kept in the group files: every byte as exactly three decimal digits
// with leading zeros, all run together.
std::string toByteText(const std::vector<uint8_t>& bytes);

// Reads records back: token i is the three characters from 3 * i. A token that is missing (the
// text is shorter) or holds no leading digit reads as 0; a number above 255 keeps its low byte.
class ByteTextReader {
  public:
    explicit ByteTextReader(std::string_view text) : m_text(text) {}
    uint8_t token(size_t index) const;
    size_t tokenCount() const { return (m_text.size() + 2) / 3; }

  private:
    std::string_view m_text;
};

// Reads tokens in order, as the record readers walk a value.
class ByteTextCursor {
  public:
    explicit ByteTextCursor(std::string_view text, size_t firstToken = 0)
        : m_reader(text), m_next(firstToken) {}
    uint8_t byte() { return m_reader.token(m_next++); }
    uint16_t word() {
        const uint8_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    void skip(size_t tokens) { m_next += tokens; }
    size_t position() const { return m_next; }

  private:
    ByteTextReader m_reader;
    size_t m_next;
};

} // namespace macros
