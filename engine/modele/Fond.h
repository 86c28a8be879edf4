#pragma once

#include <QString>
#include <optional>

namespace moteur {

// The background of a drawing: white under every element, or none.
enum class Fond { blanc, transparent };

QString nomBrut(Fond fond);
std::optional<Fond> fondDepuis(const QString& nom);

}  // namespace moteur
