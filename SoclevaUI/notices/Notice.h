#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace socleva {

// Something short to tell the user: a success, an error or a hint. Each notice
// is its own: two notices are equal only when they are the same notice (same
// id), whatever their texts.
struct Notice {
    enum class Kind { success, error, info };

    Notice(Kind kind, QString title, std::optional<QString> detail = std::nullopt,
           std::optional<QUrl> reveal = std::nullopt);

    QUuid id;
    Kind kind;
    QString title;                  // shown verbatim: already in the user's language
    std::optional<QString> detail;  // a second, smaller line
    std::optional<QUrl> reveal;     // a file the toast offers to show in the file manager

    bool operator==(const Notice& autre) const { return id == autre.id; }
};

}  // namespace socleva
