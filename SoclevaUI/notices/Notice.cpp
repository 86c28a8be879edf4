/*
 * Builds a notice under a fresh random id; a copy keeps that id and compares equal.
 */
#include "SoclevaUI/notices/Notice.h"

namespace socleva {

Notice::Notice(Kind kind, QString title, std::optional<QString> detail, std::optional<QUrl> reveal)
    : id(QUuid::createUuid()), kind(kind), title(std::move(title)), detail(std::move(detail)), reveal(std::move(reveal))
{
}

}  // namespace socleva
