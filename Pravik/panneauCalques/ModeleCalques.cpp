/*
 * Feeds a vector of rows to a Qt view and tells the view how much to refresh. Rows and choice
 * arrive separately: reconstruire leaves choisi_ alone, so an id may stay chosen while no row
 * bears it, and repeindre then emits nothing. A row number holds only until the next reconstruire.
 */
#include "Pravik/panneauCalques/ModeleCalques.h"

#include <algorithm>

namespace pravik {

ModeleCalques::ModeleCalques(QObject* parent) : QAbstractListModel(parent) {}

void ModeleCalques::reconstruire(std::vector<LigneCalque> lignes)
{
    // The four-iterator form compares lengths too: [A, B] against [A, B, C] resets the model.
    const bool memesElements = std::equal(lignes.begin(), lignes.end(), lignes_.begin(), lignes_.end(),
                                          [](const LigneCalque& a, const LigneCalque& b) { return a.id == b.id; });
    if (!memesElements) {
        beginResetModel();
        lignes_ = std::move(lignes);
        endResetModel();
        return;
    }
    lignes_ = std::move(lignes);
    // Two empty lists compare equal and get here, where there is no last row to name.
    if (!lignes_.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

void ModeleCalques::setChoisi(const std::optional<QUuid>& id)
{
    if (id == choisi_)
        return;
    // Replaced before either signal, so a view that reads the old row at once finds it no longer
    // chosen.
    const std::optional<QUuid> ancien = std::exchange(choisi_, id);
    repeindre(ancien);
    repeindre(choisi_);
}

void ModeleCalques::repeindre(const std::optional<QUuid>& id)
{
    if (!id)
        return;
    if (const auto r = rang(*id))
        emit dataChanged(index(*r), index(*r));
}

std::optional<int> ModeleCalques::rang(const QUuid& id) const
{
    const auto l = std::find_if(lignes_.begin(), lignes_.end(), [&](const LigneCalque& x) { return x.id == id; });
    if (l == lignes_.end())
        return std::nullopt;
    return int(l - lignes_.begin());
}

int ModeleCalques::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lignes_.size());
}

QVariant ModeleCalques::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LigneCalque& l = ligne(index.row());
    switch (role) {
    case Qt::DisplayRole: return l.calque ? nomAffiche(l.calque->nom()) : nomObjet(*l.objet);
    case roleId: return l.id;
    default: return {};
    }
}

}  // namespace pravik
