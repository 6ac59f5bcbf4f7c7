#pragma once
// Helpers of the block-stream tests: hand-built byte images, round trips
// through a memory streamer and the broken-stream check.

#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstring>
#include <functional>
#include <memory>

/// Builds a byte image in stream order (little-endian).
class TBytes
{
public:
    TBytes& i32(int32_t v) { return raw(&v, 4); }
    TBytes& i64(int64_t v) { return raw(&v, 8); }
    TBytes& f64(double v) { return raw(&v, 8); }
    TBytes& u8(uint8_t v) { return raw(&v, 1); }
    TBytes& str(const QByteArray& utf8)
    {
        i32(static_cast<int32_t>(utf8.size()));
        FData += utf8;
        return *this;
    }
    /// A versioned block header: tag v + 100 and the end position `end`.
    TBytes& begin(int32_t v, int64_t end) { return i32(v + 100).i64(end); }
    int64_t size() const { return FData.size(); }
    const QByteArray& data() const { return FData; }
    TBytes& raw(const void* p, int n)
    {
        FData.append(static_cast<const char*>(p), n);
        return *this;
    }

private:
    QByteArray FData;
};

/// A memory streamer that holds `bytes`, positioned at 0.
inline std::unique_ptr<TWStreamer> StreamerOf(const QByteArray& bytes, bool allowPartial = false)
{
    TMemoryStream m;
    m.LoadFromBytes(bytes);
    auto s = TWStreamer::Create_Memory(&m, allowPartial);
    s->Reset();
    return s;
}

inline QByteArray BytesOf(TWStreamer& s)
{
    return QByteArray(s.Memory(), static_cast<qsizetype>(s.Size()));
}

/// Writes `in` with `write` into a memory streamer and reads it back into
/// `out` with `read`, expecting the reader to take every byte.
template <typename W, typename R, typename T>
void RoundTrip(W write, R read, const T& in, T& out)
{
    auto S = TWStreamer::Create_Memory();
    write(*S, in);
    S->Reset();
    read(*S, out);
    EXPECT_TRUE(S->Eof());
}

/// True when `fn` raises the broken-stream error (and nothing else).
inline ::testing::AssertionResult RaisesBroken(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        if (e.Message() == ResStr(WStr::SBrokenStream)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "other error: " << e.Message().toStdString();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "foreign error: " << e.what();
    }
    return ::testing::AssertionFailure() << "no error";
}
