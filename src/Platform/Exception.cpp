#include "Platform/Exception.h"

Exception::Exception(const QString& message)
    : FMessage(message), FUtf8(message.toUtf8())
{
}

Exception::~Exception() = default;

EIntOverflow::EIntOverflow() : EMathError(QStringLiteral("Arithmetic overflow")) {}

ERangeError::ERangeError() : Exception(QStringLiteral("Range check error")) {}

EZeroDivide::EZeroDivide() : EMathError(QStringLiteral("Division by zero")) {}

EOverflow::EOverflow() : EMathError(QStringLiteral("Floating point overflow")) {}

QString ExceptionText(const std::exception& aError)
{
    if (const auto* e = dynamic_cast<const Exception*>(&aError)) return e->Message();
    return QString::fromUtf8(aError.what());
}

QString ExceptionText(std::exception_ptr aError)
{
    if (!aError) return QString();
    try {
        std::rethrow_exception(aError);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
