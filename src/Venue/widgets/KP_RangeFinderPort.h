#pragma once

// The program's one serial port to the laser rangefinder (4800 baud, 8N1),
// made on first need and kept until the program ends. Its name is the stored
// "Com_Port" setting (a port name such as "ttyUSB0" or a device path), "COM1"
// when that is empty. The window that uses it installs its callbacks and
// clears them before it goes. GUI thread only.

#include <QString>

#include <functional>
#include <memory>

class QSerialPort;

class TKPRangeFinderPort
{
public:
    using TTextProc = std::function<void(const QString&)>;
    using TProc = std::function<void()>;
    using TDataProc = std::function<void(const QByteArray&)>;

    /// The port, made when it does not exist yet.
    static TKPRangeFinderPort& Create();
    /// The port when it exists, else nil.
    static TKPRangeFinderPort* Existing();
    static void Free();

    QString Name() const;
    void Set_Name(const QString& aName);
    bool IsOpen() const;
    /// Opens the port; a failure reaches the error callback with the reason.
    bool Open();
    void Close();
    /// Writes the text; false when the port is closed or the write failed.
    bool Write(const QByteArray& aText);

    void Set_Procs(TProc aOnAfterOpen, TProc aOnAfterClose, TDataProc aOnRxChar, TTextProc aOnError);
    void Set_OnErrorProc(TTextProc aOnError) { FOnError = std::move(aOnError); }
    void Reset_Procs();

    QSerialPort& Port() const { return *FPort; }

private:
    friend struct std::default_delete<TKPRangeFinderPort>;
    TKPRangeFinderPort();
    ~TKPRangeFinderPort();
    void Error(const QString& aText);

    std::unique_ptr<QSerialPort> FPort;
    TProc FOnAfterOpen, FOnAfterClose;
    TDataProc FOnRxChar;
    TTextProc FOnError;
};

/// The stored "Com_Port" setting, "COM1" when it is empty.
QString RangeFinderPortName();
