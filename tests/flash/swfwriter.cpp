/*
 * Builds a small uncompressed SWF movie in memory, byte by byte. The SwfWriter methods each
 * assemble a tag body and pass it to tag(), which appends it with its header to m_tags. Shapes and
 * buttons need to be defined before placeObject() refers to their id, and showFrame() closes the
 * frame made of the tags added since the one before. finish() comes last, since it puts the
 * header, with the frame count and total size, in front of the collected tags.
 */
#include "tests/flash/swfwriter.h"

#include <algorithm>
#include <variant>

namespace {

constexpr int kTwips = 20;

// Packs bits from the highest of each byte down. It ORs into the vector's last byte, so nothing
// else may append to the vector until the bit run is over. Unused low bits of the last byte stay
// 0.
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t> &out) : m_out(out) {}
    ~BitWriter() { align(); }

    void bits(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_used == 0)
                m_out.push_back(0);
            if (value >> i & 1)
                m_out.back() |= uint8_t(0x80 >> m_used);
            m_used = (m_used + 1) % 8;
        }
    }
    // The mask keeps the low bits of the two's complement form: -3 in 4 bits becomes 1101. The
    // count must stay below 32 for the shift.
    void signedBits(int32_t value, int count) { bits(uint32_t(value) & ((1u << count) - 1), count); }
    void align() { m_used = 0; }

private:
    std::vector<uint8_t> &m_out;
    int m_used = 0;
};

// Bits a signed field needs for these values.
int signedWidth(std::initializer_list<int32_t> values)
{
    // n bits hold -2^(n-1) to 2^(n-1)-1, so 0 needs 1 bit, 1 needs 2, and 2000 needs 12.
    int width = 1;
    for (int32_t v : values) {
        int n = 1;
        while (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))
            ++n;
        width = std::max(width, n);
    }
    return width;
}

// All four values share one width, stored first in 5 bits. For 0, 2000, 0, 2000 that is 5 + 4 * 12
// = 53 bits, padded to 7 bytes.
void rect(std::vector<uint8_t> &out, int x0, int x1, int y0, int y1)
{
    const int n = signedWidth({x0, x1, y0, y1});
    BitWriter w(out);
    w.bits(n, 5);
    for (int v : {x0, x1, y0, y1})
        w.signedBits(v, n);
}

void u16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void u32(std::vector<uint8_t> &out, uint32_t v)
{
    u16(out, v & 0xffff);
    u16(out, v >> 16);
}

