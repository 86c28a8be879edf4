#include "plateforme/Parallele.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace moteur {

void enParallele(int n, const std::function<void(int, int)>& bande, int minimum)
{
    if (n <= 0)
        return;
    const int coeurs = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bandes = std::clamp(n / std::max(minimum, 1), 1, coeurs);
    if (bandes == 1) {
        bande(0, n);
        return;
    }
    std::vector<std::thread> fils;
    const int pas = (n + bandes - 1) / bandes;
    for (int debut = pas; debut < n; debut += pas)
        fils.emplace_back(bande, debut, std::min(n, debut + pas));
    bande(0, std::min(n, pas));
    for (auto& f : fils)
        f.join();
}

}  // namespace moteur
