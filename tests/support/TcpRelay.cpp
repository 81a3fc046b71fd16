/*
 * Forwards bytes between each accepted loopback connection and a fresh connection to the target
 * port, on one background thread that polls the listening socket and every pair with a 50 ms
 * timeout. cutAtNextCommit hooks the committing signal on the program's thread and sets an atomic
 * flag. The relay thread takes that flag with the next bytes any program side sends, and then
 * either drops those bytes or forwards them and drops the server's reply. The counters are atomics
 * written here and read by the test. start must succeed before anything connects, and the
 * destructor stops the thread before it closes the listening socket.
 */
#include "TcpRelay.h"

#include "data/Transaction.h"

#include <QList>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// One relayed connection. A side set to -1 is closed, and a pair whose program side is -1 is
// erased at the end of the pass.
struct Pair
{
    int program = -1;
    int server = -1;
    bool dropAnswer = false; // the commit went on: the server's next bytes are its answer
    bool answered = true;    // the server spoke last: the program's next bytes are a new request
};

// Loops because send may take only part of the buffer, and EINTR retries. MSG_NOSIGNAL turns a
// closed peer into a false return instead of SIGPIPE, and a zero-byte send also counts as failure.
bool sendAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Both sides are shut down, closed and set to -1, so a second call does nothing.
void closePair(Pair &p)
{
    for (int *fd : {&p.program, &p.server})
        if (*fd >= 0) {
            ::shutdown(*fd, SHUT_RDWR);
            ::close(*fd);
            *fd = -1;
        }
}

}

TcpRelay::TcpRelay(int targetPort)
    : m_target(targetPort)
{
}

TcpRelay::~TcpRelay()
{
    // With the hook gone, a later committing signal no longer runs the lambda that captures this.
    QObject::disconnect(m_hook);
    m_stop = true;
    // The thread notices m_stop within one 50 ms poll timeout.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

bool TcpRelay::start(QString *error)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system choose a free port; getsockname then reads which one it chose, for
    // port() and address().
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { run(); });
    return true;
}

QString TcpRelay::address() const { return QStringLiteral("127.0.0.1/%1").arg(m_port); }

// Replaces any earlier hook. The lambda disconnects itself on the first commit of that connection
// name, so later commits pass untouched. It runs on the thread that emits committing, before the
// commit bytes are sent, and stores 1 + how.
void TcpRelay::cutAtNextCommit(const QString &connectionName, Cut how)
{
    QObject::disconnect(m_hook);
    m_hook = QObject::connect(TransactionEvents::instance(), &TransactionEvents::committing, TransactionEvents::instance(),
                              [this, connectionName, how](const QString &name) {
                                  if (name != connectionName)
                                      return;
                                  QObject::disconnect(m_hook);
                                  // Set before the program sends the commit: the
                                  // relay's thread takes its bytes for it.
                                  m_armed = 1 + int(how);
                              });
}

void TcpRelay::run()
{
    std::vector<Pair> pairs;
    char buffer[65536];
    while (!m_stop) {
        // Slot 0 is the listening socket; pair i uses slot 1+2i for the program and slot 2+2i for
        // the server.
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
        for (const Pair &p : pairs) {
            fds.push_back({p.program, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        // Only the pairs that were polled are walked; a pair accepted below has no revents in fds
        // yet.
        const size_t polled = pairs.size();
        if (fds[0].revents & POLLIN) {
            // Each new program connection gets its own server connection. If the server cannot be
            // reached, the program's socket is closed at once.
            const int program = ::accept(m_listen, nullptr, nullptr);
            if (program >= 0) {
                const int server = connectTo(m_target);
                if (server >= 0)
                    pairs.push_back({program, server, false, true});
                else
                    ::close(program);
            }
        }
        for (size_t i = 0; i < polled; ++i) {
            Pair &p = pairs[i];
            const short fromProgram = fds[1 + 2 * i].revents;
            const short fromServer = fds[2 + 2 * i].revents;
            if (p.program >= 0 && (fromProgram & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.program, buffer, sizeof buffer, 0);
                // The flag is taken only together with real bytes. Cut::AfterAnswer is 0 and
                // Cut::BeforeServer is 1, so armed 2 closes the pair without forwarding, while
                // armed 1 forwards the bytes and marks the reply for dropping.
                const int armed = n > 0 ? m_armed.exchange(0) : 0;
                if (n <= 0 || armed == 1 + int(Cut::BeforeServer)) {
                    if (armed)
                        ++m_cuts;
                    closePair(p);
                    continue;
                }
                if (!sendAll(p.server, buffer, n)) {
                    closePair(p);
                    continue;
                }
                // answered starts true, so the first bytes on a new pair, or the first after a
                // reply, count one exchange; further packets of the same request add nothing.
                if (p.answered) {
                    ++m_exchanges;
                    p.answered = false;
                }
                if (armed)
                    p.dropAnswer = true;
            }
            // A pair closed in the program branch has server -1 and is skipped here.
            if (p.server >= 0 && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n <= 0 || p.dropAnswer) {
                    // The server has answered the commit: it is done there,
                    // and the program never hears of it.
                    if (p.dropAnswer)
                        ++m_cuts;
                    closePair(p);
                    continue;
                }
                if (!sendAll(p.program, buffer, n))
                    closePair(p);
                // The program's next bytes start a new exchange.
                p.answered = true;
            }
        }
        // closePair always closes both sides, so testing the program side is enough; m_connections
        // is published after the erase.
        std::erase_if(pairs, [](const Pair &p) { return p.program < 0; });
        m_connections = int(pairs.size());
    }
    // On stop, every remaining connection is closed before the thread ends.
    for (Pair &p : pairs)
        closePair(p);
}
