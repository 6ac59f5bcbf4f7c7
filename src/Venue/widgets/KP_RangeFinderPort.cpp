/*
 * Wraps a single QSerialPort and passes its events on through four optional callbacks. Create
 * makes the object on first use, Existing only looks, and Free destroys it, which leaves earlier
 * references dangling. Open and Close report a change of state through their callbacks, and
 * Set_Name as well as a lost device go through Close so that the user of the port hears of it.
 */
#include "KP_RangeFinderPort.h"

#include "KP_RangeFinder.h"
#include "KP_Utils.h"

#include <QSerialPort>

namespace {
std::unique_ptr<TKPRangeFinderPort> ThePort;
}

QString RangeFinderPortName() { return ComPort.trimmed().isEmpty() ? QStringLiteral("COM1") : ComPort.trimmed(); }

TKPRangeFinderPort& TKPRangeFinderPort::Create()
{
    if (!ThePort) ThePort.reset(new TKPRangeFinderPort);
    return *ThePort;
}

TKPRangeFinderPort* TKPRangeFinderPort::Existing() { return ThePort.get(); }

void TKPRangeFinderPort::Free() { ThePort.reset(); }

TKPRangeFinderPort::TKPRangeFinderPort() : FPort(std::make_unique<QSerialPort>())
{
    FPort->setPortName(RangeFinderPortName());
    FPort->setBaudRate(RangeFinderBaudRate);
    FPort->setDataBits(QSerialPort::Data8);
    FPort->setStopBits(QSerialPort::OneStop);
    FPort->setParity(QSerialPort::NoParity);
    FPort->setFlowControl(QSerialPort::NoFlowControl);
    QObject::connect(FPort.get(), &QSerialPort::readyRead, [this] {
        // The data comes in whatever pieces have arrived, so the receiver must join partial
        // messages itself.
        const QByteArray data = FPort->readAll();
        if (FOnRxChar && !data.isEmpty()) FOnRxChar(data);
    });
    QObject::connect(FPort.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError) return;
        // Read before Close, because closing the device resets its error text.
        const QString reason = FPort->errorString();
        // a device that went away closes the port
        if (e == QSerialPort::ResourceError && FPort->isOpen()) Close();
        Error(reason);
    });
}

TKPRangeFinderPort::~TKPRangeFinderPort() { Reset_Procs(); }

QString TKPRangeFinderPort::Name() const { return FPort->portName(); }

void TKPRangeFinderPort::Set_Name(const QString& aName)
{
    // A new name takes effect at the next opening, so an open port is closed first and stays
    // closed.
    if (FPort->isOpen()) Close();
    FPort->setPortName(aName);
}

bool TKPRangeFinderPort::IsOpen() const { return FPort->isOpen(); }

bool TKPRangeFinderPort::Open()
{
    // An already open port counts as success, and the after-open callback is not called again.
    if (FPort->isOpen()) return true;
    if (!FPort->open(QIODevice::ReadWrite)) return false;   // the reason went to the error callback
    FPort->setBaudRate(RangeFinderBaudRate);
    if (FOnAfterOpen) FOnAfterOpen();
    return true;
}

void TKPRangeFinderPort::Close()
{
    if (!FPort->isOpen()) return;
    FPort->close();
    if (FOnAfterClose) FOnAfterClose();
}

bool TKPRangeFinderPort::Write(const QByteArray& aText)
{
    if (!FPort->isOpen()) return false;
    // True means that the whole text was accepted for sending, not that the device has received
    // it.
    return FPort->write(aText) == aText.size();
}

void TKPRangeFinderPort::Set_Procs(TProc aOnAfterOpen, TProc aOnAfterClose, TDataProc aOnRxChar, TTextProc aOnError)
{
    FOnAfterOpen = std::move(aOnAfterOpen);
    FOnAfterClose = std::move(aOnAfterClose);
    FOnRxChar = std::move(aOnRxChar);
    FOnError = std::move(aOnError);
}

void TKPRangeFinderPort::Reset_Procs()
{
    FOnAfterOpen = nullptr;
    FOnAfterClose = nullptr;
    FOnRxChar = nullptr;
    FOnError = nullptr;
}

void TKPRangeFinderPort::Error(const QString& aText)
{
    if (FOnError) FOnError(aText);
}
