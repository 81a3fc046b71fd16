/*
 * Keeps an application-wide stack of key handlers behind a single event filter on the application,
 * created on first use and parented to the application object. install pushes an entry with a
 * fresh id and returns a Registration that holds only that id. An entry leaves the stack when its
 * registration is reset or destroyed, when its owner widget is destroyed, or when reinstate on an
 * earlier registration cuts the stack back to it. Each key press reaching a window is offered only
 * to the top entry, and an OwnerActive entry whose owner is gone or outside the active window lets
 * the key through.
 */
#include "widgets/KeyHandlers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace KeyHandlers {

namespace {

struct Entry
{
    // Never 0, because 0 marks a Registration that holds no handler.
    quint64 id;
    QPointer<QWidget> owner;
    Handler handler;
    Scope scope;
};

class Filter : public QObject
{
public:
    std::vector<Entry> stack;
    quint64 lastId = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A typed key reaches its window first and only then the focused
        // control and, when ignored, each parent in turn; taking it at the
        // window sees it once and before any control does.
        if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow *>(watched) || stack.empty())
            return false;
        // Lower entries are never consulted, even when the top one declines the key.
        const Entry &top = stack.back();
        if (top.scope == Scope::OwnerActive
            && (!top.owner || top.owner->window() != QApplication::activeWindow()))
            return false;
        // The handler may open a modal window whose keys come back here and
        // may change the stack meanwhile: call a copy.
        const Handler handler = top.handler;
        // An empty handler declines the key.
        return handler && handler(*static_cast<QKeyEvent *>(event));
    }

    void remove(quint64 id)
    {
        stack.erase(std::remove_if(stack.begin(), stack.end(), [id](const Entry &e) { return e.id == id; }),
                    stack.end());
    }

    auto find(quint64 id) const
    {
        return std::find_if(stack.begin(), stack.end(), [id](const Entry &e) { return e.id == id; });
    }
};

Filter *filter()
{
    static QPointer<Filter> instance;
    if (!instance && qApp) {
        instance = new Filter;
        instance->setParent(qApp);
        qApp->installEventFilter(instance);
    }
    return instance;
}

} // namespace

Registration install(QWidget *owner, Handler handler, Scope scope)
{
    Filter *f = filter();
    if (!f || (!owner && scope == Scope::OwnerActive))
        return Registration();
    // Pre-incremented, so the first id is 1 and 0 stays free for "none".
    const quint64 id = ++f->lastId;
    f->stack.push_back({id, owner, std::move(handler), scope});
    if (owner)
        QObject::connect(owner, &QObject::destroyed, f, [f, id] { f->remove(id); });
    return Registration(id);
}

int depth()
{
    Filter *f = filter();
    return f ? int(f->stack.size()) : 0;
}

// Zeroing the source leaves its destructor nothing to remove.
Registration::Registration(Registration &&other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

Registration &Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
        reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

Registration::~Registration() { reset(); }

void Registration::reset()
{
    if (m_id == 0)
        return;
    if (Filter *f = filter())
        f->remove(m_id);
    m_id = 0;
}

bool Registration::installed() const
{
    Filter *f = filter();
    // False after the owner's destruction or a reinstate below it removed the entry, even though
    // m_id is still set.
    return m_id != 0 && f && f->find(m_id) != f->stack.end();
}

bool Registration::inForce() const
{
    Filter *f = filter();
    return m_id != 0 && f && !f->stack.empty() && f->stack.back().id == m_id;
}

void Registration::reinstate()
{
    Filter *f = filter();
    if (!f)
        return;
    // With stack ids 3, 5, 8 and this id 5, the stack becomes 3, 5; an id not on the stack leaves
    // it unchanged.
    const auto it = f->find(m_id);
    if (it != f->stack.end())
        f->stack.erase(it + 1, f->stack.end());
}

}
