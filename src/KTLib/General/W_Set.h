#pragma once

#include <cstdint>
#include <initializer_list>

/// A set of a small enumeration (ordinals 0..7), one byte: bit n stands for
/// ordinal n. This is the in-memory and the stream form.
template <typename E>
class TSmallSet
{
public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<E> items)
    {
        for (E e : items) FBits |= bit(e);
    }
    static constexpr TSmallSet FromByte(uint8_t b) { TSmallSet s; s.FBits = b; return s; }

    constexpr uint8_t ToByte() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits & bit(e)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(E e) { FBits |= bit(e); }
    constexpr void Exclude(E e) { FBits &= static_cast<uint8_t>(~bit(e)); }
    constexpr void Set(E e, bool on) { on ? Include(e) : Exclude(e); }

    constexpr TSmallSet operator+(TSmallSet o) const { return FromByte(FBits | o.FBits); }
    constexpr TSmallSet operator-(TSmallSet o) const { return FromByte(FBits & ~o.FBits); }
    constexpr TSmallSet operator*(TSmallSet o) const { return FromByte(FBits & o.FBits); }
    constexpr bool operator==(const TSmallSet&) const = default;

private:
    static constexpr uint8_t bit(E e) { return static_cast<uint8_t>(1u << static_cast<unsigned>(e)); }
    uint8_t FBits = 0;
};

/// A set of an enumeration with up to 16 members (ordinals 0..15), two bytes:
/// bit n stands for ordinal n. This is the in-memory and the stream form.
template <typename E>
class TSmallSet16
{
public:
    constexpr TSmallSet16() = default;
    constexpr TSmallSet16(std::initializer_list<E> items)
    {
        for (E e : items) FBits |= bit(e);
    }
    static constexpr TSmallSet16 FromWord(uint16_t w) { TSmallSet16 s; s.FBits = w; return s; }

    constexpr uint16_t ToWord() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits & bit(e)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(E e) { FBits |= bit(e); }
    constexpr void Exclude(E e) { FBits &= static_cast<uint16_t>(~bit(e)); }
    constexpr void Set(E e, bool on) { on ? Include(e) : Exclude(e); }

    constexpr TSmallSet16 operator+(TSmallSet16 o) const { return FromWord(FBits | o.FBits); }
    constexpr TSmallSet16 operator-(TSmallSet16 o) const { return FromWord(FBits & ~o.FBits); }
    constexpr TSmallSet16 operator*(TSmallSet16 o) const { return FromWord(FBits & o.FBits); }
    constexpr bool operator==(const TSmallSet16&) const = default;

private:
    static constexpr uint16_t bit(E e) { return static_cast<uint16_t>(1u << static_cast<unsigned>(e)); }
    uint16_t FBits = 0;
};

/// A set of an enumeration with up to 64 members (ordinals 0..63), eight
/// bytes: bit n stands for ordinal n. This is the in-memory and the stream form.
template <typename E>
class TSmallSet64
{
public:
    constexpr TSmallSet64() = default;
    constexpr TSmallSet64(std::initializer_list<E> items)
    {
        for (E e : items) FBits |= bit(e);
    }
    static constexpr TSmallSet64 FromQWord(uint64_t q) { TSmallSet64 s; s.FBits = q; return s; }

    constexpr uint64_t ToQWord() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits & bit(e)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(E e) { FBits |= bit(e); }
    constexpr void Exclude(E e) { FBits &= ~bit(e); }
    constexpr void Set(E e, bool on) { on ? Include(e) : Exclude(e); }

    constexpr TSmallSet64 operator+(TSmallSet64 o) const { return FromQWord(FBits | o.FBits); }
    constexpr TSmallSet64 operator-(TSmallSet64 o) const { return FromQWord(FBits & ~o.FBits); }
    constexpr TSmallSet64 operator*(TSmallSet64 o) const { return FromQWord(FBits & o.FBits); }
    constexpr bool operator==(const TSmallSet64&) const = default;

private:
    static constexpr uint64_t bit(E e) { return uint64_t(1) << static_cast<unsigned>(e); }
    uint64_t FBits = 0;
};
