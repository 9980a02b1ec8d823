#pragma once

// Internal: the byte-level pieces of the binary form (see docs/data-file-format.md).

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Tarvex::FileIO::codec
{

// Every value is one tag byte followed by its payload.
enum Tag : std::uint8_t
{
    TagInt = 'i',       // int32
    TagInt64 = 'q',     // int64
    TagChar = 'c',      // one byte
    TagFloat = 'f',     // float32
    TagDouble = 'd',    // float64
    TagString = 's',    // uint32 length, UTF-8 bytes
    TagVec2F = 'x',     // 2 x float32
    TagVec3F = 'y',     // 3 x float32
    TagVec2D = 'X',     // 2 x float64
    TagVec3D = 'Y',     // 3 x float64
    TagList = 'L',      // uint32 count, count x int32
    TagDoubles = 'D',   // uint32 count, count x float64
    TagRecordEnd = 'E', // end of a record
    TagFrame = 'M',     // uint64 length, header, body, TagFrameEnd
    TagFrameEnd = 'Z',  // end of a module or of a record with its own header
};

// The nine bytes a binary data file starts with; the ninth is 'U' (UTF-8 text).
inline constexpr std::string_view kMagic{"TVXDATA1U", 9};

inline std::string_view TagName(std::uint8_t tag)
{
    switch (tag)
    {
    case TagInt:
        return "int";
    case TagInt64:
        return "int64";
    case TagChar:
        return "char";
    case TagFloat:
        return "float";
    case TagDouble:
        return "double";
    case TagString:
        return "string";
    case TagVec2F:
        return "float pair";
    case TagVec3F:
        return "float triple";
    case TagVec2D:
        return "double pair";
    case TagVec3D:
        return "double triple";
    case TagList:
        return "list";
    case TagDoubles:
        return "list of doubles";
    case TagRecordEnd:
        return "record end";
    case TagFrame:
        return "module start";
    case TagFrameEnd:
        return "module end";
    default:
        return "unknown data";
    }
}

template <class T> void EncodeLE(std::uint8_t* out, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out[i] = bytes[sizeof(T) - 1 - i];
    else
        std::memcpy(out, bytes, sizeof(T));
}

template <class T> T DecodeLE(const std::uint8_t* in)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::uint8_t bytes[sizeof(T)];
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = in[sizeof(T) - 1 - i];
    else
        std::memcpy(bytes, in, sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace Tarvex::FileIO::codec