void rgb(std::vector<uint8_t> &out, uint32_t v)
{
    out.insert(out.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

} // namespace

SwfWriter::SwfWriter(int width, int height, int version) : m_width(width), m_height(height), m_version(version) {}

void SwfWriter::tag(int code, const std::vector<uint8_t> &body)
{
    // The low six bits of the header hold the length. 63 there means that a 32-bit length follows,
    // so a body of exactly 63 bytes already takes the long form.
    if (body.size() < 0x3f) {
        u16(m_tags, uint32_t(code << 6 | int(body.size())));
    } else {
        u16(m_tags, uint32_t(code << 6 | 0x3f));
        u32(m_tags, uint32_t(body.size()));
    }
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

void SwfWriter::setBackgroundColor(uint32_t color)
{
    std::vector<uint8_t> body;
    rgb(body, color);
    tag(9, body);
}

void SwfWriter::defineRectangle(uint16_t id, int x, int y, int width, int height, uint32_t color)
{
    const int x0 = x * kTwips, y0 = y * kTwips, w = width * kTwips, h = height * kTwips;
    std::vector<uint8_t> body;
    u16(body, id);
    rect(body, x0, x0 + w, y0, y0 + h);
    body.push_back(1); // one solid fill
    body.push_back(0x00);
    rgb(body, color);
    body.push_back(0); // no line styles
    {
        BitWriter b(body);
        b.bits(1, 4); // fill bits
        b.bits(0, 4); // line bits
        // Move to the corner and pick fill style 0.
        const int n = signedWidth({x0, y0});
        // The two set flags announce a move and a fill index, so the reader expects the 5-bit
        // width, x, y and a one-bit index, in this order.
        b.bits(0b000101, 6);
        b.bits(n, 5);
        b.signedBits(x0, n);
        b.signedBits(y0, n);
        b.bits(1, 1);
        // Four straight edges: right, down, left, up.
        auto line = [&](bool vertical, int delta) {
            // The 4-bit field stores the width less 2, hence the minimum of 2. A delta of 2000
            // takes 12 bits and stores 10; the field's limit is 17 bits.
            const int bits = std::max(signedWidth({delta}), 2);
            b.bits(0b11, 2);
            b.bits(bits - 2, 4);
            b.bits(0, 1); // not a general line
            b.bits(vertical, 1);
            b.signedBits(delta, bits);
        };
        line(false, w);
        line(true, h);
        line(false, -w);
        line(true, -h);
        b.bits(0, 6); // end of shape
    }
    tag(2, body);
}

void SwfWriter::defineKeyButton(uint16_t id, uint16_t shapeId, uint8_t key, uint16_t frame)
{
    std::vector<uint8_t> body;
    u16(body, id);
    body.push_back(0);    // not a menu
    u16(body, 2 + 7 + 1); // from here to the actions: this field, one record, the end flag
    body.push_back(0x0f); // shown in every state and for hit testing
    u16(body, shapeId);
    u16(body, 1);
    body.push_back(0); // identity matrix
    body.push_back(0); // no colour transform
    body.push_back(0); // end of records
    u16(body, 0);      // the last (only) condition
    body.push_back(0);
    // The key code fills the upper seven bits, so 13 is written as 26, and codes above 127 don't
    // fit.
    body.push_back(uint8_t(key << 1));
    body.insert(body.end(), {0x81, 2, 0}); // GotoFrame
    u16(body, frame);
    body.push_back(0);
    tag(34, body);
}

void SwfWriter::placeObject(uint16_t id, uint16_t depth)
{
    // The flag says that only a character id follows the depth. With no matrix, the shape appears
    // at the coordinates it was defined with.
    std::vector<uint8_t> body{0x02};
    u16(body, depth);
    u16(body, id);
    tag(26, body);
}

void SwfWriter::saveSharedObject(const std::string &name)
{
    std::vector<uint8_t> body;
    auto push = [&](std::initializer_list<std::variant<std::string, uint32_t>> values) {
        std::vector<uint8_t> data;
        for (const auto &value : values) {
            if (const auto *text = std::get_if<std::string>(&value)) {
                data.push_back(0);
                data.insert(data.end(), text->begin(), text->end());
                data.push_back(0);
            } else {
                data.push_back(7);
                u32(data, std::get<uint32_t>(value));
            }
        }
        body.push_back(0x96);
        u16(body, uint32_t(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    };
    // Pushed first, this 0 waits at the bottom of the stack until the flush call at the end takes
    // it as its argument count.
    push({0u}); // flush() takes no arguments
    push({name, 1u, std::string("SharedObject")});
    body.push_back(0x1c); // GetVariable
    push({std::string("getLocal")});
    body.push_back(0x52); // CallMethod
    // SetMember uses up one reference to the shared object; the copy left below it is what flush
    // is called on.
    body.push_back(0x4c); // PushDuplicate
    push({std::string("data")});
    body.push_back(0x4e); // GetMember
    push({std::string("x"), 1u});
    body.push_back(0x4f); // SetMember
    push({std::string("flush")});
    body.push_back(0x52);
    body.push_back(0x17); // Pop
    body.push_back(0x00);
    tag(12, body);
}

void SwfWriter::stop()
{
    tag(12, {0x07, 0x00});
}

void SwfWriter::showFrame()
{
    tag(1, {});
    ++m_frames;
}

std::string SwfWriter::finish()
{
    // This adds the end tag to m_tags itself, so a second call would write another one.
    tag(0, {});
    std::vector<uint8_t> head{'F', 'W', 'S', uint8_t(m_version), 0, 0, 0, 0};
    rect(head, 0, m_width * kTwips, 0, m_height * kTwips);
    head.insert(head.end(), {0x00, 0x0c}); // 12 frames a second
    u16(head, uint32_t(m_frames));
    head.insert(head.end(), m_tags.begin(), m_tags.end());
    const uint32_t size = uint32_t(head.size());
    // The size counts the whole file, header included, so it can be filled in only now, low byte
    // first.
    for (int i = 0; i < 4; ++i)
        head[4 + i] = uint8_t(size >> (8 * i));
    return std::string(head.begin(), head.end());
}
