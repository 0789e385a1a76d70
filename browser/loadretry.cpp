// When a page that found no server is tried again, and what the player is told.
#include "browser/loadretry.h"

#include <algorithm>

namespace {

// The engine's network error codes (net_error_list.h) that the rules name.
enum NetError {
    TimedOut = kNoAnswerErrorCode,
    NetworkChanged = -21,
    ConnectionRelatedFirst = -100,
    ConnectionRelatedLast = -199,
    ConnectionRefused = -102,
    ConnectionFailed = -104,
    NameNotResolved = -105,
    InternetDisconnected = -106,
    AddressInvalid = -108,
    AddressUnreachable = -109,
    SslProtocolError = -107,
    SslVersionOrCipherMismatch = -113,
    ConnectionTimedOut = -118,
    SocksConnectionFailed = -120,
    SocksHostUnreachable = -121,
    ProxyConnectionFailed = -130,
    NameResolutionFailed = -137,
    NetworkAccessDenied = -138,
    CertificateFirst = -200,
    CertificateLast = -299,
    EmptyResponse = -324,
    DnsFirst = -800,
    DnsLast = -899,
};

bool within(int code, int first, int last)
{
    return code <= first && code >= last;
}

} // namespace

bool reachedNoServer(int code)
{
    return code == TimedOut || code == NetworkChanged || code == EmptyResponse
           || within(code, ConnectionRelatedFirst, ConnectionRelatedLast)
           || within(code, CertificateFirst, CertificateLast) || within(code, DnsFirst, DnsLast);
}

bool connectionNeverMade(int code)
{
    switch (code) {
    case ConnectionRefused:
    case ConnectionFailed:
    case NameNotResolved:
    case InternetDisconnected:
    case AddressInvalid:
    case AddressUnreachable:
    case ConnectionTimedOut: // the connection attempt, not an answer
    case SocksConnectionFailed:
    case SocksHostUnreachable:
    case ProxyConnectionFailed:
    case NameResolutionFailed:
    case NetworkAccessDenied:
        return true;
    default:
        return within(code, DnsFirst, DnsLast);
    }
}

QString failureSentence(int code, const QString &host)
{
    // A server's HTTP status, where it sent no page of its own.
    if (code >= 500)
        return QStringLiteral("服务器 %1 出错了（HTTP %2），没有返回页面。").arg(host).arg(code);
    if (code == 404 || code == 410)
        return QStringLiteral("服务器 %1 上没有这个页面（HTTP %2）。").arg(host).arg(code);
    if (code >= 400)
        return QStringLiteral("服务器 %1 拒绝了这个请求（HTTP %2）。").arg(host).arg(code);
    if (code == NameNotResolved || code == NameResolutionFailed || within(code, DnsFirst, DnsLast))
        return QStringLiteral("找不到服务器 %1。").arg(host);
    if (code == InternetDisconnected || code == NetworkChanged)
        return QStringLiteral("网络未连接，无法打开 %1。").arg(host);
    if (code == TimedOut || code == ConnectionTimedOut)
        return QStringLiteral("服务器 %1 没有响应。").arg(host);
    if (code == SslProtocolError || code == SslVersionOrCipherMismatch
        || within(code, CertificateFirst, CertificateLast))
        return QStringLiteral("无法与服务器 %1 建立安全连接。").arg(host);
    return QStringLiteral("无法连接到服务器 %1。").arg(host);
}

QString pageEndedSentence(const QString &host)
{
    return QStringLiteral("来自 %1 的页面已停止运行。").arg(host);
}

int retryDelayMs(int failuresInARow)
{
    constexpr int first = 3000;
    constexpr int most = 30000;
    int delay = first;
    for (int i = 1; i < failuresInARow && delay < most; ++i)
        delay *= 2;
    return std::min(delay, most);
}

LoadRetry::Outcome LoadRetry::failed(int errorCode, bool post)
{
    if (!reachedNoServer(errorCode))
        return Outcome::OtherFailure;
    return post && !connectionNeverMade(errorCode) ? Outcome::FormMayHaveArrived : Outcome::NoServer;
}

void LoadRetry::loadStarted()
{
    if (m_state == State::Waiting || m_state == State::Asking)
        m_state = State::Trying;
}

bool LoadRetry::tryNow(bool playerAsked)
{
    if (m_state != State::Waiting && !(m_state == State::Asking && playerAsked))
        return false;
    m_state = State::Trying;
    return true;
}

int LoadRetry::loadEnded(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoServer:
    case Outcome::FormMayHaveArrived:
        ++m_failures;
        m_asks = outcome == Outcome::FormMayHaveArrived;
        m_state = m_asks ? State::Asking : State::Waiting;
        return 0;
    case Outcome::Stopped:
        // A try cut short, by a stop or a load in its place, leaves the failure shown.
        if (m_state == State::Trying)
            m_state = m_asks ? State::Asking : State::Waiting;
        return 0;
    case Outcome::Loaded:
    case Outcome::OtherFailure:
        break;
    }
    // The page (or the engine's word on an address it will not load) shows.
    const int failed = m_failures;
    m_failures = 0;
    m_asks = false;
    m_state = State::Clear;
    return failed;
}
