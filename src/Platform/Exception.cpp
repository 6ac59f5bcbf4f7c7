#include "Platform/Exception.h"

Exception::Exception(const QString& message)
    : FMessage(message), FUtf8(message.toUtf8())
{
}

Exception::~Exception() = default;

EIntOverflow::EIntOverflow() : Exception(QStringLiteral("Arithmetic overflow")) {}

ERangeError::ERangeError() : Exception(QStringLiteral("Range check error")) {}

EZeroDivide::EZeroDivide() : Exception(QStringLiteral("Division by zero")) {}

EOverflow::EOverflow() : Exception(QStringLiteral("Floating point overflow")) {}
