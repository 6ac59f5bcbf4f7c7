#pragma once
// A web server on 127.0.0.1 for tests that fetch over HTTP: it answers every
// request with "200 OK" and a fixed body, sent a chunk at a time with a pause
// between chunks, so that it can play a peer that trickles its answer. It
// runs on a thread of its own (the test's thread may block in the fetch),
// serves at most MaxRequests requests and stops after LifetimeMs in any
// case, so that no test depends on a client or the server ending by itself.
#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

class TLocalHttpServer
{
public:
    struct TParams
    {
        QByteArray Body;
        int ChunkBytes = 1 << 20; ///< bytes sent at a time
        int PauseMs = 0;          ///< pause after each chunk
        int MaxRequests = 4;
        int LifetimeMs = 20000;
    };

    explicit TLocalHttpServer(TParams aParams) : FParams(std::move(aParams))
    {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof(a);
        if (FListen < 0 || ::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
            ::listen(FListen, 4) != 0 || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        FPort = ntohs(a.sin_port);
        FDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FParams.LifetimeMs);
        FThread = std::thread([this] { Run(); });
    }
    ~TLocalHttpServer()
    {
        {
            std::lock_guard<std::mutex> lk(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        if (FThread.joinable()) FThread.join();
        if (FListen >= 0) ::close(FListen);
    }
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

    bool IsValid() const { return FPort != 0; }
    /// "http://127.0.0.1:<port>/<aPath>"
    QString Url(const QString& aPath) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(FPort).arg(aPath);
    }
    /// Requests whose answer has begun.
    int Requests() const { return FRequests.load(); }
    /// Body bytes sent so far, over all requests.
    int64_t BytesSent() const { return FBytesSent.load(); }

private:
    bool Stopping()
    {
        std::lock_guard<std::mutex> lk(FMutex);
        return FStop || std::chrono::steady_clock::now() >= FDeadline;
    }
    /// Waits aMs, or less when the server stops; false when it stops.
    bool Pause(int aMs)
    {
        std::unique_lock<std::mutex> lk(FMutex);
        const auto until = std::min(FDeadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(aMs));
        FWake.wait_until(lk, until, [this] { return FStop; });
        return !FStop && std::chrono::steady_clock::now() < FDeadline;
    }
    /// Waits up to 50 ms for fd to become readable.
    static bool Readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }
    void Run()
    {
        int served = 0;
        while (served < FParams.MaxRequests && !Stopping()) {
            if (!Readable(FListen)) continue;
            const int c = ::accept(FListen, nullptr, nullptr);
            if (c < 0) continue;
            ++served;
            Serve(c);
            ::close(c);
        }
    }
    void Serve(int c)
    {
        // the request: read up to its blank line
        QByteArray request;
        char buf[2048];
        while (!request.contains("\r\n\r\n") && request.size() < 65536) {
            if (Stopping()) return;
            if (!Readable(c)) continue;
            const ssize_t n = ::recv(c, buf, sizeof(buf), 0);
            if (n <= 0) return;
            request.append(buf, static_cast<qsizetype>(n));
        }
        ++FRequests;
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                QByteArray::number(FParams.Body.size()) + "\r\nConnection: close\r\n\r\n";
        if (!Send(c, head.constData(), head.size())) return;
        const int chunk = std::max(FParams.ChunkBytes, 1);
        for (qsizetype at = 0; at < FParams.Body.size(); at += chunk) {
            const qsizetype n = std::min<qsizetype>(chunk, FParams.Body.size() - at);
            if (!Send(c, FParams.Body.constData() + at, n)) return;
            FBytesSent += n;
            if (FParams.PauseMs > 0 && !Pause(FParams.PauseMs)) return;
        }
    }
    /// False when the client has gone or the server stops.
    bool Send(int c, const char* p, qsizetype n)
    {
        while (n > 0) {
            if (Stopping()) return false;
            const ssize_t k = ::send(c, p, static_cast<size_t>(n), MSG_NOSIGNAL);
            if (k <= 0) return false;
            p += k;
            n -= k;
        }
        return true;
    }

    TParams FParams;
    int FListen = -1;
    int FPort = 0;
    std::chrono::steady_clock::time_point FDeadline;
    std::atomic<int> FRequests{0};
    std::atomic<int64_t> FBytesSent{0};
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    std::thread FThread;
};
