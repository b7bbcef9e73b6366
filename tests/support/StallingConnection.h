#pragma once

#include "FailingConnection.h"
#include "db/Error.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace testing_support {

/** A real connection on which a statement containing a chosen text stalls until Connection::interrupt stops it, as
 *  a slow search on a large server does; it then throws db::Interrupted. Every other statement passes on. */
class StallingConnection : public FailingConnection {
public:
    explicit StallingConnection(std::unique_ptr<db::Connection> inner)
        : FailingConnection(std::move(inner))
    {
    }

    /** Statements containing this text stall from now on; "" stalls none. */
    void stallOn(const std::string& text)
    {
        std::lock_guard lock(m_mutex);
        m_stallOn = text;
    }
    /** Waits until a statement stalls (one already stalled counts). */
    void waitUntilStalled()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stalled; });
    }
    /** How many statements stalled and were interrupted. */
    int interrupted() const
    {
        std::lock_guard lock(m_mutex);
        return m_interrupted;
    }

    void interrupt() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        FailingConnection::interrupt();
    }

protected:
    db::Recordset doOpen(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        std::unique_lock lock(m_mutex);
        if (m_stallOn.empty() || sql.find(m_stallOn) == std::string::npos) {
            lock.unlock();
            return FailingConnection::doOpen(sql, parameters);
        }
        m_stop = false; // an interrupt stops the statement running, not one that starts after it
        m_stalled = true;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return m_stop; });
        m_stalled = false;
        ++m_interrupted;
        throw db::Interrupted("StallingConnection");
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_stallOn;
    bool m_stop = false;
    bool m_stalled = false;
    int m_interrupted = 0;
};

} // namespace testing_support
