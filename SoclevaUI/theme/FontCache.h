#pragma once

#include <QFont>
#include <QString>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace socleva {

// A process-wide cache of one font family asked for by size (points) and
// weight (a value on the variable font's 'wght' axis). Each (size, weight)
// pair is made once, under the lock, even when several threads ask at once;
// every later request returns the same stored font.
//
// The family ships as static faces (Qt 6.4 cannot set a 'wght' axis), so the
// weight picks the nearest face; a tie goes to the lighter one, as CSS font
// matching does below 400.
class FontCache {
public:
    FontCache(QString famille, std::vector<int> poidsStatiques);

    const QFont& font(double size, double weight);
    std::size_t size() const;

    // "15.0-400.0": each number in its shortest decimal form, whole numbers
    // keeping one decimal.
    static std::string key(double size, double weight);
    static int nearestWeight(double weight, const std::vector<int>& poids);

private:
    QString famille_;
    std::vector<int> poids_;
    mutable std::mutex verrou_;
    std::unordered_map<std::string, QFont> polices_;
};

}  // namespace socleva
