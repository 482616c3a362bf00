// Whole-structure class-file reader for the tests.
#include "classpatch/ClassFileParser.h"

namespace {

// Big-endian reader with bounds checks. Once any read runs short, ok_ stays false and later reads
// return 0, so a parse can keep reading and test Ok() once at the end.
class Cursor {
public:
    explicit Cursor(const Bytes& data) : data_(data) {}
    bool Skip(std::size_t n) {
        // Written as n > size - pos_ so that pos_ + n cannot overflow; pos_ never passes the size,
        // so the subtraction cannot wrap.
        if (n > data_.size() - pos_) return ok_ = false;
        pos_ += n;
        return true;
    }
    std::uint16_t U2() {
        if (!Has(2)) return 0;
        const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    std::uint32_t U4() {
        const std::uint32_t high = U2();
        // high is read into its own variable first, because the order in which the operands of a
        // single expression are evaluated is unspecified.
        return high << 16 | U2();
    }
    std::uint8_t U1() {
        if (!Has(1)) return 0;
        return data_[pos_++];
    }
    bool Has(std::size_t n) {
        // Only ever clears ok_, never sets it again, so an earlier failure also makes this call
        // return false.
        if (n > data_.size() - pos_) ok_ = false;
        return ok_;
    }
    std::size_t Pos() const { return pos_; }
    bool Ok() const { return ok_; }

private:
    const Bytes& data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Each attribute is a u2 name index, a u4 length and that many bytes. The name is not looked at,
// and the skip fails if the length runs past the end.
bool SkipAttributes(Cursor& c) {
    const std::uint16_t count = c.U2();
    for (std::uint16_t i = 0; i < count && c.Ok(); ++i) {
        c.U2();
        c.Skip(c.U4());
    }
    return c.Ok();
}

}  // namespace

bool ParseClassFile(const Bytes& file, ParsedClass& parsed, std::string& error) {
    Cursor c(file);
    if (c.U4() != 0xCAFEBABE) return error = "bad magic", false;
    // Skips the minor and major version.
    c.Skip(4);
    const std::uint16_t count = c.U2();
    // count slots with index 0 never filled, so index 0 keeps tag 0.
    parsed.pool.assign(count, PoolEntry{});
    // The index is 32-bit, so the extra step taken for Long and Double cannot wrap it when count
    // is near 65535.
    for (std::uint32_t i = 1; i < count && c.Ok(); ++i) {
        const std::size_t start = c.Pos();
        PoolEntry& e = parsed.pool[i];
        e.offset = start;
        e.tag = c.U1();
        switch (e.tag) {
            case 1: {
                const std::uint16_t length = c.U2();
                // The text is copied only when all length bytes are present; otherwise the Skip
                // below fails and the parse ends as truncated.
                if (c.Has(length))
                    e.text.assign(file.begin() + c.Pos(), file.begin() + c.Pos() + length);
                c.Skip(length);
                break;
            }
            case 7:
            case 8:
            case 16:
            case 19:
            case 20:
                e.first = c.U2();
                break;
            // MethodHandle: a reference-kind byte comes before its u2 index.
            case 15:
                c.U1();
                e.first = c.U2();
                break;
            case 3:
            case 4:
                c.Skip(4);
                break;
            case 5:
            case 6:
                c.Skip(8);
                break;
            case 9:
            case 10:
            case 11:
            case 12:
            case 17:
            case 18:
                e.first = c.U2();
                e.second = c.U2();
                break;
            default:
                // The length of an unknown entry cannot be known, so the walk cannot go on past
                // it.
                return error = "unknown tag at #" + std::to_string(i), false;
        }
        // raw is filled only when the whole entry was read, so a truncated entry keeps empty raw
        // bytes.
        if (c.Ok()) e.raw.assign(file.begin() + start, file.begin() + c.Pos());
        // Long and Double take two indices. The skipped slot keeps tag 0, so Utf8 and ClassName
        // return empty for it.
        if (e.tag == 5 || e.tag == 6) ++i;
    }
    parsed.poolEnd = c.Pos();
    c.U2();  // access_flags
    parsed.thisClass = c.U2();
    parsed.superClass = c.U2();
    // Each interface is a single u2 index.
    c.Skip(2 * std::size_t{c.U2()});                           // interfaces
    for (int members = 0; members < 2 && c.Ok(); ++members) {  // fields, then methods
        const std::uint16_t n = c.U2();
        for (std::uint16_t i = 0; i < n && c.Ok(); ++i) {
            // access_flags, name_index and descriptor_index make up the six bytes before a
            // member's attributes.
            c.Skip(6);
            SkipAttributes(c);
        }
    }
    SkipAttributes(c);
    if (!c.Ok()) return error = "truncated", false;
    // The structure must end exactly at the file end; any extra bytes fail the parse.
    if (c.Pos() != file.size()) return error = "trailing bytes", false;
    // Only this_class is checked to be a CONSTANT_Class entry; superClass is stored without any
    // check.
    if (parsed.pool.size() <= parsed.thisClass || parsed.pool[parsed.thisClass].tag != 7)
        return error = "bad this_class", false;
    parsed.rest.assign(file.begin() + parsed.poolEnd, file.end());
    return true;
}
