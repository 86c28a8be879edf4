#pragma once

#include "SoclevaUI/notices/Notice.h"

#include <QList>
#include <QObject>

#include <system_error>

namespace socleva {

// The one queue of notices of the process, first in, first out. Any code posts
// to it from the main thread; the toast of the key window takes the notices
// out one at a time. It only stores and orders: no limit, no merging, no expiry.
class Notices : public QObject {
    Q_OBJECT
public:
    static Notices& shared();

    const QList<Notice>& pending() const { return pending_; }

    void post(const Notice& notice);
    void success(const QString& title, std::optional<QString> detail = std::nullopt,
                 std::optional<QUrl> reveal = std::nullopt);
    void error(const QString& title, std::optional<QString> detail = std::nullopt);
    // The error's own description becomes the detail line.
    void error(const QString& title, const std::error_code& erreur);
    void info(const QString& title, std::optional<QString> detail = std::nullopt);

    // The oldest waiting notice, taken out of the queue; none when it is empty.
    // For the toast: programs only post.
    std::optional<Notice> next();

signals:
    // Once per change of `pending` (each post, each notice taken).
    void pendingChanged();

private:
    Notices() = default;
    QList<Notice> pending_;
};

}  // namespace socleva
