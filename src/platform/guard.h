#pragma once

#include "platform/prompter.h"
#include "store/errors.h"

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace lumo {

// Shows the exception being handled in one error box: lumo's own failures in their own
// words, anything else as unexpected. Call only inside a catch block.
inline void showCurrentFailure(Prompter &prompter)
{
    try {
        throw;
    } catch (const Error &e) {
        prompter.error(e.message());
    } catch (const std::exception &e) {
        prompter.error(QStringLiteral("Непредвиденная ошибка: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// A signal handler that never lets a failure out into Qt: the window reports it and goes on.
// The call operator takes only the arguments the handler accepts, so Qt drops the signal's
// extra ones as it does for a plain slot.
template<typename F>
class Guarded
{
public:
    Guarded(Prompter &prompter, F handler) : m_prompter(&prompter), m_handler(std::move(handler)) {}

    template<typename... Args, typename = std::enable_if_t<std::is_invocable_v<F &, Args...>>>
    void operator()(Args &&...args)
    {
        try {
            std::invoke(m_handler, std::forward<Args>(args)...);
        } catch (const std::exception &) {
            showCurrentFailure(*m_prompter);
        }
    }

private:
    Prompter *m_prompter;
    F m_handler;
};

template<typename Object, typename Member>
class BoundMember
{
public:
    BoundMember(Object *object, Member member) : m_object(object), m_member(member) {}

    template<typename... Args, typename = std::enable_if_t<std::is_invocable_v<Member, Object *, Args...>>>
    void operator()(Args &&...args) const
    {
        std::invoke(m_member, m_object, std::forward<Args>(args)...);
    }

private:
    Object *m_object;
    Member m_member;
};

// connect(btn_save, &QPushButton::clicked, this, guarded(prompter, [this] { save(); }));
template<typename F>
Guarded<std::decay_t<F>> guarded(Prompter &prompter, F &&handler)
{
    return Guarded<std::decay_t<F>>(prompter, std::forward<F>(handler));
}

// connect(btn_save, &QPushButton::clicked, this, guarded(prompter, this, &TfrmX::btn_saveClick));
template<typename Object, typename Member>
Guarded<BoundMember<Object, Member>> guarded(Prompter &prompter, Object *object, Member member)
{
    return Guarded<BoundMember<Object, Member>>(prompter, BoundMember<Object, Member>(object, member));
}

} // namespace lumo
