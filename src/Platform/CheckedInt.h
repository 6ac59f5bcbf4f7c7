#pragma once

#include "Platform/Exception.h"
#include <cstdint>
#include <limits>

/// Integer arithmetic that raises EIntOverflow instead of wrapping.
template <typename T>
inline T CheckedAdd(T a, T b)
{
    T r;
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

template <typename T>
inline T CheckedSub(T a, T b)
{
    T r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

template <typename T>
inline T CheckedMul(T a, T b)
{
    T r;
    if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

/// Narrowing conversion that raises EIntOverflow when the value does not fit.
template <typename To, typename From>
inline To CheckedCast(From v)
{
    if constexpr (std::is_floating_point_v<From>) {
        if (!(v >= static_cast<From>(std::numeric_limits<To>::min()) &&
              v <= static_cast<From>(std::numeric_limits<To>::max())))
            throw EIntOverflow();
        return static_cast<To>(v);
    } else {
        To r;
        if (__builtin_add_overflow(v, From(0), &r)) throw EIntOverflow();
        return r;
    }
}
