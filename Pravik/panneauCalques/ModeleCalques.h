#pragma once

#include <QAbstractListModel>

#include "Pravik/panneauCalques/LigneCalque.h"

namespace pravik {

// The rows of the layers list, the top of the stack first, and which one is
// chosen. Rebuilt from the drawing after each of its changes: when the same
// elements stand in the same order only their rows are repainted, so the
// list keeps its place; otherwise the list is laid out again.
class ModeleCalques : public QAbstractListModel {
    Q_OBJECT
public:
    // The element's id under this role; the shown name under Qt::DisplayRole.
    static constexpr int roleId = Qt::UserRole;

    explicit ModeleCalques(QObject* parent = nullptr);

    void reconstruire(std::vector<LigneCalque> lignes);
    void setChoisi(const std::optional<QUuid>& id);

    const std::vector<LigneCalque>& lignes() const { return lignes_; }
    const LigneCalque& ligne(int rang) const { return lignes_[std::size_t(rang)]; }
    const std::optional<QUuid>& choisi() const { return choisi_; }
    bool estChoisie(int rang) const { return choisi_ && ligne(rang).id == *choisi_; }
    // The row of an element, if listed.
    std::optional<int> rang(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void repeindre(const std::optional<QUuid>& id);

    std::vector<LigneCalque> lignes_;
    std::optional<QUuid> choisi_;
};

}  // namespace pravik
