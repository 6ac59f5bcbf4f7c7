#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

/// Base of every exception the programs raise. It carries only a message
/// text, shown to the user by the window that catches it.
class Exception : public std::exception
{
public:
    explicit Exception(const QString& message);
    ~Exception() override;

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

/// The arithmetic family: what a calculation raises on a value it cannot
/// take. Handlers that mean to ignore a failed calculation catch this, and
/// nothing else.
class EMathError : public Exception
{
public:
    using Exception::Exception;
};

/// Arithmetic overflow of a checked integer operation.
class EIntOverflow : public EMathError
{
public:
    EIntOverflow();
};

/// An index or a value outside its allowed range.
class ERangeError : public Exception
{
public:
    ERangeError();
};

/// A text that does not convert to the number (or other value) asked for.
class EConvertError : public Exception
{
public:
    explicit EConvertError(const QString& message) : Exception(message) {}
};

/// A division by zero (of integers, or of floating-point values where the
/// operation has no finite result).
class EZeroDivide : public EMathError
{
public:
    EZeroDivide();
};

/// A floating-point result beyond the range of doubles.
class EOverflow : public EMathError
{
public:
    EOverflow();
};

/// A broken internal assumption, named by its source unit and line.
class EAssertionFailed : public Exception
{
public:
    EAssertionFailed(const QString& unit, int line)
        : Exception(QStringLiteral("Assertion failure (%1, line %2)").arg(unit).arg(line))
    {
    }
};

/// An object used as a class it is not.
class EInvalidCast : public Exception
{
public:
    EInvalidCast() : Exception(QStringLiteral("Invalid class typecast")) {}
};

/// The silent abort: ends an operation without a message. Code that shows
/// the messages of the exceptions it catches passes this one over.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

/// The text of an exception for the user: the message of ours, the what()
/// of a standard exception read as UTF-8, a fixed text for anything else.
QString ExceptionText(const std::exception& aError);
QString ExceptionText(std::exception_ptr aError);
