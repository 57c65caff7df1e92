#include "host/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace host {
namespace {

// "CP932" and not "SHIFT_JIS": the two map 〜, ‖, − and ¢£¬ differently, and
// the project's texts were written with the Windows code page.
constexpr const char* kCodePage = "CP932";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    enum class Stop { Done, Invalid, Failed };

    // Converts as far as the input goes; on an invalid or incomplete sequence
    // in is left at its start and Invalid returned.
    Stop Run(std::string_view& in, std::string& out) {
        if (!valid()) return Stop::Failed;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[1024];
        Stop stop = Stop::Done;
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            stop = (errno == EILSEQ || errno == EINVAL) ? Stop::Invalid : Stop::Failed;
            break;
        }
        in = std::string_view(src, srcLeft);
        return stop;
    }

private:
    iconv_t cd_;
};

// iconv descriptors carry state, so each thread keeps its own.
struct Converters {
    Converter toUtf8{"UTF-8", kCodePage};
    Converter fromUtf8{kCodePage, "UTF-8"};
    Converter toUtf32{"UTF-32LE", kCodePage};
};

Converters& ThreadConverters() {
    thread_local Converters converters;
    return converters;
}

// Length of the UTF-8 sequence that starts with c, 1 for a stray byte.
std::size_t Utf8Length(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2) return 2;
    return 1;
}

std::optional<std::string> Strict(Converter& converter, std::string_view in) {
    std::string out;
    out.reserve(in.size() * 3 / 2);
    if (converter.Run(in, out) != Converter::Stop::Done) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) { return Strict(ThreadConverters().toUtf8, cp932); }

std::optional<std::string> Utf8ToCp932(std::string_view utf8) { return Strict(ThreadConverters().fromUtf8, utf8); }

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    Converter& converter = ThreadConverters().toUtf8;
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    while (!cp932.empty()) {
        if (converter.Run(cp932, out) != Converter::Stop::Invalid || cp932.empty()) {
            if (!converter.valid()) out.append(cp932);  // no converter at all: keep the bytes
            break;
        }
        // A lead byte takes its trail byte with it only when that is a trail
        // byte, so that a broken pair does not swallow the next character.
        std::size_t skip = 1;
        if (IsLeadByte(static_cast<unsigned char>(cp932[0])) && cp932.size() > 1 &&
            IsTrailByte(static_cast<unsigned char>(cp932[1])))
            skip = 2;
        out.append("\xEF\xBF\xBD");
        cp932.remove_prefix(skip);
    }
    return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
    Converter& converter = ThreadConverters().fromUtf8;
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (converter.Run(utf8, out) != Converter::Stop::Invalid || utf8.empty()) {
            if (!converter.valid()) out.append(utf8);
            break;
        }
        std::size_t skip = Utf8Length(static_cast<unsigned char>(utf8[0]));
        for (std::size_t i = 1; i < skip; ++i) {
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
                skip = i;
                break;
            }
        }
        out.push_back('?');
        utf8.remove_prefix(skip);
    }
    return out;
}

std::u32string Cp932ToUtf32(std::string_view cp932) {
    Converter& converter = ThreadConverters().toUtf32;
    std::u32string out;
    out.reserve(cp932.size());
    std::string bytes;
    for (std::size_t i = 0; i < cp932.size();) {
        const std::size_t length = CharLength(cp932, i);
        const auto first = static_cast<unsigned char>(cp932[i]);
        if (first < 0x80) {
            out.push_back(first);  // CP932 keeps ASCII as it is, 0x5C and 0x7E included
        } else {
            // One character at a time, so that the result has exactly one
            // code point per character as the byte walks count them.
            std::string_view one = cp932.substr(i, length);
            bytes.clear();
            if (converter.Run(one, bytes) == Converter::Stop::Done && bytes.size() == 4) {
                const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
                out.push_back(static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                                    (static_cast<std::uint32_t>(b[3]) << 24)));
            } else {
                out.push_back(0);
            }
        }
        i += length;
    }
    return out;
}

}  // namespace host
