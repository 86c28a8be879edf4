/*
 * Keeps notices in arrival order and signals each change. The success, error and info calls build
 * a notice and go through post; next takes from the front.
 */
#include "SoclevaUI/notices/Notices.h"

namespace socleva {

Notices& Notices::shared()
{
    // Never deleted, so references to it stay valid until the process ends.
    static Notices* unique = new Notices;
    return *unique;
}

void Notices::post(const Notice& notice)
{
    pending_.append(notice);
    emit pendingChanged();
}

void Notices::success(const QString& title, std::optional<QString> detail, std::optional<QUrl> reveal)
{
    post(Notice(Notice::Kind::success, title, std::move(detail), std::move(reveal)));
}

void Notices::error(const QString& title, std::optional<QString> detail)
{
    post(Notice(Notice::Kind::error, title, std::move(detail)));
}

void Notices::error(const QString& title, const std::error_code& erreur)
{
    error(title, QString::fromStdString(erreur.message()));
}

void Notices::info(const QString& title, std::optional<QString> detail)
{
    post(Notice(Notice::Kind::info, title, std::move(detail)));
}

std::optional<Notice> Notices::next()
{
    if (pending_.isEmpty())
        return std::nullopt;
    // Removed before the signal, so a directly connected slot already sees the shorter queue.
    Notice premiere = pending_.takeFirst();
    emit pendingChanged();
    return premiere;
}

}  // namespace socleva
